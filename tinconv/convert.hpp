#pragma once
// tinconv: a model to SVG, PDF or PNG (triangles, outer edge, points, contours), to LandXML 1.2
// or to DXF; a LandXML surface or point group back to a terrain command file.
#include <optional>
#include <string>
#include <vector>

#include "render/canvas.hpp"
#include "tin/contours.hpp"
#include "tin/tin_model.hpp"
#include "toolkit/command_line.hpp"

namespace tinconv {

extern const toolkit::ToolInfo INFO;

void run(const std::vector<std::string>& arguments);

struct PictureOptions {
    std::optional<double> interval;  // contours
    bool labels = false;             // elevations on the index contours
    double dots_per_inch = 96;
};
std::string model_picture(const tin::TinModel& m, render::Format format, const PictureOptions& options);

// The decimals an elevation label needs for the interval (at most 3).
int label_decimals(double interval);

enum class Units { metric, imperial };
// A LandXML 1.2 document with the model as one TIN surface; `date` and `time` as
// "YYYY-MM-DD" and "HH:MM:SS".
std::string landxml_document(const tin::TinModel& m, Units units, const std::string& date,
                             const std::string& time);

std::string model_dxf(const tin::TinModel& m, const PictureOptions& options);

// A surface read from LandXML: its points and break lines, in the suite's coordinates
// (x east, y north).
struct SurfacePoint {
    double x = 0, y = 0, z = 0;
};
struct Surface {
    std::string name;
    bool cg_points = false;  // a point group, not a surface
    std::vector<SurfacePoint> points;
    std::vector<std::vector<SurfacePoint>> breaklines;
    std::vector<std::string> warnings;
};
// The TIN surface named `wanted` (or the first), or when the document has no surface, its
// CgPoints. A ToolError naming `file` for what cannot be read.
Surface read_landxml(const std::string& file, const std::string& wanted);

// The terrain command file of a surface: POINTS cards, a PATH for every break line (CLOSE
// when it returns to its start), BUILD_MODEL.
std::string command_file(const Surface& s, const std::string& source);

}  // namespace tinconv
