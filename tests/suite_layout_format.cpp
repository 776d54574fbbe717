#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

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

// Fw.d gives the digits of C's %.*f: the exact binary value correctly rounded, exact halves to
// even; only a value that shows as zero is written without the sign printf keeps on it.
TEST(LayoutFormat, FixedFieldsRoundAsPrintf) {
    struct Case {
        double value;
        int width, decimals;
        const char* field;
    };
    const Case cases[] = {
        {0.125, 6, 2, "  0.12"}, {0.375, 6, 2, "  0.38"}, {2.5, 4, 0, "   2"}, {3.5, 4, 0, "   4"},
        {-0.001, 6, 2, "  0.00"}, {-0.0, 6, 2, "  0.00"}, {1.005, 6, 2, "  1.00"},  // 1.005 is below 1.005
        {12.26f, 7, 1, "   12.3"}, {1e15, 19, 2, "1000000000000000.00"}, {-999.995, 8, 2, "-1000.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(suite::fmt_F(c.value, c.width, c.decimals), c.field) << c.value;
    // A sweep over doubles of many magnitudes, singles, and values with exact halves, against the
    // C library.
    uint64_t seed = 88172645463325252ull;
    char want[512];
    for (int i = 0; i < 20000; ++i) {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        double v;
        if (i % 3 == 0) {
            const uint64_t bits = (seed & 0x800FFFFFFFFFFFFFull) | (static_cast<uint64_t>(1023 - 60 + seed % 140) << 52);
            std::memcpy(&v, &bits, sizeof v);
        } else if (i % 3 == 1) {
            v = static_cast<float>(static_cast<int64_t>(seed % 2000001) - 1000000) / 100.0f;
        } else {
            // Few binary digits: many exact halves of the last decimal.
            v = std::ldexp(static_cast<double>(static_cast<int64_t>(seed % 200001) - 100000), -static_cast<int>(seed % 13));
        }
        const int decimals = static_cast<int>(seed >> 59) % 12;
        int n = std::snprintf(want, sizeof want, "%*.*f", 30, decimals, v);
        // printf keeps the sign of a negative value that shows as zero; the formatter does not.
        const std::string_view digits(want);
        if (digits.find_first_not_of(" -0.") == std::string_view::npos) n = std::snprintf(want, sizeof want, "%*.*f", 30, decimals, 0.0);
        ASSERT_EQ(suite::fmt_F(v, 30, decimals), n > 30 ? std::string(30, '*') : std::string(want)) << v;
    }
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
        // Parsed once and applied twice, the same.
        const suite::Layout layout(c.layout);
        EXPECT_EQ(layout.apply(c.values), lines);
        EXPECT_EQ(layout.apply(c.values), lines);
    }
    EXPECT_FALSE(suite::Layout("(A,'unclosed)").apply(V{std::string("w")}));
    // Layouts that do not fit their values.
    EXPECT_FALSE(suite::apply_layout("(A,I4)", V{std::string("w"), 2.0}));
    EXPECT_FALSE(suite::apply_layout("(A)", V{std::string("w"), std::string("x")}));
    EXPECT_FALSE(suite::apply_layout("(A,'unclosed)", V{std::string("w")}));
    EXPECT_FALSE(suite::apply_layout("", V{}));
    EXPECT_FALSE(suite::apply_layout("(A,Q4)", V{std::string("w")}));
}

TEST(LayoutFormat, ExponentFieldsOfAnyNumberOfDecimals) {
    EXPECT_EQ(suite::apply_layout("(E12.5)", {-0.000123456}), (std::vector<std::string>{"-0.12346E-03"}));
    EXPECT_EQ(suite::apply_layout("(E9.2)", {1.0e200}), (std::vector<std::string>{"0.10E+201"}));
    // 60 decimals: every digit asked for is given and the exponent stays right (1234.5 is
    // 0.12345E+04; the digits after the fifth are those of the double nearest 1234.5, zeros).
    const auto wide = suite::apply_layout("(E70.60)", {1234.5});
    ASSERT_TRUE(wide);
    EXPECT_EQ((*wide)[0], "    0.12345" + std::string(55, '0') + "E+04");
    // Too narrow for the decimals: asterisks, without making the digits first.
    EXPECT_EQ(suite::apply_layout("(E8.9000)", {1.0}), (std::vector<std::string>{"********"}));
    EXPECT_EQ(suite::apply_layout("(F3.9000)", {1.0}), (std::vector<std::string>{"***"}));
    const auto long_fixed = suite::apply_layout("(F300.200)", {0.5});
    ASSERT_TRUE(long_fixed);
    EXPECT_EQ((*long_fixed)[0], std::string(98, ' ') + "0.5" + std::string(199, '0'));
}

TEST(LayoutFormat, LayoutsThatWouldWriteWithoutEndAreRefused) {
    using V = std::vector<suite::LayoutValue>;
    // Each fits an 80-character catalogue record; nested counts multiply.
    for (const char* layout : {"(99999(99999(99999X)))", "(99999(99999(99999('ab'))))", "(99999(99999(99999())))",
                               "(99999(99999(/)))", "(100000X)"}) {
        EXPECT_FALSE(suite::apply_layout(layout, V{std::string(" **WARNING** ")})) << layout;
    }
    EXPECT_FALSE(suite::apply_layout("(A,F99999.2)", V{std::string(" **WARNING** "), 1.0}));
    // Groups nest at most 16 deep.
    const std::string deep16 = std::string(17, '(') + "'x'" + std::string(17, ')');
    const std::string deep17 = "(" + deep16 + ")";
    EXPECT_EQ(suite::apply_layout(deep16, V{}), (std::vector<std::string>{"x"}));
    EXPECT_FALSE(suite::apply_layout(deep17, V{}));
    EXPECT_FALSE(suite::apply_layout(std::string(100000, '(') + std::string(100000, ')'), V{}));
    // Up to the budget a layout writes what it says.
    const auto most = suite::apply_layout("(100(100X))", V{});
    ASSERT_TRUE(most);
    EXPECT_EQ((*most)[0].size(), 10000u);
    EXPECT_FALSE(suite::apply_layout("(100(100X),'.')", V{}));
    // Found by fuzzing: line ends count too, or 99999(/) writes 99999 empty lines.
    EXPECT_FALSE(suite::apply_layout("(99999(/))", V{}));
    EXPECT_EQ(suite::apply_layout("(10000(/))", V{})->size(), 10001u);
    EXPECT_FALSE(suite::apply_layout("(10001(/))", V{}));
}

TEST(LayoutFormat, FitsTellsWhetherANumberReadsBack) {
    struct Case { double value; int width, decimals, blanks; bool fits; };
    const Case cases[] = {
        {-1234.5, 7, 1, 0, true},   {-1234.5, 7, 1, 1, false}, {-123.4, 7, 1, 1, true},
        {12345.6, 7, 1, 0, true},   {123456.7, 7, 1, 0, false}, {-0.5, 4, 2, 0, true},
        {std::numeric_limits<double>::infinity(), 10, 2, 0, false},
        {std::numeric_limits<double>::quiet_NaN(), 10, 2, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(suite::fits_F(c.value, c.width, c.decimals, c.blanks), c.fits)
            << c.value << " F" << c.width << "." << c.decimals << " blanks " << c.blanks;
    }
}

}  // namespace
