#include <gtest/gtest.h>

#include "suite/layout_format.hpp"

namespace {

TEST(LayoutFormat, Fields) {
    EXPECT_EQ(suite::fmt_I(7, 8), "       7");
    EXPECT_EQ(suite::fmt_I(-12345, 5), "*****");
    EXPECT_EQ(suite::fmt_I(32767, 5), "32767");
    EXPECT_EQ(suite::fmt_F(1234.567, 10, 2), "   1234.57");
    EXPECT_EQ(suite::fmt_F(-0.5, 10, 2), "     -0.50");
    // What shows as zero has no sign, whatever the decimals.
    EXPECT_EQ(suite::fmt_F(-0.004, 10, 2), "      0.00");
    EXPECT_EQ(suite::fmt_F(-0.0, 7, 1), "    0.0");
    EXPECT_EQ(suite::fmt_F(-0.04, 7, 1), "    0.0");
    EXPECT_EQ(suite::fmt_F(-0.4, 5, 0), "    0");
    EXPECT_EQ(suite::fmt_F(-0.006, 10, 2), "     -0.01");
    EXPECT_EQ(suite::fmt_F(-0.5, 4, 2), "-.50");  // no room for the leading zero
    EXPECT_EQ(suite::fmt_F(0.5, 3, 2), ".50");
    EXPECT_EQ(suite::fmt_F(123456.0, 5, 1), "*****");
    EXPECT_EQ(suite::fmt_F(34.56, 5, 2), "34.56");
    EXPECT_EQ(suite::fmt_A("ABC", 5), "  ABC");
    EXPECT_EQ(suite::fmt_A("ABCDEF", 3), "ABC");
}

TEST(LayoutFormat, Layouts) {
    using V = std::vector<suite::LayoutValue>;
    struct Case {
        const char* layout;
        V values;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"(1X,'***ERROR*** ',I4,' from program - ','message not available')", V{26LL},
         {" ***ERROR***   26 from program - message not available"}},
        {"(//,5X,'SELECT OPTION',//,3X,'1 - QUIT',//)", V{},
         {"", "", "     SELECT OPTION", "", "   1 - QUIT", "", ""}},
        {"(1X,54('*'))", V{}, {" " + std::string(54, '*')}},
        {"(A,7F10.2)", V{std::string("EXIST"), 1.0, -2.5},
         {"EXIST      1.00     -2.50"}},
        {"('*',17X,6F10.2)", V{3.0}, {"*" + std::string(23, ' ') + "3.00"}},
        {"(2(1X,I3),'.')", V{1LL, 2LL}, {"   1   2."}},
        {"(A,'it''s',A4)", V{std::string("x"), std::string("ab")}, {"xit's  ab"}},
        {"(E12.4)", V{1234.6}, {"  0.1235E+04"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const auto lines = suite::apply_layout(c.layout, c.values);
        ASSERT_TRUE(lines);
        EXPECT_EQ(*lines, c.lines);
    }
    // Layouts that do not fit their values.
    EXPECT_FALSE(suite::apply_layout("(A,I4)", V{std::string("w"), 2.0}));
    EXPECT_FALSE(suite::apply_layout("(A)", V{std::string("w"), std::string("x")}));
    EXPECT_FALSE(suite::apply_layout("(A,'unclosed)", V{std::string("w")}));
    EXPECT_FALSE(suite::apply_layout("", V{}));
    EXPECT_FALSE(suite::apply_layout("(A,Q4)", V{std::string("w")}));
}

}  // namespace
