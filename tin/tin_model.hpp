#pragma once
// A terrain model read whole into memory through the suite's model-file routines, checked so
// that every later computation can trust it: the counts agree with the files, every triangle
// names points the model has, every coordinate is a number.
#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/mesh_check.hpp"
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
    std::vector<std::string> files;                // header, point and triangle files, from the working directory

    // Absolute coordinates of point n (from 1): the centre plus the model coordinates.
    double x(int n) const { return header.X0 + static_cast<double>(points[n - 1].X); }
    double y(int n) const { return header.Y0 + static_cast<double>(points[n - 1].Y); }
    double z(int n) const { return header.Z0 + static_cast<double>(points[n - 1].Z); }
};

// A model's files as they stand: the header, the size of the point and triangle files, and the
// records the header's counts reach as far as the files hold them. Only the header has to be
// readable and the two files openable, so that a damaged or truncated copy can be examined.
struct ModelFiles {
    std::string name;         // the model's name (no directory, no .HED)
    std::string header_file;  // the header as the user named it: "dir/SITE.HED"
    model::TMHEAD header;
    model::TMFNAM names;
    std::uintmax_t point_bytes = 0, triangle_bytes = 0;  // sizes of the point and triangle files
    std::vector<model::PointRecord> points;        // points[n - 1] is point n
    std::vector<model::TriangleRecord> triangles;  // triangles[n - 1] is triangle n
    std::vector<std::string> files;                // header, point and triangle files, from the working directory

    // Whole records the point and triangle files hold.
    int point_records() const;
    int triangle_records() const;
};

// Reads the files of model MODEL, named as read_model takes it. A ModelError names the file when
// there is no header, the header cannot be read, or a file it names cannot be opened.
ModelFiles read_model_files(const std::string& model);

// The model as the integrity check takes it: the header's counts beside as many records as the
// files hold. Records past the header's count are counted, not read: they are no part of the
// model and the check does not look at them.
model::MeshModel mesh_model(const ModelFiles& files);

// Reads the model MODEL: a model's name as terrain asks for it ("SITE", found ignoring letter
// case, logical names of EVIRON honoured), or its header file ("SITE.HED"). A name with a
// directory is opened from that directory, where terrain made it, since the header names the
// point and triangle files as terrain saw them. A ModelError names the file and the fault.
TinModel read_model(const std::string& model);

// The model's name from what the user typed: "dir/SITE.HED" gives "SITE".
std::string model_name(const std::string& model);
// The model as the model routines open it, with its directory: "dir/SITE.HED" gives "dir/SITE".
std::string model_path(const std::string& model);

// The working directory for the time of a model's reading (the header names the point and
// triangle files as terrain saw them, from the model's directory), then back. An empty
// directory changes nothing.
class InDirectory {
public:
    explicit InDirectory(const std::filesystem::path& dir);
    ~InDirectory();
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace tin
