#pragma once
// A terrain model read whole into memory through the suite's model-file routines, checked so
// that every later computation can trust it: the counts agree with the files, every triangle
// names points the model has, every coordinate is a number.
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/model_files.hpp"

namespace tin {

struct ModelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct TinModel {
    std::string name;                              // the model's name (no directory, no .HED)
    model::TMHEAD header;                          // centre, counts, ZMIN, ZMAX
    std::vector<model::PointRecord> points;        // points[n - 1] is point n
    std::vector<model::TriangleRecord> triangles;  // triangles[n - 1] is triangle n

    // Absolute coordinates of point n (from 1): the centre plus the model coordinates.
    double x(int n) const { return header.X0 + static_cast<double>(points[n - 1].X); }
    double y(int n) const { return header.Y0 + static_cast<double>(points[n - 1].Y); }
    double z(int n) const { return header.Z0 + static_cast<double>(points[n - 1].Z); }
};

// Reads the model MODEL: a model's name as terrain asks for it ("SITE", found ignoring letter
// case, logical names of EVIRON honoured), or its header file ("SITE.HED"). A name with a
// directory is opened from that directory, where terrain made it, since the header names the
// point and triangle files as terrain saw them. A ModelError names the file and the fault.
TinModel read_model(const std::string& model);

// The model's name from what the user typed: "dir/SITE.HED" gives "SITE".
std::string model_name(const std::string& model);

}  // namespace tin
