#pragma once
// Test helpers for terrain models, usable from the tests of every area (header only):
//  - read_model / write_model read and write the HED, PNT and TRI files byte by byte, on their
//    own, so a test can check what a program wrote or hand a program a model made by hand;
//  - mesh_problems checks that a mesh is consistent: every neighbour relation symmetric and
//    across a shared edge, every PTRI a triangle holding the point, the outer-edge chain closed,
//    clockwise and made of exactly the edges with no neighbour;
//  - model_problems does both for a model on disk, adding that the header counts equal the
//    numbers of records in the files.
// An empty list of problems means the model is sound; describe() joins them for a test message.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

// Consistency of a mesh; every problem found, as text.
inline std::vector<std::string> mesh_problems(const Mesh& m) {
    std::vector<std::string> out;
    const int np = int(m.points.size());
    const int nt = int(m.triangles.size());
    const auto tri = [&](int t) -> const model::TriangleRecord& { return m.triangles[std::size_t(t - 1)]; };
    const auto vertices = [](const model::TriangleRecord& t) { return std::vector<int>{t.V1, t.V2, t.V3}; };
    const auto neighbours = [](const model::TriangleRecord& t) { return std::vector<int>{t.N1, t.N2, t.N3}; };
    const auto edge_key = [](int a, int b) { return a < b ? std::pair(a, b) : std::pair(b, a); };
    const auto has_vertex = [&](int t, int p) {
        for (int v : vertices(tri(t))) if (v == p) return true;
        return false;
    };

    // Every undirected edge, with the triangles that have it.
    std::map<std::pair<int, int>, std::vector<int>> edges;
    for (int t = 1; t <= nt; ++t) {
        const auto v = vertices(tri(t));
        const auto n = neighbours(tri(t));
        const std::string name = "triangle " + std::to_string(t);
        bool vertices_ok = true;
        for (int k = 0; k < 3; ++k) {
            if (v[k] < 1 || v[k] > np) {
                out.push_back(name + ": vertex " + std::to_string(v[k]) + " out of range");
                vertices_ok = false;
            }
            if (n[k] < 0 || n[k] > nt || n[k] == t) {
                out.push_back(name + ": neighbour " + std::to_string(n[k]) + " out of range");
            }
        }
        if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) {
            out.push_back(name + ": repeated vertex");
            vertices_ok = false;
        }
        if (!vertices_ok) continue;
        for (int k = 0; k < 3; ++k) edges[edge_key(v[k], v[(k + 1) % 3])].push_back(t);
    }

    // Neighbour k lies across edge (Vk, Vk+1) and names this triangle across the same edge.
    std::set<std::pair<int, int>> open_edges;
    for (int t = 1; t <= nt; ++t) {
        const auto v = vertices(tri(t));
        const auto n = neighbours(tri(t));
        const std::string name = "triangle " + std::to_string(t);
        for (int k = 0; k < 3; ++k) {
            const auto key = edge_key(v[k], v[(k + 1) % 3]);
            const auto found = edges.find(key);
            if (found == edges.end()) break;  // vertices reported above
            const auto& sharing = found->second;
            const std::string edge = " edge " + std::to_string(key.first) + "-" +
                                     std::to_string(key.second);
            if (sharing.size() > 2) {
                out.push_back(name + edge + ": shared by more than two triangles");
                continue;
            }
            const int other = sharing.size() == 2 ? (sharing[0] == t ? sharing[1] : sharing[0]) : 0;
            if (n[k] != other) {
                out.push_back(name + edge + ": neighbour " + std::to_string(n[k]) +
                              ", but the triangle sharing it is " + std::to_string(other));
                continue;
            }
            if (other == 0) {
                open_edges.insert(key);
                continue;
            }
            const auto ov = vertices(tri(other));
            const auto on = neighbours(tri(other));
            for (int j = 0; j < 3; ++j) {
                if (edge_key(ov[j], ov[(j + 1) % 3]) == key && on[j] != t) {
                    out.push_back(name + edge + ": neighbour " + std::to_string(other) +
                                  " does not name it back");
                }
            }
        }
    }

    for (int p = 1; p <= np; ++p) {
        const int t = m.points[std::size_t(p - 1)].PTRI;
        if (t < 1 || t > nt || !has_vertex(t, p)) {
            out.push_back("point " + std::to_string(p) + ": PTRI " + std::to_string(t) +
                          " is not a triangle holding it");
        }
    }

    // The outer edge: from BSTART along PNEXT back to BSTART, over exactly the open edges,
    // clockwise (negative signed area).
    std::set<std::pair<int, int>> walked;
    std::set<int> on_chain;
    double area2 = 0;
    if (m.bstart < 1 || m.bstart > np) {
        out.push_back("BSTART " + std::to_string(m.bstart) + " out of range");
    } else {
        int p = m.bstart;
        for (;;) {
            if (!on_chain.insert(p).second) {
                if (p != m.bstart) out.push_back("outer edge chain runs into itself at point " + std::to_string(p));
                break;
            }
            const int q = m.points[std::size_t(p - 1)].PNEXT;
            if (q < 1 || q > np) {
                out.push_back("outer edge chain broken at point " + std::to_string(p) +
                              " (PNEXT " + std::to_string(q) + ")");
                break;
            }
            const auto key = edge_key(p, q);
            if (!open_edges.count(key)) {
                out.push_back("outer edge chain step " + std::to_string(p) + "-" +
                              std::to_string(q) + " is not an edge without neighbour");
            }
            walked.insert(key);
            const auto& a = m.points[std::size_t(p - 1)];
            const auto& b = m.points[std::size_t(q - 1)];
            area2 += double(a.X) * b.Y - double(b.X) * a.Y;
            p = q;
        }
        if (area2 >= 0) out.push_back("outer edge chain is not clockwise");
    }
    for (const auto& e : open_edges) {
        if (!walked.count(e)) {
            out.push_back("edge " + std::to_string(e.first) + "-" + std::to_string(e.second) +
                          " has no neighbour but is not on the outer edge chain");
        }
    }
    for (int p = 1; p <= np; ++p) {
        if (!on_chain.count(p) && m.points[std::size_t(p - 1)].PNEXT != 0) {
            out.push_back("point " + std::to_string(p) + " is off the outer edge but has PNEXT " +
                          std::to_string(m.points[std::size_t(p - 1)].PNEXT));
        }
    }
    return out;
}

// Reads model `name` in `dir` and checks it: the header's counts equal the numbers of records
// (the highest record numbers written), and the mesh is consistent.
inline std::vector<std::string> model_problems(const std::filesystem::path& dir,
                                               const std::string& name) {
    ModelOnDisk m = read_model(dir, name);
    std::vector<std::string> out = m.problems;
    if (!out.empty() && m.mesh.points.empty()) return out;
    if (m.npnt != int(m.mesh.points.size())) {
        out.push_back("NPNT " + std::to_string(m.npnt) + " but the point file holds " +
                      std::to_string(m.mesh.points.size()) + " records");
    }
    if (m.ntri != int(m.mesh.triangles.size())) {
        out.push_back("NTRI " + std::to_string(m.ntri) + " but the triangle file holds " +
                      std::to_string(m.mesh.triangles.size()) + " records");
    }
    const auto mesh = mesh_problems(m.mesh);
    out.insert(out.end(), mesh.begin(), mesh.end());
    return out;
}

inline std::string describe(const std::vector<std::string>& problems) {
    std::string s;
    for (const auto& p : problems) s += p + "\n";
    return s;
}

}  // namespace model_check
