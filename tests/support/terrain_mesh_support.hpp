#pragma once
// In-process set-up for the mesh stages: a temporary directory with the model's header,
// triangle and work point files open on TERRAIN's file numbers, work points written in sweep
// order, and the mesh read back for model_check.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/boundary.hpp"
#include "model/model_files.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "support/model_check.hpp"
#include "support/test_support.hpp"
#include "terrain/input_records.hpp"
#include "terrain/terrain_state.hpp"

namespace terrain_mesh_support {

struct Planar {
    float x = 0, y = 0, z = 0;
};

class MeshRun {
public:
    testing_support::TempDir dir;
    testing_support::ChangeDir in_dir{dir.path()};
    std::string screen;

    MeshRun() {
        testing_support::reset_suite_for_test("", &screen);
        model::reset_model_state();
        model::reset_boundary();
        terrain::reset_terrain_state();
        terrain::reset_input_records();
        suite::OPNERR(10, "ERRMSG.$CT", 0, 6);
        suite::BFOPEN(14, "M.HED", 0, true);
        model::TMHEAD& head = model::model_header();
        head.PNTHDL = 13;
        head.TRIHDL = 12;
        suite::DAOPEN(13, "TMPPTF", model::work_record_length, true);
        suite::DAOPEN(12, "M.TRI", model::triangle_record_length, true);
        model::model_file_names().PNTNAM = pad("M.PNT");
        model::model_file_names().TRINAM = pad("M.TRI");
    }
    ~MeshRun() { suite::reset_files(); }

    static std::string pad(const std::string& s) { return s + std::string(40 - s.size(), ' '); }

    // Writes the centre as record 1 and the points, in model coordinates, as records 2..
    // in the sweep order of the sort: by polar angle, then by distance.
    void set_points(std::vector<Planar> points) {
        const auto angle = [](const Planar& p) {
            return static_cast<float>(std::fmod(std::atan2(double(p.y), double(p.x)) + 12.56637062,
                                                6.283185308));
        };
        const auto radsq = [](const Planar& p) { return p.x * p.x + p.y * p.y; };
        std::stable_sort(points.begin(), points.end(), [&](const Planar& a, const Planar& b) {
            const float aa = angle(a), ab = angle(b);
            return aa < ab || (aa == ab && radsq(a) < radsq(b));
        });
        model::WRTPNT(1, model::WorkPoint{0, 0, 0, 0, 0, true, 1, 0});
        int n = 1;
        for (const auto& p : points) {
            ++n;
            model::WRTPNT(n, model::WorkPoint{p.x, p.y, p.z, angle(p), radsq(p), true,
                                              static_cast<int16_t>(n), 0});
        }
        model::model_header().NPNT = static_cast<int16_t>(n);
    }

    model::WorkPoint work(int n) const { return model::REDPNT(n); }

    model::TriangleRecord triangle(int n) const {
        model::TriangleRecord t;
        model::GETTRI(n, t);
        return t;
    }

    // The mesh while the points are in the work point file.
    model_check::Mesh work_mesh() const {
        model_check::Mesh m;
        const auto& head = model::model_header();
        for (int n = 1; n <= head.NPNT; ++n) {
            const auto w = model::REDPNT(n);
            m.points.push_back({w.X, w.Y, w.Z, w.PTRI, w.PNEXT});
        }
        for (int t = 1; t <= head.NTRI; ++t) m.triangles.push_back(triangle(t));
        m.bstart = head.BSTART;
        return m;
    }

    // The mesh once the final point file is written.
    model_check::Mesh final_mesh() const {
        model_check::Mesh m;
        const auto& head = model::model_header();
        for (int n = 1; n <= head.NPNT; ++n) {
            model::PointRecord p;
            model::GETPNT(n, p);
            m.points.push_back(p);
        }
        for (int t = 1; t <= head.NTRI; ++t) m.triangles.push_back(triangle(t));
        m.bstart = head.BSTART;
        return m;
    }

    bool exists(const std::string& name) const {
        return std::filesystem::exists(dir.path() / name);
    }
};

// Runs a stage that must end the run; returns the termination text ("" when it did not stop,
// "(returned)" to tell the two apart).
template <typename Stage>
std::string stop_text(Stage stage) {
    try {
        stage();
    } catch (const suite::ProgramStop& stop) {
        return stop.text;
    }
    return "(returned)";
}

}  // namespace terrain_mesh_support
