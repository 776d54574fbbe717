// The picture of where the error is (--report): read back by rsvg-convert, pdfinfo and a PNG
// reader; in the SVG the kept points at their places, north up at one scale, the break line,
// the boundary, the legend's classes and the worst triangle in the top class's colour; one
// picture per tile.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>

#include "support/thinsurvey_fixture.hpp"
#include "support/test_support.hpp"
#include "thinsurvey/error_picture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;
using namespace thinsurvey_fixture;

// A smooth hill with a ridge-free slope and a hole of no-data cells: 30 x 30 cells of 10 units
// from (1000, 2000).
void write_hill(const fs::path& path) {
    write_ascii_grid(path, 30, 30, 1000, 2000, 10, [](double x, double y) -> std::optional<double> {
        if (x > 1080 && x < 1130 && y > 2180 && y < 2220) return std::nullopt;
        return 100 + 20 * std::exp(-((x - 1150) * (x - 1150) + (y - 2150) * (y - 2150)) / 3000) + 0.02 * (x - 1000) +
               3 * std::sin((x - 1000) / 25);
    });
}

const char* const LINES =
    "PATH 1020 2020 101 1150 2150 120 1280 2100 105\n"
    "DEFINE_BOUNDARY 1010 2010\nINVERSE 1290 2010\nINVERSE 1290 2290\nINVERSE 1150 2260\nINVERSE 1010 2290\nCLOSE\n";

bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

struct Shape {
    std::string style;
    bool filled = false;  // filled and not stroked: a triangle
    std::vector<render::Point> points;  // page points, y up; a curve by its end point
};

// The drawing paths of a cairo SVG (not the glyph outlines in its <defs>), in page points with
// y upward: cairo writes fills in the picture's y-down space and strokes in the page's space
// with a transform that turns y over.
std::vector<Shape> svg_shapes(const std::string& svg, double& height) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(svg, m, std::regex(R"re(height="([0-9.]+)pt")re")));
    height = std::stod(m[1].str());
    const std::string body = svg.substr(svg.find("</defs>"));
    std::vector<Shape> shapes;
    const std::regex path(R"re(<path style="([^"]*)" d="([^"]*)"( transform="matrix\(1,0,0,-1,0,[0-9.]+\)")?)re");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), path); it != std::sregex_iterator(); ++it) {
        Shape s;
        s.style = (*it)[1].str();
        s.filled = has(s.style, "fill:rgb") && !has(s.style, "stroke-width");
        const bool turned = (*it)[3].matched;
        std::istringstream d((*it)[2].str());
        std::string op;
        bool closed = false;
        while (d >> op) {
            const int pairs = op == "C" ? 3 : op == "M" || op == "L" ? 1 : 0;
            render::Point p;
            for (int i = 0; i < pairs; ++i) d >> p.x >> p.y;
            if (closed) break;  // cairo moves back to the start after closing a path
            closed = op == "Z";
            if (pairs > 0) s.points.push_back({p.x, turned ? p.y : height - p.y});
        }
        shapes.push_back(s);
    }
    return shapes;
}

// The fill colour of a style, 0 to 1.
render::Colour fill_of(const std::string& style) {
    std::smatch m;
    if (!std::regex_search(style, m, std::regex(R"re(fill:rgb\(([0-9.]+)%,([0-9.]+)%,([0-9.]+)%\))re"))) return {-1, -1, -1};
    return {std::stod(m[1].str()) / 100, std::stod(m[2].str()) / 100, std::stod(m[3].str()) / 100};
}

bool same_colour(const render::Colour& a, const render::Colour& b, double within = 0.002) {
    return std::fabs(a.r - b.r) <= within && std::fabs(a.g - b.g) <= within && std::fabs(a.b - b.b) <= within;
}

bool inside_triangle(const std::vector<render::Point>& t, render::Point p) {
    auto side = [&](render::Point a, render::Point b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    const double s0 = side(t[0], t[1]), s1 = side(t[1], t[2]), s2 = side(t[2], t[0]);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

// The colour of a pixel of a PNG file, read by cairo's PNG reader.
render::Colour png_pixel(const fs::path& file, int x, int y, int& width, int& height) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << file;
    width = cairo_image_surface_get_width(s);
    height = cairo_image_surface_get_height(s);
    render::Colour c{-1, -1, -1};
    if (x >= 0 && y >= 0 && x < width && y < height) {
        cairo_surface_flush(s);
        const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        uint32_t v = 0;
        std::memcpy(&v, row + 4 * x, 4);  // native-endian 0xAARRGGBB
        c = {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
    }
    cairo_surface_destroy(s);
    return c;
}

// The page position of every kept point: the centres of the kept-point dots, found in the SVG.
std::vector<render::Point> dots(const std::vector<Shape>& shapes) {
    std::vector<render::Point> out;
    for (const Shape& s : shapes) {
        if (has(s.style, "fill:rgb(0%,0%,0%)") && has(s.style, "stroke-width:0.25;") && s.points.size() == 3) {
            // A circle from its rightmost point round through its leftmost.
            out.push_back({(s.points[0].x + s.points[1].x) / 2, s.points[0].y});
        }
    }
    return out;
}

// The plan's scale and origin, from the kept points and their dots: one scale across and up.
struct Plan {
    double k = 0, x0 = 0, y0 = 0, xmin = 0, ymin = 0;
    render::Point at(double x, double y) const { return {x0 + (x - xmin) * k, y0 + (y - ymin) * k}; }
};

Plan plan_of(const std::vector<Point>& kept, const std::vector<render::Point>& on_page) {
    double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
    for (const Point& p : kept) xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x), ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    double pxmin = INFINITY, pxmax = -INFINITY, pymin = INFINITY, pymax = -INFINITY;
    for (const render::Point& p : on_page) pxmin = std::min(pxmin, p.x), pxmax = std::max(pxmax, p.x), pymin = std::min(pymin, p.y), pymax = std::max(pymax, p.y);
    const double kx = (pxmax - pxmin) / (xmax - xmin), ky = (pymax - pymin) / (ymax - ymin);
    EXPECT_NEAR(kx, ky, 1e-4 * kx) << "one scale across and up";
    return {kx, pxmin, pymin, xmin, ymin};
}

// Every kept point has its dot where the plan puts it, and nothing else is drawn as one.
void expect_dots_at(const std::vector<Point>& kept, const std::vector<render::Point>& on_page, const Plan& plan) {
    ASSERT_EQ(on_page.size(), kept.size());
    for (const Point& p : kept) {
        const render::Point want = plan.at(p.x, p.y);
        bool found = false;
        for (const render::Point& q : on_page) found = found || (std::fabs(q.x - want.x) < 0.01 && std::fabs(q.y - want.y) < 0.01);
        EXPECT_TRUE(found) << p.x << " " << p.y;
    }
}

// "largest error X at E N" and the RMS error from the summary, as the caption gives them.
std::string caption_of(const std::string& summary) {
    std::smatch m, rms;
    EXPECT_TRUE(std::regex_search(summary, m, std::regex(R"re(largest error +([0-9.]+) +at ([0-9.]+) ([0-9.]+))re"))) << summary;
    EXPECT_TRUE(std::regex_search(summary, rms, std::regex(R"re(RMS error +([0-9.]+))re"))) << summary;
    return "largest error " + m[1].str() + " at " + m[2].str() + " " + m[3].str() + ", RMS error " + rms[1].str();
}

TEST(Report, ErrorClassesAreWholeStepsUpToTheLargest) {
    struct Case {
        double largest, step;
        int count;
    };
    // About eight classes of 1, 2 or 5 times a power of ten, no finer than the thousandths the
    // errors are reported in; the last one holds the largest.
    const Case cases[] = {
        {1.813, 0.5, 4}, {27.2, 5, 6}, {8, 1, 8}, {0.04, 0.005, 8}, {0.0041, 0.001, 5}, {0.0012, 0.001, 2},
        {0.0004, 1, 1}, {0, 1, 1},
    };
    for (const Case& c : cases) {
        const thinsurvey::ErrorClasses e = thinsurvey::error_classes(c.largest);
        EXPECT_DOUBLE_EQ(e.step, c.step) << c.largest;
        EXPECT_EQ(e.count, c.count) << c.largest;
        EXPECT_EQ(e.of(c.largest), c.count - 1) << c.largest;
        EXPECT_EQ(e.of(0), 0);
    }
    EXPECT_EQ(thinsurvey::error_classes(27.2).of(9.99), 1);
    EXPECT_EQ(thinsurvey::error_classes(27.2).of(10), 2);
}

TEST(Report, SvgShowsTheKeptPointsTheLinesAndTheLegend) {
    TempDir dir;
    write_hill(dir / "hill.asc");
    write_file(dir / "lines.cmd", LINES);
    const ToolRun run = thin({(dir / "hill.asc").string(), "--lines", (dir / "lines.cmd").string(), "--max-points", "60",
                              "-o", (dir / "hill.cmd").string(), "--report", (dir / "hill.svg").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("picture of the error   " + (dir / "hill.svg").string()), std::string::npos) << run.out;
    const auto rsvg = run_tool("rsvg-convert", dir.path(), {"hill.svg", "-o", "hill.png"});
    ASSERT_EQ(rsvg.status, 0) << rsvg.err;

    const std::string svg = read_file(dir / "hill.svg");
    EXPECT_NE(svg.find("<title>Vertical error of hill.asc against "), std::string::npos);
    EXPECT_NE(svg.find(caption_of(run.out) + ", over "), std::string::npos) << svg.substr(0, 600);
    double height = 0;
    const std::vector<Shape> shapes = svg_shapes(svg, height);

    // The kept points, the centre among them; one more dot is the legend's.
    const std::vector<Point> kept = read_commands(dir / "hill.cmd").all();
    std::vector<render::Point> on_page = dots(shapes);
    ASSERT_EQ(on_page.size(), kept.size() + 1);
    const auto legend_dot = std::max_element(on_page.begin(), on_page.end(), [](auto a, auto b) { return a.x < b.x; });
    const double legend_x = legend_dot->x - 11;
    on_page.erase(legend_dot);
    const Plan plan = plan_of(kept, on_page);
    expect_dots_at(kept, on_page, plan);

    // The break line through its three vertices; the boundary, dashed, round its five.
    int lines = 0, boundaries = 0;
    for (const Shape& s : shapes) {
        if (has(s.style, "stroke:rgb(0%,35%,85%)") && s.points.size() == 3) {
            ++lines;
            const render::Point want[] = {plan.at(1020, 2020), plan.at(1150, 2150), plan.at(1280, 2100)};
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(s.points[std::size_t(i)].x, want[i].x, 0.01);
                EXPECT_NEAR(s.points[std::size_t(i)].y, want[i].y, 0.01);
            }
        }
        if (has(s.style, "stroke-dasharray:7,3") && s.points.size() == 5) {
            ++boundaries;
            EXPECT_NEAR(s.points[3].x, plan.at(1150, 2260).x, 0.01);
            EXPECT_NEAR(s.points[3].y, plan.at(1150, 2260).y, 0.01);
        }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(boundaries, 1);

    // The legend: a swatch for every class from the largest down, then one for no data, with
    // their texts beside them.
    const double largest = summary_value(run.out, "largest error");
    const thinsurvey::ErrorClasses classes = thinsurvey::error_classes(largest);
    std::vector<const Shape*> swatches;
    for (const Shape& s : shapes) {
        if (has(s.style, "fill:rgb") && s.points.size() == 4 && std::fabs(s.points[0].x - legend_x) < 0.01) swatches.push_back(&s);
    }
    ASSERT_EQ(int(swatches.size()), classes.count + 1);
    for (int i = 0; i < classes.count; ++i) {
        EXPECT_TRUE(same_colour(fill_of(swatches[std::size_t(i)]->style), thinsurvey::class_colour(classes.count - 1 - i, classes.count)))
            << swatches[std::size_t(i)]->style;
        if (i > 0) {
            EXPECT_LT(swatches[std::size_t(i)]->points[0].y, swatches[std::size_t(i - 1)]->points[0].y);
        }
    }
    EXPECT_TRUE(same_colour(fill_of(swatches.back()->style), thinsurvey::no_data_colour));
    int legend_glyphs = 0;
    const std::regex use(R"re(<use xlink:href="#glyph[^"]*" x="([0-9.]+)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), use); it != std::sregex_iterator(); ++it) {
        if (std::stod((*it)[1].str()) > legend_x) ++legend_glyphs;
    }
    EXPECT_GT(legend_glyphs, 80);  // "Vertical error", the class ranges, the symbols' names

    // The triangle where the largest error lies has the top class's colour, and so has the
    // picture there as rsvg-convert draws it (96 dots per inch).
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.out, m, std::regex(R"re(largest error +[0-9.]+ +at ([0-9.]+) ([0-9.]+))re")));
    const render::Point worst = plan.at(std::stod(m[1].str()), std::stod(m[2].str()));
    const render::Colour top = thinsurvey::class_colour(classes.count - 1, classes.count);
    int holding = 0;
    for (const Shape& s : shapes) {
        if (s.filled && s.points.size() == 3 && inside_triangle(s.points, worst)) {
            ++holding;
            EXPECT_TRUE(same_colour(fill_of(s.style), top)) << s.style;
        }
    }
    EXPECT_GE(holding, 1);
    int w = 0, h = 0;
    const render::Colour seen = png_pixel(dir / "hill.png", int(worst.x * 96 / 72), int((height - worst.y) * 96 / 72), w, h);
    EXPECT_TRUE(same_colour(seen, top, 0.02)) << seen.r << " " << seen.g << " " << seen.b;
    EXPECT_EQ(w, int(std::ceil(990 * 96 / 72.0)));
}

TEST(Report, PdfAndPngByTheName) {
    TempDir dir;
    write_hill(dir / "hill.asc");
    const ToolRun pdf = thin({(dir / "hill.asc").string(), "--max-points", "50", "-o", (dir / "hill.cmd").string(),
                              "--report", (dir / "hill.PDF").string()});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    const auto info = run_tool("pdfinfo", dir.path(), {"hill.PDF"});
    ASSERT_EQ(info.status, 0) << info.err;
    // A square survey: a plan 720 points square, 40 to its left and 34 below for the
    // coordinates, the heading's 50 above, the legend's 24 + 190 + 16 to its right.
    EXPECT_TRUE(std::regex_search(info.out, std::regex("Pages:\\s+1\n"))) << info.out;
    EXPECT_TRUE(std::regex_search(info.out, std::regex("Page size:\\s+990 x 804 pts"))) << info.out;
    EXPECT_NE(info.out.find("Title:           Vertical error of hill.asc against " +
                            std::to_string(read_commands(dir / "hill.cmd").all().size()) + " kept points: " + caption_of(pdf.out)),
              std::string::npos)
        << info.out;

    const ToolRun png = thin({(dir / "hill.asc").string(), "--max-points", "50", "-o", (dir / "hill.cmd").string(),
                              "--report", (dir / "hill.png").string()});
    ASSERT_EQ(png.status, 0) << png.err;
    const std::string bytes = read_file(dir / "hill.png");
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_NE(bytes.find("tEXtTitle"), std::string::npos);
    int w = 0, h = 0;
    png_pixel(dir / "hill.png", 0, 0, w, h);
    EXPECT_EQ(w, 1320);  // 990 x 804 points at 96 dots per inch
    EXPECT_EQ(h, 1072);
}

TEST(Report, OnePicturePerTile) {
    TempDir dir;
    write_hill(dir / "hill.asc");
    const ToolRun run = thin({(dir / "hill.asc").string(), "--tile", "150", "--max-points", "40", "-o",
                              (dir / "hill.cmd").string(), "--report", (dir / "err.svg").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("pictures of the error: " + (dir / "err_<column>_<row>.svg").string()), std::string::npos) << run.out;
    for (const char* tile : {"1_1", "2_1", "1_2", "2_2"}) {
        const std::string picture = std::string("err_") + tile + ".svg";
        ASSERT_TRUE(fs::exists(dir / picture)) << picture;
        EXPECT_EQ(run_tool("rsvg-convert", dir.path(), {picture, "-o", picture + ".png"}).status, 0);
        const std::string svg = read_file(dir / picture);
        const std::string id = std::string(tile).replace(1, 1, " ");
        EXPECT_NE(svg.find("<title>Vertical error of hill.asc, tile " + id + " (model HILL_" + tile + ")"), std::string::npos);
        double height = 0;
        std::vector<render::Point> on_page = dots(svg_shapes(svg, height));
        on_page.erase(std::max_element(on_page.begin(), on_page.end(), [](auto a, auto b) { return a.x < b.x; }));
        const std::vector<Point> kept = read_commands(dir / ("hill_" + std::string(tile) + ".cmd")).all();
        expect_dots_at(kept, on_page, plan_of(kept, on_page));
    }
    EXPECT_FALSE(fs::exists(dir / "err.svg"));
}

}  // namespace
