/*
 * Turns one plot file into picture files or a DXF drawing. run checks the arguments first, reads
 * and decodes the whole plot, has the contents of the outputs made in memory, and commits them
 * together at the end. Faults in the plot or in rendering are passed on as tool errors that name
 * the input file. page_size supplies the common page that both kinds of output lay their sheets
 * out on.
 */
#include "plotconv/convert.hpp"

#include <algorithm>
#include <filesystem>

#include "render/canvas.hpp"
#include "toolkit/input_files.hpp"
#include "toolkit/output_files.hpp"

namespace plotconv {

// The defaults named in this text, in and 100, are set separately in run; change both together.
const toolkit::ToolInfo INFO = {
    "plotconv",
    "plotconv PLOT.MF --to svg|pdf|png|dxf [-o NAME] [--unit in|cm|mm] [--dpi N]",
    "Draws the sheets of a plot metafile (as murvo writes it) as a pen plotter would.\n"
    "\n"
    "  --to FORMAT    svg or png: one file a sheet; pdf: one page a sheet; dxf: one\n"
    "                 drawing with the sheets side by side\n"
    "  -o NAME        name of the output (default: the plot file's name); with several\n"
    "                 sheets an svg or png output NAME-1.svg, NAME-2.svg, ...\n"
    "  --unit UNIT    the length of one sheet unit on paper: in (default), cm or mm\n"
    "  --dpi N        resolution of a png, dots per inch (default 100)\n",
    "A fault in the plot file is reported with its byte offset, and nothing is written.\n",
    "",
};

// Names match exactly, so "IN" is refused. One cm gives 72 / 2.54, about 28.35 points.
double points_per_unit(const std::string& unit) {
    if (unit == "in") return 72;
    if (unit == "cm") return 72 / 2.54;
    if (unit == "mm") return 72 / 25.4;
    throw toolkit::UsageError("--unit must be in, cm or mm, not '" + unit + "'");
}

// Measures all sheets together, so they share one page size. The ink starts at 0, so negative
// coordinates do not enlarge it, and a text counts only by its reference point, not by the length
// of its lettering.
PageSize page_size(const plotfile::Plot& plot) {
    // How far the ink reaches from the sheet corner.
    PageSize ink{0, 0};
    const auto reach = [&](const plotfile::SheetPoint& p) {
        ink.width = std::max(ink.width, p.x);
        ink.height = std::max(ink.height, p.y);
    };
    for (const plotfile::Sheet& s : plot.sheets) {
        for (const plotfile::Drawing& d : s.drawings) {
            if (const auto* st = std::get_if<plotfile::Stroke>(&d)) {
                for (const auto& p : st->points) reach(p);
            } else if (const auto* t = std::get_if<plotfile::Text>(&d)) {
                reach(t->at);
            } else if (const auto* m = std::get_if<plotfile::Marker>(&d)) {
                reach(m->at);
            }
        }
    }
    // Without a usable extent the ink alone decides, with at least one unit a side so the page is
    // never empty.
    if (!(plot.width > 0 && plot.height > 0)) {
        return {std::max(ink.width, 1.0), std::max(ink.height, 1.0)};
    }
    // The extent holds the sheet's height first and its width second whichever way the
    // drawing is turned, so the ink decides which side runs across the page.
    const double slack = 1e-6;
    const auto fits = [&](double w, double h) { return ink.width <= w + slack && ink.height <= h + slack; };
    // The stored order wins when both fit. With an extent 34 wide and 22 high, ink reaching 20 by
    // 30 fits only the turned page, 22 by 34; ink of 40 by 10 fits neither and gives 40 by 22.
    if (fits(plot.width, plot.height)) return {plot.width, plot.height};
    if (fits(plot.height, plot.width)) return {plot.height, plot.width};
    return {std::max(plot.width, ink.width), std::max(plot.height, ink.height)};
}

void run(const std::vector<std::string>& arguments) {
    const toolkit::CommandLine line(arguments, {{"to", 0, 1}, {"output", 'o', 1},
                                                {"unit", 0, 1}, {"dpi", 0, 1}});
    if (line.positional().size() != 1) throw toolkit::UsageError("give one plot file");
    const std::string format = line.value("to");
    const std::optional<render::Format> picture = render::format_named(format);  // else dxf
    if (!picture && format != "dxf") {
        throw toolkit::UsageError(format.empty() ? "say what to make with --to svg, pdf, png or dxf"
                                                 : "--to must be svg, pdf, png or dxf, not '" + format + "'");
    }
    // Unit and resolution are checked for dxf as well, though only the pictures use them.
    const double k = points_per_unit(line.value("unit", "in"));
    const double dpi = line.within("dpi", render::lowest_dpi, render::highest_dpi, 100);

    const std::filesystem::path input = line.positional()[0];
    const std::string bytes = toolkit::read_text(input);
    plotfile::Plot plot;
    try {
        plot = plotfile::read_plot({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    } catch (const std::exception& e) {
        throw toolkit::ToolError(input.string() + ": " + e.what());
    }
    if (plot.sheets.empty()) throw toolkit::ToolError(input.string() + ": the plot file holds no sheet");

    const std::string ext = "." + format;
    std::filesystem::path base = line.has("output") ? std::filesystem::path(line.value("output")) : input;
    // A given name loses its extension only when it matches the format: for svg, plan.svg becomes
    // plan, while plan.v2 stays whole and gives plan.v2.svg.
    if (!line.has("output") || base.extension() == ext) base.replace_extension();
    const std::string title = input.filename().string();

    toolkit::OutputFiles out;
    // Each path is checked against the input before it is added, so an output cannot take the plot
    // file's place.
    const auto put = [&](const std::filesystem::path& path, const std::string& contents) {
        toolkit::refuse_overwrite({path}, {input});
        out.add(path, contents);
    };
    try {
        if (!picture) {
            put(base.string() + ext, dxf_file(plot, title));
        } else {
            const std::vector<std::string> files = picture_files(plot, *picture, title, k, dpi);
            // A pdf comes back as a single file whatever its sheet count, so it gets the plain
            // name, as does a lone svg or png; otherwise numbers from 1 are added.
            if (files.size() == 1) {
                put(base.string() + ext, files[0]);
            } else {
                for (std::size_t i = 0; i < files.size(); ++i)
                    put(base.string() + "-" + std::to_string(i + 1) + ext, files[i]);
            }
        }
    } catch (const render::Error& e) {
        throw toolkit::ToolError(input.string() + ": " + e.what());
    }
    // Reached only once all outputs have been made and added; an exception before this point
    // leaves commit uncalled.
    out.commit();
}

}  // namespace plotconv
