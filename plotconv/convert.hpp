#pragma once
// plotconv: draws the sheets of a plot metafile as a pen plotter would, into SVG or PNG (one
// file a sheet), PDF (one page a sheet) or DXF (one drawing, the sheets side by side).
#include <string>
#include <vector>

#include "plotfile/plot_sheets.hpp"
#include "render/canvas.hpp"
#include "toolkit/command_line.hpp"

namespace plotconv {

extern const toolkit::ToolInfo INFO;

// The whole run, from the command line's arguments (without the program name).
void run(const std::vector<std::string>& arguments);

// Points (1/72 inch) per sheet unit for the --unit names "in", "cm", "mm".
double points_per_unit(const std::string& unit);

// The page of a plot: its drawing extent, or where it has none, what the sheets drew.
struct PageSize {
    double width = 0, height = 0;  // sheet units
};
PageSize page_size(const plotfile::Plot& plot);

// The picture file of every sheet (svg, png: one each) or of all (pdf).
std::vector<std::string> picture_files(const plotfile::Plot& plot, render::Format format,
                                       const std::string& title, double points_per_unit,
                                       double dots_per_inch);
std::string dxf_file(const plotfile::Plot& plot, const std::string& title);

}  // namespace plotconv
