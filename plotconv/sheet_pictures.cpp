// Sheets as pictures: every stroke, text and marker of a sheet drawn on a page as large as the
// drawing extent, in the pen's colour and width.
#include <cmath>
#include <numbers>

#include "plotconv/convert.hpp"
#include "plotconv/pens.hpp"
#include "render/canvas.hpp"

namespace plotconv {

namespace {

// Pen widths are in millimetres but the page is in points: 0.25 mm is about 0.71 points.
constexpr double POINTS_PER_MM = 72.0 / 25.4;

render::Pen pen_of(int pen) {
    const PenLook& look = pen_look(pen);
    return {look.colour, look.width_mm * POINTS_PER_MM, {}};
}

// Plotter lettering: each character in a cell as wide as the character height times the
// spacing, along the baseline (the up vector turned a quarter clockwise); the glyphs are
// DejaVu Sans Mono with capitals as high as the character height and as wide as its width.
class Lettering {
public:
    // Measures a capital H at size 100, so that a hundredth of each result is the share per unit
    // of font size. The fallbacks also keep draw from dividing by zero when a measurement comes
    // back empty.
    explicit Lettering(render::Canvas& canvas) : canvas_(canvas) {
        render::TextStyle probe;
        probe.monospace = true;
        probe.size = 100;
        const render::TextSize s = canvas.measure("H", probe);
        cap_per_em_ = s.cap_height > 0 ? s.cap_height / 100 : 0.73;
        advance_per_em_ = s.width > 0 ? s.width / 100 : 0.6;
    }

    // k is points per sheet unit. Text without a positive height is skipped, since the font size
    // is derived from it.
    void draw(const plotfile::Text& t, double k) {
        const plotfile::Characters& c = t.characters;
        if (!(c.height > 0)) return;
        const double up = std::hypot(c.up_x, c.up_y);
        // The unit vector along the baseline; up (0, 1) gives (1, 0), text running to the right.
        const double bx = c.up_y / up, by = -c.up_x / up;
        render::TextStyle style;
        style.monospace = true;
        // Size makes the capitals as high as asked, and stretch corrects the width that follows
        // from it. With height 0.2, width 0.1, k 72 and the fallback ratios, the size is 14.4 /
        // 0.73 = 19.7, the natural width 11.8, and the stretch 7.2 / 11.8 = 0.61.
        style.size = c.height * k / cap_per_em_;
        style.stretch = c.width > 0 ? c.width * k / (style.size * advance_per_em_) : 1;
        style.angle = std::atan2(by, bx) * 180 / std::numbers::pi;
        style.colour = pen_look(t.pen).colour;
        style.halign = render::HAlign::centre;
        const double pitch = c.height * c.spacing * k;
        const double glyph = (c.width > 0 ? c.width : c.height * 6 / 7) * k;
        // Characters are placed one at a time, so the pitch comes from the plot file and not from
        // the font; a space only moves the position on. With height 0.2, width 0.1, spacing 1 and
        // k 72, the third character is centred 2 * 14.4 + 3.6 = 32.4 points along.
        for (std::size_t i = 0; i < t.text.size(); ++i) {
            const char ch = t.text[i];
            if (ch == ' ') continue;
            // The glyph's centre: half a glyph width into its cell.
            const double along = static_cast<double>(i) * pitch + glyph / 2;
            canvas_.text({t.at.x * k + along * bx, t.at.y * k + along * by},
                         render::latin1_to_utf8(std::string_view(&ch, 1)), style);
        }
    }

private:
    render::Canvas& canvas_;
    double cap_per_em_ = 0.73, advance_per_em_ = 0.6;
};

// Marker numbers count from 1 and the shapes from 0; numbers beyond the last shape start again at
// the first, and those below 1 draw a dot.
render::MarkerShape shape_of(int number) {
    if (number < 1) return render::MarkerShape::dot;
    return static_cast<render::MarkerShape>((number - 1) % render::MARKER_SHAPES);
}

// Items are drawn in the order the sheet stores them, so later ones lie over earlier ones. The
// font is measured afresh for each sheet because Lettering is bound to its canvas.
void draw_sheet(render::Canvas& canvas, const plotfile::Sheet& sheet, double k) {
    Lettering lettering(canvas);
    for (const plotfile::Drawing& d : sheet.drawings) {
        if (const auto* s = std::get_if<plotfile::Stroke>(&d)) {
            std::vector<render::Point> page;
            page.reserve(s->points.size());
            for (const plotfile::SheetPoint& p : s->points) page.push_back({p.x * k, p.y * k});
            canvas.polyline(page, pen_of(s->pen));
        } else if (const auto* t = std::get_if<plotfile::Text>(&d)) {
            lettering.draw(*t, k);
        } else if (const auto* m = std::get_if<plotfile::Marker>(&d)) {
            // A marker without a positive height is drawn a tenth of a sheet unit high.
            const double size = m->characters.height > 0 ? m->characters.height : 0.1;
            canvas.marker({m->at.x * k, m->at.y * k}, shape_of(m->number), size * k, pen_of(m->pen));
        }
    }
}

// Used for pdf only, where the sheets share one document; svg and png carry their operator
// messages as notes instead.
void describe_sheet(render::Canvas& canvas, const plotfile::Sheet& sheet) {
    canvas.add_bookmark("Sheet " + std::to_string(sheet.number));
    for (const plotfile::Message& m : sheet.messages) {
        canvas.add_bookmark(render::latin1_to_utf8(m.text) + (m.pause ? " (pause)" : ""), true);
    }
}

}  // namespace

// For pdf one canvas takes all the sheets as pages and the result has a single element; the other
// formats get a new canvas and one element per sheet, in sheet order, which run relies on when
// numbering the files.
std::vector<std::string> picture_files(const plotfile::Plot& plot, render::Format format,
                                       const std::string& title, double k, double dots_per_inch) {
    const PageSize page = page_size(plot);
    std::vector<std::string> files;
    if (format == render::Format::pdf) {
        render::Canvas canvas(format, dots_per_inch);
        canvas.set_title(title);
        for (const plotfile::Sheet& sheet : plot.sheets) {
            // Every page has the size worked out for the whole plot, even where a sheet draws
            // less.
            canvas.begin_page(page.width * k, page.height * k);
            describe_sheet(canvas, sheet);
            draw_sheet(canvas, sheet, k);
        }
        files.push_back(canvas.finish());
        return files;
    }
    for (const plotfile::Sheet& sheet : plot.sheets) {
        render::Canvas canvas(format, dots_per_inch);
        canvas.set_title(title + ", sheet " + std::to_string(sheet.number));
        canvas.begin_page(page.width * k, page.height * k);
        for (const plotfile::Message& m : sheet.messages) {
            canvas.add_note("Operator message" + std::string(m.pause ? " with pause" : "") + ": " +
                            render::latin1_to_utf8(m.text));
        }
        draw_sheet(canvas, sheet, k);
        files.push_back(canvas.finish());
    }
    return files;
}

}  // namespace plotconv
