#pragma once
// One picture file drawn through cairo: SVG or PNG (one page) or PDF (any number of pages).
// Page coordinates are points (1/72 inch) from the page's lower left corner, y upward; angles
// are degrees counter-clockwise. Texts are set in real fonts (DejaVu). The file is made in
// memory: finish() returns its bytes, so the caller decides where and how it is written.
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace render {

enum class Format { svg, pdf, png };

// The resolutions of a PNG the tools accept.
inline constexpr double lowest_dpi = 10, highest_dpi = 2400;

// The format named "svg", "pdf" or "png"; nothing when the name is none of them.
std::optional<Format> format_named(std::string_view name);
// The format a picture file's name asks for by its extension (.svg, .pdf or .png, in any case).
std::optional<Format> format_of_file(const std::filesystem::path& path);
const char* extension(Format format);  // ".svg", ".pdf", ".png"

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Colour {
    double r = 0, g = 0, b = 0;  // 0 to 1
};

struct Point {
    double x = 0, y = 0;
};

struct Pen {
    Colour colour;
    double width = 0.5;          // points
    std::vector<double> dashes;  // on, off, ... in points; empty: solid
};

enum class HAlign { left, centre, right };
enum class VAlign { baseline, bottom, middle, top };  // bottom/middle/top: of the capitals

struct TextStyle {
    double size = 10;        // font size (em), points
    double stretch = 1;      // horizontal scale of the glyphs
    double angle = 0;        // baseline direction, degrees counter-clockwise
    HAlign halign = HAlign::left;
    VAlign valign = VAlign::baseline;
    bool monospace = false;  // DejaVu Sans Mono instead of DejaVu Sans
    bool bold = false;
    Colour colour;
    bool halo = false;       // a white band round the text, so it reads over lines
};

struct TextSize {
    double width = 0;        // advance of the whole text, points (stretch included)
    double cap_height = 0;   // height of the capitals, points
};

enum class MarkerShape {
    dot, plus, asterisk, circle, cross, square, triangle, diamond, triangle_down,
    filled_circle, filled_square, filled_triangle, filled_diamond, hourglass, bowtie, circle_plus,
};
inline constexpr int MARKER_SHAPES = 16;

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;  // lower left corner and size
};

class Canvas {
public:
    // `dots_per_inch` is the resolution of a PNG (the tools take lowest_dpi to highest_dpi); the
    // vector formats ignore it.
    explicit Canvas(Format format, double dots_per_inch = 96);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Format format() const { return format_; }

    // Metadata: the PDF's title and subject, the SVG's title and description, PNG text chunks.
    void set_title(const std::string& title);
    void add_note(const std::string& note);
    // A PDF bookmark for the current page (one level below `parent`'s page entry when
    // `nested`); SVG and PNG take it as a note.
    void add_bookmark(const std::string& text, bool nested = false);

    // Begins a page of the given size in points, painted white. SVG and PNG take one page.
    void begin_page(double width, double height);
    void end_page();
    double page_width() const { return width_; }
    double page_height() const { return height_; }

    void polyline(const std::vector<Point>& points, const Pen& pen, bool closed = false);
    void line(Point a, Point b, const Pen& pen) { polyline({a, b}, pen); }
    void fill_polygon(const std::vector<Point>& points, const Colour& colour);
    void text(Point at, std::string_view utf8, const TextStyle& style);
    TextSize measure(std::string_view utf8, const TextStyle& style);
    // A marker centred at `at`, `size` points across.
    void marker(Point at, MarkerShape shape, double size, const Pen& pen);

    // Ends the last page and returns the file's bytes.
    std::string finish();

    struct State;

private:
    void check() const;
    Format format_;
    double dpi_;
    double width_ = 0, height_ = 0;
    std::unique_ptr<State> s_;
};

// Turns bytes that may not be UTF-8 (a plot file's characters) into UTF-8, each byte taken as
// Latin-1; control characters become '?'.
std::string latin1_to_utf8(std::string_view bytes);

}  // namespace render
