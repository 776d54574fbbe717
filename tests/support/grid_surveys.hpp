#pragma once
// Surveys made from the Jacksboro elevation grid (data/grids/jacksboro.asc), with real-world
// coordinates, for tests that need the layouts real surveys have: subsets of grid nodes, with
// or without a break line along a row of nodes and a boundary, the lattice turned, and a
// design-style corridor of three points per station. Every survey is made from a seed and is
// the same on every run (header only).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace grid_surveys {

// An ESRI ASCII grid with DX and DY (or CELLSIZE) header lines; row 0 is the northern one.
struct Grid {
    int ncols = 0, nrows = 0;
    double xll = 0, yll = 0, dx = 1, dy = 1;
    std::vector<double> z;

    double at(int col, int row) const { return z[std::size_t(row) * std::size_t(ncols) + std::size_t(col)]; }
    double x(int col) const { return xll + col * dx; }
    double y(int row) const { return yll + (nrows - 1 - row) * dy; }
};

inline Grid read_grid(const std::string& path) {
    Grid g;
    std::ifstream in(path);
    std::string key;
    for (int i = 0; i < 7 && in >> key; ++i) {
        double v = 0;
        in >> v;
        if (key == "ncols") g.ncols = int(v);
        if (key == "nrows") g.nrows = int(v);
        if (key == "xllcorner") g.xll = v;
        if (key == "yllcorner") g.yll = v;
        if (key == "dx" || key == "cellsize") g.dx = v;
        if (key == "dy" || key == "cellsize") g.dy = v;
    }
    double v = 0;
    while (in >> v) g.z.push_back(v);
    g.z.resize(std::size_t(g.ncols) * std::size_t(g.nrows), 0.0);
    return g;
}

struct Survey {
    int col0 = 100, row0 = 100;  // north-west node of the window
    int cols = 40, rows = 40;    // nodes across and down
    double keep = 0.5;           // share of the nodes kept
    uint32_t seed = 1;
    double scale = 1.0;          // cell size: the grid's (74.5 x 92.5 m) times this
    double turn = 0.0;           // degrees counter-clockwise, about the window's centre
    bool ridge = false;          // a PATH along every node of the middle row
    bool boundary = false;       // a boundary one and a half cells inside the window
};

struct Point {
    double x, y, z;
};

// Plan position of node (col, row) of the window (fractions allowed), scaled and turned about
// the window's centre.
inline Point plan(const Grid& g, const Survey& s, double col, double row) {
    const double mid_col = s.col0 + (s.cols - 1) * 0.5, mid_row = s.row0 + (s.rows - 1) * 0.5;
    const double cx = g.x(0) + mid_col * g.dx, cy = g.y(0) - mid_row * g.dy;
    const double u = (col - mid_col) * g.dx * s.scale, v = -(row - mid_row) * g.dy * s.scale;
    const double a = s.turn * 3.14159265358979323846 / 180.0;
    return Point{cx + u * std::cos(a) - v * std::sin(a), cy + u * std::sin(a) + v * std::cos(a), 0};
}

// The window's centre node (the one nearest it) and the directions of its rows and columns, as
// quadrant bearings in degrees east of north: rows run east (90) turned by the lattice's turn.
inline Point middle_node(const Grid& g, const Survey& s) { return plan(g, s, s.col0 + s.cols / 2, s.row0 + s.rows / 2); }
inline double row_bearing(const Survey& s) { return 90.0 - s.turn; }

inline Point node(const Grid& g, const Survey& s, int col, int row) {
    Point p = plan(g, s, col, row);
    p.z = g.at(col, row);
    return p;
}

inline std::string card(const char* keyword, const Point& p) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %.3f %.3f %.2f\n", keyword, p.x, p.y, p.z);
    return line;
}

inline std::string corner(const char* keyword, double x, double y) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %.3f %.3f\n", keyword, x, y);
    return line;
}

// The TERRAIN command file of the survey, ending with BUILD_MODEL.
inline std::string commands(const Grid& g, const Survey& s) {
    std::string out;
    const int ridge_row = s.row0 + s.rows / 2;
    if (s.ridge) {
        for (int col = s.col0; col < s.col0 + s.cols; ++col) {
            out += card(col == s.col0 ? "PATH" : "*", node(g, s, col, ridge_row));
        }
    }
    uint32_t seed = s.seed;
    bool first = true;
    for (int row = s.row0; row < s.row0 + s.rows; ++row) {
        for (int col = s.col0; col < s.col0 + s.cols; ++col) {
            seed = seed * 1664525u + 1013904223u;
            if ((seed >> 8) % 1000000u >= uint32_t(s.keep * 1000000.0)) continue;
            if (s.ridge && row == ridge_row) continue;
            out += card(first ? "POINTS" : "*", node(g, s, col, row));
            first = false;
        }
    }
    if (s.boundary) {
        const double in = 1.5;
        const double c0 = s.col0 + in, c1 = s.col0 + s.cols - 1 - in;
        const double r0 = s.row0 + in, r1 = s.row0 + s.rows - 1 - in;
        auto at = [&](double col, double row) { return plan(g, s, col, row); };
        const Point p[4] = {at(c0, r0), at(c1, r0), at(c1, r1), at(c0, r1)};
        out += corner("DEFINE_BOUNDARY", p[0].x, p[0].y);
        for (int k = 1; k < 4; ++k) out += corner("INVERSE", p[k].x, p[k].y);
        out += "CLOSE\n";
    }
    return out + "BUILD_MODEL\n";
}

// A design-style corridor: a straight centre line from (x0, y0) on a bearing of `bearing`
// degrees east of north, a point on it and one `half_width` to each side every `interval`
// metres, `stations` of them, the road rising `grade` per metre.
struct Corridor {
    double x0 = 742500.0, y0 = 4040000.0;
    double bearing = 30.0;
    double interval = 20.0;
    int stations = 30;
    double half_width = 10.0;
    double z0 = 400.0, grade = 0.02, crossfall = 0.02;
};

inline std::string corridor_commands(const Corridor& c) {
    std::string out;
    const double a = c.bearing * 3.14159265358979323846 / 180.0;
    const double ux = std::sin(a), uy = std::cos(a);  // along the road
    for (int i = 0; i < c.stations; ++i) {
        const double s = i * c.interval;
        for (int side = -1; side <= 1; ++side) {
            const double o = side * c.half_width;
            const Point p{c.x0 + s * ux + o * uy, c.y0 + s * uy - o * ux,
                          c.z0 + s * c.grade - std::fabs(o) * c.crossfall};
            out += card(i == 0 && side == -1 ? "POINTS" : "*", p);
        }
    }
    return out + "BUILD_MODEL\n";
}

}  // namespace grid_surveys
