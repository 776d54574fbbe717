// The renderer: ticks and their labels worked out by hand, a chart file in each format read by
// its client, the limits of a canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <regex>

#include "render/chart.hpp"
#include "support/test_support.hpp"

namespace {

TEST(Render, TicksAtOneTwoFiveSteps) {
    struct Case {
        double low, high;
        std::vector<double> ticks;
        double step;
    };
    // Ticks stay inside the range and do not widen it: from -3 to 27 with step 5 they run from 0
    // to 25, as -5 and 30 fall outside. An end that is itself a multiple of the step, such as 0 or
    // 10, is kept.
    const Case cases[] = {
        {0, 10, {0, 2, 4, 6, 8, 10}, 2},
        {0, 1, {0, 0.2, 0.4, 0.6000000000000001, 0.8, 1}, 0.2},
        {-3, 27, {0, 5, 10, 15, 20, 25}, 5},
        {100.3, 100.9, {100.3, 100.4, 100.5, 100.6, 100.7, 100.8, 100.9}, 0.1},
    };
    for (const Case& c : cases) {
        const render::Ticks t = render::nice_ticks(c.low, c.high);
        EXPECT_DOUBLE_EQ(t.step, c.step) << c.low << " " << c.high;
        // The loop below indexes both lists by the same i, so unequal lengths must end the test
        // first.
        ASSERT_EQ(t.values.size(), c.ticks.size()) << c.low << " " << c.high;
        // A tolerance, because multiples of steps such as 0.1 are not exact in binary.
        for (std::size_t i = 0; i < t.values.size(); ++i) EXPECT_NEAR(t.values[i], c.ticks[i], 1e-9);
    }
    // The step sets the number of decimals: one for 0.2, two for 0.05, none for 500. A value that
    // rounds to zero loses its minus sign, so -1e-12 at step 0.5 reads "0.0".
    EXPECT_EQ(render::tick_label(0.6000000000000001, 0.2), "0.6");
    EXPECT_EQ(render::tick_label(-0.0, 1), "0");
    EXPECT_EQ(render::tick_label(-1e-12, 0.5), "0.0");
    EXPECT_EQ(render::tick_label(1500, 500), "1500");
    EXPECT_EQ(render::tick_label(2.25, 0.05), "2.25");
}

TEST(Render, PictureFormatOfAFileName) {
    using render::Format;
    struct Case {
        const char* name;
        std::optional<Format> format;
    };
    // Only what follows the last dot of the file name counts, in capitals or not; the dot in
    // "dir.x" does not matter. A name that is nothing but an ending, such as ".svg", has no
    // format.
    const Case cases[] = {
        {"a.svg", Format::svg}, {"dir.x/A.PDF", Format::pdf}, {"a.b.Png", Format::png},
        {"a.gif", std::nullopt}, {"svg", std::nullopt},      {"a.", std::nullopt},
        {".svg", std::nullopt},  {"a.svgz", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(render::format_of_file(c.name), c.format) << c.name;
    EXPECT_EQ(render::format_named("pdf"), Format::pdf);
    // Unlike the ending of a file name, a format's own name must be in lower case.
    EXPECT_EQ(render::format_named("PDF"), std::nullopt);
}

render::Chart sample_chart() {
    render::Chart c;
    c.title = "Profile";
    c.x.title = "Station";
    c.y.title = "Elevation";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The NaN point between 20 and 30 makes each format's writer meet a coordinate that cannot be
    // drawn.
    c.series.push_back({"ground", {{0, 100}, {10, 101.5}, {20, 100.8}, {nan, nan}, {30, 102}}, true, {}, {}});
    c.series.push_back({"design", {{0, 100.5}, {30, 101}}, true, render::MarkerShape::triangle, {}});
    return c;
}

TEST(Render, ChartFilesOpenInTheirReaders) {
    testing_support::TempDir dir;
    testing_support::write_file(dir / "chart.svg", render::chart_file(render::Format::svg, sample_chart()));
    testing_support::write_file(dir / "chart.pdf", render::chart_file(render::Format::pdf, sample_chart(), 600, 400));
    const std::string png = render::chart_file(render::Format::png, sample_chart(), 360, 240, 144);
    EXPECT_EQ(testing_support::run_tool("rsvg-convert", dir.path(), {"chart.svg", "-o", "chart.png"}).status, 0);
    const auto info = testing_support::run_tool("pdfinfo", dir.path(), {"chart.pdf"});
    EXPECT_TRUE(std::regex_search(info.out, std::regex("Page size:\\s+600 x 400 pts"))) << info.out;
    EXPECT_TRUE(std::regex_search(info.out, std::regex("Title:\\s+Profile\n"))) << info.out;
    ASSERT_GT(png.size(), 24u);
    // Reads four bytes, highest first, as PNG stores numbers; the width starts at byte 16 and the
    // height at byte 20. The casts keep bytes above 127 from turning negative.
    const auto u32 = [&](std::size_t at) {
        return static_cast<unsigned char>(png[at]) << 24 | static_cast<unsigned char>(png[at + 1]) << 16 |
               static_cast<unsigned char>(png[at + 2]) << 8 | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(u32(16), 720);  // 360 points at 144 dots per inch
    // 240 points / 72 x 144 dots per inch = 480.
    EXPECT_EQ(u32(20), 480);
    // Two distinct pens.
    EXPECT_NE(render::chart_pen(0).colour.r, render::chart_pen(1).colour.r);
    EXPECT_TRUE(render::chart_pen(7).dashes.size() > 0);  // the colours again, dashed
}

TEST(Render, CanvasLimits) {
    render::Canvas svg(render::Format::svg);
    svg.begin_page(100, 100);
    EXPECT_THROW(svg.begin_page(100, 100), render::Error);  // one page for SVG
    render::Canvas png(render::Format::png, 2400);
    // 7200 points are 100 inches, and 100 x 2400 = 240000. The size in points would pass at a
    // lower resolution, so the limit has to be checked in pixels.
    EXPECT_THROW(png.begin_page(72 * 100, 72 * 100), render::Error);  // 240000 pixels a side
    render::Canvas pdf(render::Format::pdf);
    EXPECT_THROW(pdf.finish(), render::Error);  // no page
    // A page without width is refused even as the first page of the canvas.
    EXPECT_THROW(pdf.begin_page(0, 10), render::Error);
    // The byte E9 becomes the two bytes C3 A9, and the control byte 01, which has no place in a
    // text, becomes a question mark.
    EXPECT_EQ(render::latin1_to_utf8(std::string("A\xe9\x01", 3)), "A\xc3\xa9?");
}

}  // namespace
