#pragma once
// VELKARO: the size and extent of a terrain model, reported on the console.
#include <string>
#include <vector>

namespace velkaro {

// The program's file numbers.
struct Units {
    static constexpr int keyboard = 5;
    static constexpr int screen = 6;
    static constexpr int triangles = 1;
    static constexpr int points = 2;
    static constexpr int catalogue = 10;
    static constexpr int environment = 15;
};

// The program's own three-line banner.
void show_banner();

// Asks for the model name until a model opens. End of input ends the run normally.
void open_model();

// Minimum and maximum of the model points, shifted to absolute coordinates.
struct Extent {
    float xmin = 0, xmax = 0;
    float ymin = 0, ymax = 0;
    float zmin = 0, zmax = 0;
};

// One pass over points 1..NPNT of the open model.
Extent model_extent();

// The report lines for the open model's header and the extent.
std::vector<std::string> report_lines(const Extent& extent);
void write_report(const Extent& extent);

}  // namespace velkaro
