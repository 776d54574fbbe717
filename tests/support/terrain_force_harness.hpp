#pragma once
// In-process set-up for the optimisation, forcing and contour stages: a temporary directory
// with a hand-made mesh in the final point file (file 20) and the triangle file (file 12),
// written through the model layer; neighbours, PTRI and the outer-edge links are worked out
// from counter-clockwise vertex triples.
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/model_files.hpp"
#include "model/triangle_buffer.hpp"
#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "support/model_check.hpp"
#include "support/test_support.hpp"
#include "terrain/break_lines.hpp"
#include "terrain/contour_fix.hpp"
#include "terrain/input_records.hpp"
#include "terrain/shape_optimise.hpp"
#include "terrain/terrain_state.hpp"

namespace terrain_force_harness {

struct XYZ {
    float x = 0, y = 0, z = 0;
};
using Triple = std::array<int, 3>;

struct ListEntry {
    int line = 0;
    int point = 0;
};

class ForceRun {
public:
    testing_support::TempDir dir;
    testing_support::ChangeDir in_dir{dir.path()};
    std::string screen;

    ForceRun() {
        testing_support::reset_suite_for_test("", &screen);
        model::reset_model_state();
        terrain::reset_terrain_state();
        terrain::reset_input_records();
        terrain::reset_path_state();
        terrain::reset_contour_state();
        terrain::reset_optimisation_flags();
        suite::OPNERR(10, suite::installation_file("ERRMSG.$CT"), 0, 6);
        model::TMHEAD& head = model::model_header();
        head.PNTHDL = 20;
        head.TRIHDL = 12;
        suite::DAOPEN(20, "M.PNT", model::point_record_length, true);
        suite::DAOPEN(12, "M.TRI", model::triangle_record_length, true);
    }
    ~ForceRun() { suite::reset_files(); }

    // Writes points 1.. and triangles 1.. (vertices counter-clockwise).
    void set_mesh(const std::vector<XYZ>& points, const std::vector<Triple>& triangles) {
        std::map<std::pair<int, int>, int> directed;  // edge a->b to its triangle
        for (std::size_t t = 0; t < triangles.size(); ++t) {
            const auto& v = triangles[t];
            for (int k = 0; k < 3; ++k) directed[{v[k], v[(k + 1) % 3]}] = int(t) + 1;
        }
        std::vector<int16_t> ptri(points.size() + 1, 0), pnext(points.size() + 1, 0);
        for (std::size_t t = 0; t < triangles.size(); ++t) {
            const auto& v = triangles[t];
            std::array<int16_t, 3> n{};
            for (int k = 0; k < 3; ++k) {
                const int a = v[k], b = v[(k + 1) % 3];
                const auto other = directed.find({b, a});
                n[k] = other == directed.end() ? 0 : int16_t(other->second);
                // Clockwise along the outer edge: interior on the right, so b comes before a.
                if (n[k] == 0) pnext[b] = int16_t(a);
                if (ptri[a] == 0) ptri[a] = int16_t(t + 1);
            }
            model::PUTTRI(int(t) + 1, {int16_t(v[0]), int16_t(v[1]), int16_t(v[2]), n[0], n[1], n[2]});
        }
        for (std::size_t p = 0; p < points.size(); ++p) {
            const auto& q = points[p];
            model::PUTPNT(int(p) + 1, {q.x, q.y, q.z, ptri[p + 1], pnext[p + 1]});
            if (model::model_header().BSTART == 0 && pnext[p + 1] != 0) {
                model::model_header().BSTART = int16_t(p + 1);
            }
        }
    }

    model::TriangleRecord triangle(int n) const {
        model::TriangleRecord t;
        model::GETTRI(n, t);
        return t;
    }
    model::PointRecord point(int n) const {
        model::PointRecord p;
        model::GETPNT(n, p);
        return p;
    }

    model_check::Mesh mesh() const {
        model_check::Mesh m;
        const auto& head = model::model_header();
        for (int n = 1; n <= head.NPNT; ++n) m.points.push_back(point(n));
        for (int t = 1; t <= head.NTRI; ++t) m.triangles.push_back(triangle(t));
        m.bstart = head.BSTART;
        return m;
    }
    std::string problems() const { return model_check::describe(model_check::mesh_problems(mesh())); }

    // Vertex sets of all triangles.
    std::set<std::set<int>> vertex_sets() const {
        std::set<std::set<int>> out;
        for (int t = 1; t <= model::model_header().NTRI; ++t) {
            const auto r = triangle(t);
            out.insert({r.V1, r.V2, r.V3});
        }
        return out;
    }
    bool has_edge(int a, int b) const {
        for (const auto& s : vertex_sets()) {
            if (s.count(a) && s.count(b)) return true;
        }
        return false;
    }

    // A correction file (line, point) records, open on `unit` and positioned at its end.
    static void write_list(int unit, const std::string& name, const std::vector<ListEntry>& entries) {
        suite::BFOPEN(unit, name, 4, true);
        for (const auto& e : entries) {
            suite::RecordWriter w;
            w.i16(int16_t(e.line)).i16(int16_t(e.point));
            suite::write_record(unit, w.bytes());
        }
    }
    static std::vector<ListEntry> read_list(int unit) {
        std::vector<ListEntry> out;
        suite::rewind_file(unit);
        std::vector<uint8_t> data;
        while (suite::read_record(unit, data)) {
            suite::RecordReader r(data);
            const int line = r.i16();
            const int point = r.i16();
            out.push_back({line, point});
        }
        return out;
    }

    void contours(const std::vector<ListEntry>& entries) {
        write_list(terrain::units().contour_correction, "CONLST", entries);
        terrain::units().contours_present = true;
    }
    void paths(const std::vector<ListEntry>& entries) {
        write_list(terrain::units().path_correction, "PTHLST", entries);
        terrain::units().paths_present = true;
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(dir.path() / name); }
};

// A triangle record as its six words V1 V2 V3 N1 N2 N3, for comparisons.
inline std::array<int, 6> words(const model::TriangleRecord& t) {
    return {t.V1, t.V2, t.V3, t.N1, t.N2, t.N3};
}

// A line of text as the screen shows it: the lines written, in order.
inline std::vector<std::string> lines_of(const std::string& screen) {
    return testing_support::split_lines(screen);
}

}  // namespace terrain_force_harness
