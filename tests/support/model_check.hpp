#pragma once
// Test helpers for terrain models, usable from the tests of every area (header only):
//  - read_model / write_model read and write the HED, PNT and TRI files byte by byte, on their
//    own, so a test can check what a program wrote or hand a program a model made by hand;
//  - mesh_problems runs the product's integrity check (model/mesh_check) on a mesh in memory;
//  - model_problems runs it on a model read from disk, header counts included.
// An empty list of problems means the model is sound; describe() joins them for a test message.
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/mesh_check.hpp"
#include "model/model_files.hpp"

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
    std::vector<uint32_t> lengths;  // the four length fields of the header, in file order
    std::size_t header_size = 0;
    Mesh mesh;
    std::vector<std::string> problems;  // what could not be read
};

namespace detail {

inline std::vector<uint8_t> bytes_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

template <typename T>
T take(const std::vector<uint8_t>& b, std::size_t at) {
    T v{};
    if (at + sizeof(T) <= b.size()) std::memcpy(&v, b.data() + at, sizeof(T));  // little-endian host
    return v;
}

template <typename T>
void put(std::vector<uint8_t>& b, T v) {
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    b.insert(b.end(), raw, raw + sizeof(T));
}

inline void put_text(std::vector<uint8_t>& b, const std::string& s, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) b.push_back(i < s.size() ? uint8_t(s[i]) : uint8_t(' '));
}

inline std::string trimmed(const std::string& s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

inline std::filesystem::path resolve(const std::filesystem::path& dir, const std::string& name) {
    const std::filesystem::path p(trimmed(name));
    return p.is_absolute() ? p : dir / p;
}

inline void write(const std::filesystem::path& path, const std::vector<uint8_t>& b) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

}  // namespace detail

// Reads model `name` (<name>.HED, then the point and triangle files by the names stored in the
// header, relative names taken in `dir`).
inline ModelOnDisk read_model(const std::filesystem::path& dir, const std::string& name) {
    using detail::take;
    ModelOnDisk m;
    const auto hed = detail::bytes_of(dir / (name + ".HED"));
    m.header_size = hed.size();
    std::size_t at = 0;
    std::vector<std::vector<uint8_t>> records;
    while (at + 4 <= hed.size() && records.size() < 2) {
        const uint32_t l = take<uint32_t>(hed, at);
        if (l < 8 || at + l > hed.size()) break;
        m.lengths.push_back(l);
        m.lengths.push_back(take<uint32_t>(hed, at + l - 4));
        records.emplace_back(hed.begin() + long(at + 4), hed.begin() + long(at + l - 4));
        at += l;
    }
    if (records.size() < 2 || records[0].size() != 80 || records[1].size() != 38) {
        m.problems.push_back("header " + name + ".HED is not two records of 80 and 38 bytes");
        return m;
    }
    m.pntnam.assign(records[0].begin(), records[0].begin() + 40);
    m.trinam.assign(records[0].begin() + 40, records[0].end());
    const auto& r = records[1];
    m.x0 = take<double>(r, 0);
    m.y0 = take<double>(r, 8);
    m.z0 = take<double>(r, 16);
    m.npnt = take<int16_t>(r, 24);
    m.ntri = take<int16_t>(r, 26);
    m.bstart = take<int16_t>(r, 28);
    m.zmin = take<float>(r, 30);
    m.zmax = take<float>(r, 34);
    m.mesh.bstart = m.bstart;

    const auto pnt = detail::bytes_of(detail::resolve(dir, m.pntnam));
    const auto tri = detail::bytes_of(detail::resolve(dir, m.trinam));
    if (pnt.size() % 16 != 0) m.problems.push_back("point file size is not a multiple of 16");
    if (tri.size() % 12 != 0) m.problems.push_back("triangle file size is not a multiple of 12");
    for (std::size_t p = 0; p + 16 <= pnt.size(); p += 16) {
        m.mesh.points.push_back({take<float>(pnt, p), take<float>(pnt, p + 4),
                                 take<float>(pnt, p + 8), take<int16_t>(pnt, p + 12),
                                 take<int16_t>(pnt, p + 14)});
    }
    for (std::size_t t = 0; t + 12 <= tri.size(); t += 12) {
        m.mesh.triangles.push_back({take<int16_t>(tri, t), take<int16_t>(tri, t + 2),
                                    take<int16_t>(tri, t + 4), take<int16_t>(tri, t + 6),
                                    take<int16_t>(tri, t + 8), take<int16_t>(tri, t + 10)});
    }
    return m;
}

// Writes a model by hand: <name>.HED, <name>.PNT and <name>.TRI in `dir`, the header naming
// the point and triangle files as "<name>.PNT" and "<name>.TRI" (relative names, cut to the
// header's 40 characters).
inline void write_model(const std::filesystem::path& dir, const std::string& name, double x0,
                        double y0, double z0, const Mesh& mesh, float zmin = 0, float zmax = 0) {
    using detail::put;
    std::vector<uint8_t> names, counts, hed;
    detail::put_text(names, name + ".PNT", 40);
    detail::put_text(names, name + ".TRI", 40);
    put(counts, x0);
    put(counts, y0);
    put(counts, z0);
    put(counts, int16_t(mesh.points.size()));
    put(counts, int16_t(mesh.triangles.size()));
    put(counts, int16_t(mesh.bstart));
    put(counts, zmin);
    put(counts, zmax);
    for (const auto* rec : {&names, &counts}) {
        const uint32_t l = uint32_t(rec->size() + 8);
        put(hed, l);
        hed.insert(hed.end(), rec->begin(), rec->end());
        put(hed, l);
    }
    std::vector<uint8_t> pnt, tri;
    for (const auto& p : mesh.points) {
        put(pnt, p.X);
        put(pnt, p.Y);
        put(pnt, p.Z);
        put(pnt, p.PTRI);
        put(pnt, p.PNEXT);
    }
    for (const auto& t : mesh.triangles) {
        for (int16_t v : {t.V1, t.V2, t.V3, t.N1, t.N2, t.N3}) put(tri, v);
    }
    detail::write(dir / (name + ".HED"), hed);
    detail::write(dir / (name + ".PNT"), pnt);
    detail::write(dir / (name + ".TRI"), tri);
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
    ModelOnDisk m = read_model(dir, name);
    std::vector<std::string> out = m.problems;
    if (!out.empty() && m.mesh.points.empty()) return out;
    model::MeshModel model{m.npnt, m.ntri, m.bstart, m.mesh.points, m.mesh.triangles};
    for (const auto& fault : model::check_mesh(model)) out.push_back(model::describe(fault));
    return out;
}

inline std::string describe(const std::vector<std::string>& problems) {
    std::string s;
    for (const auto& p : problems) s += p + "\n";
    return s;
}

}  // namespace model_check
