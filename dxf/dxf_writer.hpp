#pragma once
// A drawing written as ASCII DXF release 12, the subset every CAD program reads: a HEADER with
// the version and the drawing's extents, TABLES with the line type CONTINUOUS, one layer per
// pen or kind of line and the text style STANDARD, and the ENTITIES LINE, POLYLINE, TEXT,
// POINT and 3DFACE. Entities are collected first, so the extents can head the file.
#include <string>
#include <vector>

namespace dxf {

struct Point3 {
    double x = 0, y = 0, z = 0;
};

class Drawing {
public:
    // A layer with an AutoCAD colour number (1 red, 2 yellow, 3 green, 4 cyan, 5 blue,
    // 6 magenta, 7 black or white, ...). A layer used without being added gets colour 7.
    void add_layer(const std::string& name, int colour);
    // A comment line (group 999) at the head of the file.
    void add_comment(const std::string& text);

    void line(const std::string& layer, Point3 a, Point3 b);
    // A 2D polyline at the points' elevation (the first point's z), or a 3D polyline.
    void polyline(const std::string& layer, const std::vector<Point3>& points, bool closed,
                  bool three_d = false);
    // Text from its start point on the baseline; `angle` in degrees counter-clockwise,
    // `width_factor` the glyphs' width relative to the standard.
    void text(const std::string& layer, Point3 at, double height, const std::string& text,
              double angle = 0, double width_factor = 1);
    void point(const std::string& layer, Point3 at);
    void face(const std::string& layer, Point3 a, Point3 b, Point3 c);

    std::string str() const;

private:
    void extend(const Point3& p);
    void use_layer(const std::string& name);
    struct Layer {
        std::string name;
        int colour;
    };
    std::vector<Layer> layers_;
    std::vector<std::string> comments_;
    std::string entities_;
    bool any_ = false;
    Point3 min_, max_;
};

// A layer name DXF accepts: letters, digits, '$', '-' and '_', upper case.
std::string layer_name(const std::string& wanted);

}  // namespace dxf
