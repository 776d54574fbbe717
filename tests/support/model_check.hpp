#pragma once
// Test helpers for terrain models, usable from the tests of every area (header only):
//  - write_model writes a model made by hand through the model-file routines, and read_model
//    reads one back through the tools' model reader (tin/), records and header as they stand;
//  - make_mesh works out the neighbours and links of a mesh given by its points and triangles;
//  - mesh_problems runs the product's integrity check (model/mesh_check) on a mesh in memory;
//  - model_problems runs it on a model read from disk, header counts included.
// An empty list of problems means the model is sound; describe() joins them for a test message.
// The byte layouts themselves are pinned by the model-file tests.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/mesh_check.hpp"
#include "model/model_files.hpp"
#include "suite/files.hpp"
#include "suite/text.hpp"
#include "tin/tin_model.hpp"

namespace model_check {

struct Mesh {
    std::vector<model::PointRecord> points;        // points[n - 1] is point n
    std::vector<model::TriangleRecord> triangles;  // triangles[n - 1] is triangle n
    int bstart = 0;
};

struct ModelOnDisk {
    std::string pntnam, trinam;  // the 40-character names of header record 1
    double x0 = 0, y0 = 0, z0 = 0;
    int npnt = 0, ntri = 0, bstart = 0;
    float zmin = 0, zmax = 0;
    Mesh mesh;                          // the records the header's counts reach
    std::vector<std::string> problems;  // what could not be read
    tin::ModelFiles files;
};

// Reads model `name` in `dir` (<name>.HED, then the point and triangle files by the names stored
// in the header, relative names taken in `dir`).
inline ModelOnDisk read_model(const std::filesystem::path& dir, const std::string& name) {
    ModelOnDisk m;
    try {
        m.files = tin::read_model_files((dir / name).string());
    } catch (const tin::ModelError& e) {
        m.problems.push_back(e.what());
        return m;
    }
    const model::TMHEAD& h = m.files.header;
    m.pntnam = m.files.names.PNTNAM;
    m.trinam = m.files.names.TRINAM;
    m.x0 = h.X0;
    m.y0 = h.Y0;
    m.z0 = h.Z0;
    m.npnt = h.NPNT;
    m.ntri = h.NTRI;
    m.bstart = h.BSTART;
    m.zmin = h.ZMIN;
    m.zmax = h.ZMAX;
    m.mesh = Mesh{m.files.points, m.files.triangles, h.BSTART};
    return m;
}

// Writes a model by hand through the model-file routines: <name>.HED, <name>.PNT and <name>.TRI
// in `dir`, the header naming the point and triangle files as "<name>.PNT" and "<name>.TRI"
// (relative names, cut to the header's 40 characters). The files are written under other names
// and renamed into place, so that a model the test still has open is replaced as a copy over it
// would be. The model records in memory and the files open are left as they were.
inline void write_model(const std::filesystem::path& dir, const std::string& name, double x0,
                        double y0, double z0, const Mesh& mesh, float zmin = 0, float zmax = 0) {
    constexpr int point_unit = 91, triangle_unit = 92, header_unit = 93;
    const model::TMHEAD saved_header = model::model_header();
    const model::TMFNAM saved_names = model::model_file_names();
    model::TMHEAD& h = model::model_header();
    h = model::TMHEAD{};
    h.X0 = x0;
    h.Y0 = y0;
    h.Z0 = z0;
    h.PNTHDL = point_unit;
    h.TRIHDL = triangle_unit;
    model::model_file_names().PNTNAM = suite::pad(name + ".PNT", model::name_length);
    model::model_file_names().TRINAM = suite::pad(name + ".TRI", model::name_length);
    const auto writing = [&](const char* extension) { return dir / (".writing-" + name + extension); };
    const bool opened =
        !suite::DAOPEN(point_unit, writing(".PNT").string(), model::point_record_length, true) &&
        !suite::DAOPEN(triangle_unit, writing(".TRI").string(), model::triangle_record_length, true) &&
        !suite::BFOPEN(header_unit, writing(".HED").string(), 0, true);
    if (opened) {
        for (std::size_t i = 0; i < mesh.points.size(); ++i) model::PUTPNT(int(i + 1), mesh.points[i]);
        for (std::size_t i = 0; i < mesh.triangles.size(); ++i) model::PUTTRI(int(i + 1), mesh.triangles[i]);
        h.BSTART = int16_t(mesh.bstart);
        h.ZMIN = zmin;
        h.ZMAX = zmax;
        model::WRTMHF(header_unit);
    }
    for (int unit : {point_unit, triangle_unit, header_unit}) suite::FLCLOS(unit, "", false);
    h = saved_header;
    model::model_file_names() = saved_names;
    EXPECT_TRUE(opened) << "cannot write model " << name << " in " << dir;
    for (const char* extension : {".PNT", ".TRI", ".HED"}) {
        std::error_code ec;
        std::filesystem::rename(writing(extension), dir / (name + extension), ec);
        EXPECT_FALSE(ec) << name << extension << ": " << ec.message();
    }
}

// A mesh of the given points (point 1 first) and triangles (vertex numbers from 1, listed
// counter-clockwise here whichever way they were given): neighbours, PTRI, PNEXT and BSTART are
// worked out. Points no triangle uses keep PTRI 0.
struct XYZ {
    float x, y, z;
};
inline Mesh make_mesh(const std::vector<XYZ>& points, const std::vector<std::array<int, 3>>& triangles) {
    Mesh m;
    for (const XYZ& p : points) m.points.push_back({p.x, p.y, p.z, 0, 0});
    std::map<std::pair<int, int>, int> directed;  // edge a->b of a counter-clockwise triangle
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        auto v = triangles[i];
        const XYZ& a = points[std::size_t(v[0] - 1)];
        const XYZ& b = points[std::size_t(v[1] - 1)];
        const XYZ& c = points[std::size_t(v[2] - 1)];
        if ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x) < 0) {
            std::swap(v[1], v[2]);
        }
        m.triangles.push_back({int16_t(v[0]), int16_t(v[1]), int16_t(v[2]), 0, 0, 0});
        for (int k = 0; k < 3; ++k) directed[{v[std::size_t(k)], v[std::size_t((k + 1) % 3)]}] = int(i) + 1;
    }
    for (std::size_t i = 0; i < m.triangles.size(); ++i) {
        auto& t = m.triangles[i];
        const int v[3] = {t.V1, t.V2, t.V3};
        int16_t* n[3] = {&t.N1, &t.N2, &t.N3};
        for (int k = 0; k < 3; ++k) {
            const int a = v[k], b = v[(k + 1) % 3];
            const auto across = directed.find({b, a});
            if (across != directed.end()) {
                *n[k] = int16_t(across->second);
            } else {
                // Outer edge a->b has the interior on its left: clockwise the chain runs b->a.
                m.points[std::size_t(b - 1)].PNEXT = int16_t(a);
                m.bstart = b;
            }
            auto& p = m.points[std::size_t(a - 1)];
            if (p.PTRI == 0) p.PTRI = int16_t(i + 1);
        }
    }
    return m;
}

// The product's integrity check of a mesh whose header counts are its numbers of records;
// every fault, as "<rule>: <detail>".
inline std::vector<std::string> mesh_problems(const Mesh& m) {
    model::MeshModel model{int(m.points.size()), int(m.triangles.size()), m.bstart, m.points,
                           m.triangles};
    std::vector<std::string> out;
    for (const auto& fault : model::check_mesh(model)) out.push_back(model::describe(fault));
    return out;
}

// Reads model `name` in `dir` and checks it: the header's counts equal the numbers of records
// (the highest record numbers written), and the mesh is consistent.
inline std::vector<std::string> model_problems(const std::filesystem::path& dir,
                                               const std::string& name) {
    const ModelOnDisk m = read_model(dir, name);
    std::vector<std::string> out = m.problems;
    if (!out.empty()) return out;
    for (const auto& fault : model::check_mesh(tin::mesh_model(m.files))) out.push_back(model::describe(fault));
    return out;
}

inline std::string describe(const std::vector<std::string>& problems) {
    std::string s;
    for (const auto& p : problems) s += p + "\n";
    return s;
}

}  // namespace model_check
