/*
 * Draws pages of lines, polygons, text and markers through cairo and returns the finished SVG, PDF
 * or PNG as a string of bytes. The surface is made by the first begin_page, because cairo needs
 * its size, and drawing calls throw unless a page is open. Callers work in points with y upwards;
 * begin_page sets the matrix for that, and text turns its glyphs back upright. Titles and notes
 * are collected on the way, and finish puts them where each format keeps them before handing over
 * the bytes. Cairo holds on to its errors, so check is called around pages and at the end, not
 * after each stroke.
 */
#include "render/canvas.hpp"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

namespace render {

namespace {

// Cairo's write callback: the closure is State::bytes, which must outlive the surface that writes
// to it.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

constexpr double DEGREES = std::numbers::pi / 180.0;
// Cairo's limit on the side of an image, and a bound on the memory one may take.
constexpr double LARGEST_SIDE = 32767;
// In pixels; at four bytes each this allows about 1.6 GB.
constexpr double LARGEST_AREA = 400e6;

// The CRC that PNG puts on its chunks, taken a byte at a time from a table built on first use. The
// digits 123456789 give 0xCBF43926.
uint32_t crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Most significant byte first, as PNG stores its integers: 258 becomes 00 00 01 02.
void put_u32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// A PNG tEXt chunk: keyword, a zero byte, Latin-1 text.
std::string png_text_chunk(const std::string& keyword, const std::string& utf8) {
    // The chunk type is part of the body because the CRC covers it; the length field does not
    // count it.
    std::string body = "tEXt" + keyword;
    body.push_back('\0');
    // Latin-1 is what the chunk holds: characters beyond it become '?'.
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            // Line feeds stay; tabs and other control characters below 32 become spaces.
            body.push_back(c == '\n' || c >= 32 ? static_cast<char>(c) : ' ');
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            // Two-byte characters led by C2 or C3 are those from 0x80 to 0xFF. For C3 A9 the lead
            // gives 3 << 6 = 0xC0 and the second byte 0x29, together 0xE9.
            body.push_back(static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F)));
        } else {
            // The continuation bytes are passed over, so a character of three bytes such as E2 82
            // AC leaves a single '?'.
            body.push_back('?');
            while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) ++i;
        }
    }
    std::string chunk;
    put_u32(chunk, static_cast<uint32_t>(body.size() - 4));
    chunk += body;
    put_u32(chunk, crc32(body));
    return chunk;
}

// Enough for text between tags; quotes are left alone, so the result does not suit an attribute
// value.
std::string xml_escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// Cairo and fontconfig keep fonts in caches for the life of the process; they are emptied at
// its end, so that a leak checker sees only what is really lost.
void release_caches() {
    // Cairo goes first, since its font caches hold on to fontconfig patterns that must be let go
    // before FcFini.
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace

std::optional<Format> format_named(std::string_view name) {
    if (name == "svg") return Format::svg;
    if (name == "pdf") return Format::pdf;
    if (name == "png") return Format::png;
    return std::nullopt;
}

std::optional<Format> format_of_file(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // No extension, or a bare dot, names no format.
    if (ext.size() < 2) return std::nullopt;
    // The cast matters: tolower is undefined for a negative char. "plan.PDF" gives ".pdf" and so
    // the PDF format.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return format_named(std::string_view(ext).substr(1));
}

const char* extension(Format format) {
    switch (format) {
        case Format::svg: return ".svg";
        case Format::pdf: return ".pdf";
        case Format::png: return ".png";
    }
    return "";
}

// Control characters, line feeds among them, and the range 127 to 159 become '?'. The rest above
// 159 takes two bytes: 0xE9 becomes C3 A9.
std::string latin1_to_utf8(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 32 || (c >= 127 && c < 160)) {
            out.push_back('?');
        } else if (c < 128) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

struct Canvas::State {
    std::string bytes;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    cairo_matrix_t base{};
    int pages = 0;
    bool page_open = false;
    std::string title;
    std::vector<std::string> notes;
    int last_outline = 0;  // the PDF outline entry of the current page

    // The context goes before the surface it draws on. Members outlive the destructor's body, so
    // bytes is still there if cairo writes while the surface closes.
    ~State() {
        if (cr) cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
    }
};

Canvas::Canvas(Format format, double dots_per_inch)
    : format_(format), dpi_(dots_per_inch), s_(std::make_unique<State>()) {
    // The negated test also catches NaN; infinity needs the second one.
    if (!(dpi_ > 0) || !std::isfinite(dpi_)) throw Error("the resolution must be a positive number");
    // A static, so the handler is registered once per process however many canvases are made.
    static const bool registered = std::atexit(release_caches) == 0;
    (void)registered;
}

// Defined here, where State is complete, because unique_ptr must know the type to delete it.
Canvas::~Canvas() = default;

// Once a cairo context or surface fails it stays in error and ignores further drawing, so a late
// check still finds an early failure. Either pointer may be null, before the first page or during
// finish.
void Canvas::check() const {
    if (s_->cr && cairo_status(s_->cr) != CAIRO_STATUS_SUCCESS) {
        throw Error(std::string("drawing failed: ") + cairo_status_to_string(cairo_status(s_->cr)));
    }
    if (s_->surface && cairo_surface_status(s_->surface) != CAIRO_STATUS_SUCCESS) {
        throw Error(std::string("drawing failed: ") +
                    cairo_status_to_string(cairo_surface_status(s_->surface)));
    }
}

void Canvas::set_title(const std::string& title) {
    s_->title = title;
    // Before the surface exists the title is merely kept, and begin_page applies it; for SVG and
    // PNG finish writes it.
    if (format_ == Format::pdf && s_->surface) {
        cairo_pdf_surface_set_metadata(s_->surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    }
}

void Canvas::add_note(const std::string& note) { s_->notes.push_back(note); }

void Canvas::add_bookmark(const std::string& text, bool nested) {
    // Without an open PDF page there is nothing to link to, so the text is kept as a note instead.
    if (format_ != Format::pdf || !s_->surface || !s_->page_open) {
        add_note(text);
        return;
    }
    // The open page is already counted, so the count is its own number, starting from 1.
    const std::string link = "page=" + std::to_string(s_->pages);
    // A nested entry hangs under the latest one that was not nested. Before there is one,
    // last_outline is 0, cairo's root, and the entry lands at the top level.
    const int parent = nested ? s_->last_outline : CAIRO_PDF_OUTLINE_ROOT;
    const int id = cairo_pdf_surface_add_outline(s_->surface, parent, text.c_str(), link.c_str(),
                                                 static_cast<cairo_pdf_outline_flags_t>(0));
    if (!nested) s_->last_outline = id;
}

void Canvas::begin_page(double width, double height) {
    if (s_->page_open) end_page();
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
        throw Error("a page needs a positive width and height");
    }
    // Pages after the first are possible in PDF alone, where one surface serves them all.
    if (format_ != Format::pdf && s_->pages > 0) throw Error("an SVG or PNG picture has one page");
    width_ = width;
    height_ = height;
    double scale = 1;
    switch (format_) {
        case Format::pdf:
            if (!s_->surface) {
                s_->surface = cairo_pdf_surface_create_for_stream(append, &s_->bytes, width, height);
                cairo_pdf_surface_set_metadata(s_->surface, CAIRO_PDF_METADATA_CREATOR,
                                               "earthwork design suite");
                if (!s_->title.empty()) set_title(s_->title);
            } else {
                // The size has to change before anything is drawn on the new page.
                cairo_pdf_surface_set_size(s_->surface, width, height);
            }
            break;
        case Format::svg:
            s_->surface = cairo_svg_surface_create_for_stream(append, &s_->bytes, width, height);
            cairo_svg_surface_set_document_unit(s_->surface, CAIRO_SVG_UNIT_PT);
            break;
        case Format::png: {
            // Points to pixels, 72 points to the inch. At 150 dots per inch a page of 595 x 842
            // points becomes 1240 x 1755 pixels, rounded up so that no edge is lost.
            scale = dpi_ / 72.0;
            const double w = std::ceil(width * scale), h = std::ceil(height * scale);
            // Compared as doubles, before the casts to int below could overflow.
            if (w > LARGEST_SIDE || h > LARGEST_SIDE || w * h > LARGEST_AREA) {
                throw Error("a picture of " + std::to_string(static_cast<long long>(w)) + " x " +
                            std::to_string(static_cast<long long>(h)) +
                            " pixels is too large: choose a lower resolution");
            }
            s_->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(w),
                                                     static_cast<int>(h));
            break;
        }
    }
    if (!s_->cr) s_->cr = cairo_create(s_->surface);
    check();
    cairo_t* cr = s_->cr;
    // A PDF keeps one context for all its pages, so the last page's matrix must be cleared before
    // the new one is built.
    cairo_identity_matrix(cr);
    cairo_scale(cr, scale, scale);
    // These two steps turn y upwards with the origin at the bottom left: on a page 792 high, y =
    // 72 lands 720 below the top edge. Their order matters, as the shift is in unflipped units.
    cairo_translate(cr, 0, height);
    cairo_scale(cr, 1, -1);
    cairo_get_matrix(cr, &s_->base);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting, text widths do not snap to the pixel grid, so measured sizes hold at any
    // resolution.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The white ground is needed for PNG, whose image starts out black, and is painted in the
    // other formats too.
    cairo_paint(cr);
    ++s_->pages;
    s_->page_open = true;
    check();
}

void Canvas::end_page() {
    // Lets finish and begin_page call this without asking whether a page is open.
    if (!s_->page_open) return;
    if (format_ == Format::pdf) cairo_show_page(s_->cr);
    s_->page_open = false;
    check();
}

namespace {

void set_pen(cairo_t* cr, const Pen& pen) {
    cairo_set_source_rgb(cr, pen.colour.r, pen.colour.g, pen.colour.b);
    cairo_set_line_width(cr, pen.width);
    // An empty list switches dashes off; without this call the pattern of the last pen would stay
    // in the context.
    if (pen.dashes.empty()) cairo_set_dash(cr, nullptr, 0, 0);
    else cairo_set_dash(cr, pen.dashes.data(), static_cast<int>(pen.dashes.size()), 0);
}

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

void Canvas::polyline(const std::vector<Point>& points, const Pen& pen, bool closed) {
    if (!s_->page_open) throw Error("drawing outside a page");
    if (points.size() < 2) return;
    cairo_t* cr = s_->cr;
    cairo_new_path(cr);
    bool open = false;
    for (const Point& p : points) {
        if (!finite(p)) {  // a gap in the line
            // The next usable point starts a new run with a move, so nothing is drawn across the
            // gap.
            open = false;
            continue;
        }
        if (open) cairo_line_to(cr, p.x, p.y);
        else cairo_move_to(cr, p.x, p.y);
        open = true;
    }
    // Cairo closes the current run only: after a gap, the last point joins the first one behind
    // that gap, not the first of the list.
    if (closed) cairo_close_path(cr);
    set_pen(cr, pen);
    cairo_stroke(cr);
}

void Canvas::fill_polygon(const std::vector<Point>& points, const Colour& colour) {
    if (!s_->page_open) throw Error("drawing outside a page");
    if (points.size() < 3) return;
    cairo_t* cr = s_->cr;
    cairo_new_path(cr);
    for (const Point& p : points) {
        // A point that is not finite is skipped and its neighbours are joined, unlike the gap in
        // polyline. With no current point, the first line_to acts as a move.
        if (finite(p)) cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_fill(cr);
}

namespace {

void select_font(cairo_t* cr, const TextStyle& style) {
    cairo_select_font_face(cr, style.monospace ? "DejaVu Sans Mono" : "DejaVu Sans",
                           CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_matrix_t m;
    // The stretch widens the glyphs but leaves their height alone.
    cairo_matrix_init_scale(&m, style.size * style.stretch, style.size);
    cairo_set_font_matrix(cr, &m);
}

// The font must already be selected. The advance is used rather than the ink width, so trailing
// spaces count, and the height is that of a capital H, so labels align alike whatever letters they
// hold.
TextSize measure_here(cairo_t* cr, std::string_view utf8) {
    const std::string text(utf8);
    cairo_text_extents_t e, capitals;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_text_extents(cr, "H", &capitals);
    return {e.x_advance, capitals.height};
}

// A matrix made from a zero or non-finite value can put the context into an error that would end
// all later drawing.
bool usable(const TextStyle& style) {
    return std::isfinite(style.size) && style.size > 0 && std::isfinite(style.stretch) &&
           style.stretch > 0 && std::isfinite(style.angle);
}

}  // namespace

TextSize Canvas::measure(std::string_view utf8, const TextStyle& style) {
    // There is no context before the first page, nor after finish, and the size then comes back as
    // zero.
    if (!s_->cr || !usable(style)) return {};
    cairo_save(s_->cr);
    select_font(s_->cr, style);
    const TextSize size = measure_here(s_->cr, utf8);
    cairo_restore(s_->cr);
    return size;
}

void Canvas::text(Point at, std::string_view utf8, const TextStyle& style) {
    if (!s_->page_open) throw Error("drawing outside a page");
    if (utf8.empty() || !finite(at) || !usable(style)) return;
    cairo_t* cr = s_->cr;
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y);
    // Anticlockwise for positive angles, because the page still has y upwards at this point.
    cairo_rotate(cr, style.angle * DEGREES);
    cairo_scale(cr, 1, -1);  // glyphs upright on the y-up page
    select_font(cr, style);
    const TextSize size = measure_here(cr, utf8);
    // After the flip y runs down, so a positive dy lowers the baseline. Text 40 wide with capitals
    // 7 high, centred and top aligned, starts at (-20, 7), its capitals reaching up to the given
    // point.
    double dx = 0, dy = 0;
    if (style.halign == HAlign::centre) dx = -size.width / 2;
    if (style.halign == HAlign::right) dx = -size.width;
    if (style.valign == VAlign::middle) dy = size.cap_height / 2;
    if (style.valign == VAlign::top) dy = size.cap_height;
    const std::string text(utf8);
    cairo_new_path(cr);
    cairo_move_to(cr, dx, dy);
    if (style.halo) {
        // The band is the glyphs' outline stroked in white; the text goes over it as text, so
        // that a reader of the file still finds it.
        cairo_text_path(cr, text.c_str());
        cairo_set_source_rgb(cr, 1, 1, 1);
        // Half of the stroke falls outside the outline: at size 8 the line is 2 wide and 1 of it
        // shows around the glyphs.
        cairo_set_line_width(cr, style.size * 0.25);
        cairo_stroke(cr);
        // Stroking cleared the path and with it the current point, so the start is set again for
        // the text itself.
        cairo_move_to(cr, dx, dy);
    }
    cairo_set_source_rgb(cr, style.colour.r, style.colour.g, style.colour.b);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

void Canvas::marker(Point at, MarkerShape shape, double size, const Pen& pen) {
    if (!s_->page_open) throw Error("drawing outside a page");
    if (!finite(at) || !(size > 0) || !std::isfinite(size)) return;
    cairo_t* cr = s_->cr;
    const double r = size / 2;
    const double x = at.x, y = at.y;
    // Markers are outlined solid even when the line they sit on is dashed.
    Pen solid = pen;
    solid.dashes.clear();
    set_pen(cr, solid);
    cairo_new_path(cr);
    const auto segment = [&](double x1, double y1, double x2, double y2) {
        cairo_move_to(cr, x + x1, y + y1);
        cairo_line_to(cr, x + x2, y + y2);
    };
    const auto polygon = [&](std::initializer_list<Point> corners) {
        // Starts afresh, so that the first corner is not joined to anything drawn before it.
        cairo_new_sub_path(cr);
        for (const Point& p : corners) cairo_line_to(cr, x + p.x, y + p.y);
        cairo_close_path(cr);
    };
    // Both distances put the corners on the circle of radius r: for size 10, d is 3.54 for the
    // square and t is 4.33 for an equilateral triangle.
    const double d = r * std::sqrt(0.5);
    const double t = r * std::sqrt(3.0) / 2;
    bool fill = false;
    switch (shape) {
        case MarkerShape::dot:
            // The radius does not go below the pen width, so a dot on a heavy line still stands
            // out.
            cairo_arc(cr, x, y, std::max(r * 0.3, pen.width), 0, 2 * std::numbers::pi);
            fill = true;
            break;
        case MarkerShape::plus: segment(-r, 0, r, 0); segment(0, -r, 0, r); break;
        case MarkerShape::asterisk:
            segment(-r, 0, r, 0); segment(0, -r, 0, r); segment(-d, -d, d, d); segment(-d, d, d, -d);
            break;
        // The filled shapes set the flag and fall through to share the outline of their open
        // counterparts.
        case MarkerShape::filled_circle: fill = true; [[fallthrough]];
        case MarkerShape::circle: cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi); break;
        case MarkerShape::cross: segment(-d, -d, d, d); segment(-d, d, d, -d); break;
        case MarkerShape::filled_square: fill = true; [[fallthrough]];
        case MarkerShape::square: polygon({{-d, -d}, {d, -d}, {d, d}, {-d, d}}); break;
        case MarkerShape::filled_triangle: fill = true; [[fallthrough]];
        case MarkerShape::triangle: polygon({{0, r}, {-t, -r / 2}, {t, -r / 2}}); break;
        case MarkerShape::filled_diamond: fill = true; [[fallthrough]];
        case MarkerShape::diamond: polygon({{0, r}, {-r, 0}, {0, -r}, {r, 0}}); break;
        case MarkerShape::triangle_down: polygon({{0, -r}, {t, r / 2}, {-t, r / 2}}); break;
        // The corners are listed so that the outline crosses itself at the centre and makes two
        // triangles; the bowtie does the same sideways.
        case MarkerShape::hourglass: polygon({{-d, d}, {d, d}, {-d, -d}, {d, -d}}); break;
        case MarkerShape::bowtie: polygon({{-d, d}, {-d, -d}, {d, d}, {d, -d}}); break;
        case MarkerShape::circle_plus:
            cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
            segment(-r, 0, r, 0);
            segment(0, -r, 0, r);
            break;
    }
    if (fill) {
        // Filling would drop the path, which the stroke below still needs for the outline.
        cairo_fill_preserve(cr);
    }
    cairo_stroke(cr);
}

// The last call on a canvas: it gives up the context, the surface and the bytes.
std::string Canvas::finish() {
    if (s_->pages == 0) throw Error("a picture needs a page");
    end_page();
    std::string joined;
    // One text with a line per note, for PDF and SVG; PNG writes a chunk for each note instead.
    for (const std::string& n : s_->notes) joined += (joined.empty() ? "" : "\n") + n;
    if (format_ == Format::pdf && !joined.empty()) {
        // Metadata has to be in place before the surface is finished, when the PDF is completed.
        cairo_pdf_surface_set_metadata(s_->surface, CAIRO_PDF_METADATA_SUBJECT, joined.c_str());
    }
    cairo_destroy(s_->cr);
    s_->cr = nullptr;
    if (format_ == Format::png) {
        // Pending drawing must reach the pixels before they are encoded.
        cairo_surface_flush(s_->surface);
        const cairo_status_t st = cairo_surface_write_to_png_stream(s_->surface, append, &s_->bytes);
        if (st != CAIRO_STATUS_SUCCESS) throw Error(std::string("drawing failed: ") + cairo_status_to_string(st));
    }
    // PDF and SVG may write their last bytes here, so the string is taken only after this step.
    cairo_surface_finish(s_->surface);
    check();
    cairo_surface_destroy(s_->surface);
    s_->surface = nullptr;
    std::string out = std::move(s_->bytes);
    if (format_ == Format::png) {
        // The text chunks go right after the header chunk (8 bytes signature, 25 bytes IHDR).
        std::string chunks;
        if (!s_->title.empty()) chunks += png_text_chunk("Title", s_->title);
        for (const std::string& n : s_->notes) chunks += png_text_chunk("Comment", n);
        // The header chunk is 4 bytes of length, 4 of type, 13 of data and 4 of CRC, which with
        // the signature makes 33.
        if (out.size() > 33) out.insert(33, chunks);
    } else if (format_ == Format::svg) {
        std::string meta;
        if (!s_->title.empty()) meta += "<title>" + xml_escaped(s_->title) + "</title>\n";
        if (!joined.empty()) meta += "<desc>" + xml_escaped(joined) + "</desc>\n";
        // Looking for the root element passes over the XML declaration. The title and description
        // go in just behind its opening tag, as its first children; without such a tag the drawing
        // is returned as it is.
        const std::size_t svg = out.find("<svg");
        const std::size_t end = svg == std::string::npos ? svg : out.find('>', svg);
        if (end != std::string::npos) out.insert(end + 1, "\n" + meta);
    }
    return out;
}

}  // namespace render
