// Sheets as one DXF drawing: the sheets side by side from left to right, a tenth of a sheet
// apart, in sheet units; one layer per pen; draws as LINEs, texts as TEXTs, markers as POINTs;
// the operator messages as comments.
#include <cmath>
#include <numbers>

#include "dxf/dxf_writer.hpp"
#include "plotconv/convert.hpp"
#include "plotconv/pens.hpp"

namespace plotconv {

// Works through the sheets in file order and moves each one right by its own dx; y is left as it
// is. The plot coordinates are used without scaling, so the --unit choice has no effect here.
std::string dxf_file(const plotfile::Plot& plot, const std::string& title) {
    dxf::Drawing drawing;
    drawing.add_comment("plotconv: " + title);
    const PageSize page = page_size(plot);
    // With a page 30 wide the sheets start at x = 0, 33, 66 and so on.
    const double step = page.width * 1.1;
    for (std::size_t n = 0; n < plot.sheets.size(); ++n) {
        const plotfile::Sheet& sheet = plot.sheets[n];
        const double dx = static_cast<double>(n) * step;
        drawing.add_comment("Sheet " + std::to_string(sheet.number) + " from x = " +
                            std::to_string(dx) + " to " + std::to_string(dx + page.width));
        for (const plotfile::Message& m : sheet.messages) {
            drawing.add_comment("  Operator message" + std::string(m.pause ? " with pause" : "") +
                                ": " + m.text);
        }
        for (const plotfile::Drawing& d : sheet.drawings) {
            if (const auto* s = std::get_if<plotfile::Stroke>(&d)) {
                const std::string layer = pen_layer(s->pen);
                // The layer is declared ahead of the entities that use it, again for every item,
                // with the same colour for the same pen.
                drawing.add_layer(layer, pen_look(s->pen).dxf_colour);
                // Joins neighbouring points, so a stroke of n points gives n - 1 lines and a
                // single point gives none.
                for (std::size_t i = 1; i < s->points.size(); ++i) {
                    drawing.line(layer, {s->points[i - 1].x + dx, s->points[i - 1].y, 0},
                                 {s->points[i].x + dx, s->points[i].y, 0});
                }
            } else if (const auto* t = std::get_if<plotfile::Text>(&d)) {
                const plotfile::Characters& c = t->characters;
                const std::string layer = pen_layer(t->pen);
                drawing.add_layer(layer, pen_look(t->pen).dxf_colour);
                // The baseline is the up vector turned a quarter clockwise, (up_y, -up_x). Up (0,
                // 1) gives 0 degrees and up (-1, 0) gives 90.
                const double angle = std::atan2(-c.up_x, c.up_y) * 180 / std::numbers::pi;
                // Width relative to height; 1 stands in when either is not positive, which also
                // avoids dividing by zero.
                const double width = c.height > 0 && c.width > 0 ? c.width / c.height : 1;
                drawing.text(layer, {t->at.x + dx, t->at.y, 0}, c.height, t->text, angle, width);
            } else if (const auto* m = std::get_if<plotfile::Marker>(&d)) {
                const std::string layer = pen_layer(m->pen);
                drawing.add_layer(layer, pen_look(m->pen).dxf_colour);
                drawing.point(layer, {m->at.x + dx, m->at.y, 0});
            }
        }
    }
    return drawing.str();
}

}  // namespace plotconv
