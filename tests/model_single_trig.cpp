// Sine, cosine and arc tangent of singles, correctly rounded. The expected singles were worked
// out with 200-bit arithmetic (mpmath) and rounded to the nearest single; for most of these
// arguments the C library's single-precision functions give the single next to it.
#include "model/single_trig.hpp"

#include <gtest/gtest.h>

#include <cmath>

TEST(SingleTrig, CorrectlyRounded) {
    struct Case {
        const char* what;
        float y, x;  // the argument (y alone for sine and cosine)
        float expected;
    };
    const Case sines[] = {
        {"sin", 0x1.00f778p-1f, 0, 0x1.eca0a8p-2f},
        {"sin", 0x1.013556p-1f, 0, 0x1.ed0d1ep-2f},
        {"sin", 0x1.5aa032p-1f, 0, 0x1.40bf62p-1f},
        {"sin", 0x1.65be16p-1f, 0, 0x1.495618p-1f},
        {"sin", 0x1.8p+20f, 0, 0x1.efa20ep-2f},
        {"sin", 0x1.921fb6p+1f, 0, -0x1.777a5cp-24f},  // the single nearest pi
    };
    for (const Case& c : sines) EXPECT_EQ(model::sin_single(c.y), c.expected) << std::hexfloat << c.y;
    const Case cosines[] = {
        {"cos", 0x1.00f778p-1f, 0, 0x1.c0dba8p-1f},
        {"cos", 0x1.5aa032p-1f, 0, 0x1.8f1486p-1f},
        {"cos", 0x1.8p+20f, 0, 0x1.c007b4p-1f},
        {"cos", 0x1.921fb6p+1f, 0, -1.0f},
    };
    for (const Case& c : cosines) EXPECT_EQ(model::cos_single(c.y), c.expected) << std::hexfloat << c.y;
    const Case arcs[] = {
        {"atan2", 0x1.00262ap-1f, 0x1.000c3ap+0f, 0x1.daefeep-2f},
        {"atan2", 0x1.00356ep-1f, 0x1.00111ep+0f, 0x1.db0084p-2f},
        {"atan2", 0, -1, 0x1.921fb6p+1f},  // pi, rounded
        {"atan2", -1, 0, -0x1.921fb6p+0f},
    };
    for (const Case& c : arcs) EXPECT_EQ(model::atan2_single(c.y, c.x), c.expected) << std::hexfloat << c.y << " " << c.x;
}

TEST(SingleTrig, NotANumberAndInfinityPassThrough) {
    EXPECT_TRUE(std::isnan(model::sin_single(NAN)));
    EXPECT_TRUE(std::isnan(model::cos_single(INFINITY)));
    EXPECT_EQ(model::atan2_single(1, INFINITY), 0.0f);
    EXPECT_EQ(model::sin_single(0.0f), 0.0f);
    EXPECT_EQ(model::cos_single(0.0f), 1.0f);
}
