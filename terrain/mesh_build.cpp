#include "terrain/mesh_build.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "model/boundary.hpp"
#include "model/model_files.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "terrain/mesh_routines.hpp"

namespace terrain {

namespace {

constexpr int rebuilt_message = 310;
constexpr int still_broken_message = 311;

// The reports of the build under way, said only once the model it makes is taken, so that a
// build thrown away for the exact one says nothing twice.
struct HeldReports {
    bool holding = false;
    std::vector<std::function<void()>> reports;
};
HeldReports held;

// Holds the reports for the length of MESHCK, whichever way it ends.
struct Holding {
    Holding() { held = HeldReports{true, {}}; }
    ~Holding() { held = HeldReports{}; }
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;
};

// What the mesh stages start from: the sorted work points and the boundary as the input left
// it (the boundary flagging shifts it to model coordinates in place).
struct SortedPoints {
    std::vector<model::WorkPoint> points;  // records 1..NPNT
    model::TMBND boundary;
};

SortedPoints take_snapshot() {
    SortedPoints s;
    const int NPNT = model::model_header().NPNT;
    s.points.reserve(static_cast<std::size_t>(std::max(NPNT, 0)));
    for (int n = 1; n <= NPNT; ++n) s.points.push_back(model::REDPNT(n));
    s.boundary = model::boundary();
    return s;
}

// Back to the sorted points: the point and triangle files written go (an old model of the name
// stays as it was) and the work point file is made again.
void restore(const SortedPoints& s) {
    model::TMHEAD& head = model::model_header();
    const model::TMFNAM& names = model::model_file_names();
    const TMUNIT& u = units();
    if (head.PNTHDL != u.work_points) suite::FLCLOS(head.PNTHDL, names.PNTNAM, true);
    head.PNTHDL = u.work_points;
    if (suite::DAOPEN(u.work_points, "TMPPTF", model::work_record_length, true)) {
        abandon_model(60, "MESHCK", "TMPPTF", 0);
    }
    for (std::size_t i = 0; i < s.points.size(); ++i) model::WRTPNT(static_cast<int>(i) + 1, s.points[i]);
    head.NPNT = static_cast<int16_t>(s.points.size());
    suite::FLCLOS(head.TRIHDL, names.TRINAM, true);
    if (suite::DAOPEN(head.TRIHDL, names.TRINAM, model::triangle_record_length, true)) {
        abandon_model(13, "MESHCK", names.TRINAM, 0);
    }
    suite::keep_only_when_closed(head.TRIHDL);
    head.NTRI = 0;
    head.BSTART = 0;
    model::boundary() = s.boundary;
}

}  // namespace

model::MeshModel mesh_in_files() {
    const model::TMHEAD& head = model::model_header();
    model::MeshModel m;
    m.NPNT = head.NPNT;
    m.NTRI = head.NTRI;
    m.BSTART = head.BSTART;
    const bool work = head.PNTHDL == units().work_points;
    m.points.reserve(static_cast<std::size_t>(std::max<int>(head.NPNT, 0)));
    m.triangles.reserve(static_cast<std::size_t>(std::max<int>(head.NTRI, 0)));
    for (int n = 1; n <= head.NPNT; ++n) {
        model::PointRecord p;
        if (work) {
            const model::WorkPoint w = model::REDPNT(n);
            p = model::PointRecord{w.X, w.Y, w.Z, w.PTRI, w.PNEXT};
        } else {
            model::GETPNT(n, p);
        }
        m.points.push_back(p);
    }
    // Records the counts do not cover (the work point file keeps some from the sort, and they
    // are never read) would be read by no one; in the finished files they are a fault.
    if (!work) m.points.resize(std::max<std::size_t>(m.points.size(), static_cast<std::size_t>(suite::direct_record_count(head.PNTHDL))));
    for (int t = 1; t <= head.NTRI; ++t) {
        model::TriangleRecord tr;
        model::GETTRI(t, tr);
        m.triangles.push_back(tr);
    }
    m.triangles.resize(std::max<std::size_t>(m.triangles.size(), static_cast<std::size_t>(suite::direct_record_count(head.TRIHDL))));
    return m;
}

std::string fault_text(const model::MeshFault& fault) {
    std::string text = model::rule_name(fault.rule);
    if (fault.triangle != 0) {
        text += " at triangle " + std::to_string(fault.triangle);
    } else if (fault.point != 0) {
        text += " at point " + std::to_string(fault.point);
    }
    return text;
}

void check_stage(const char* after) {
    const BuildMode& mode = build_mode();
    if (!mode.exact || !mode.check_every_stage) return;
    const auto faults = model::check_mesh(mesh_in_files());
    if (faults.empty()) return;
    abandon_model(still_broken_message, "MESHCK", fault_text(faults.front()) + " after " + after, 0);
}

void report_with_model(std::function<void()> report) {
    if (held.holding) held.reports.push_back(std::move(report));
    else report();
}

void MESHCK(const std::function<void()>& stages) {
    const Holding holding;
    const SortedPoints sorted = take_snapshot();
    build_mode().exact = false;
    stages();
    auto faults = model::check_mesh(mesh_in_files());
    if (!faults.empty()) {
        suite::ERROR(rebuilt_message, "MESHCK", fault_text(faults.front()), 0.0f, 0);
        held.reports.clear();
        restore(sorted);
        build_mode().exact = true;
        stages();
        faults = model::check_mesh(mesh_in_files());
        if (!faults.empty()) abandon_model(still_broken_message, "MESHCK", fault_text(faults.front()), 0);
    }
    const std::vector<std::function<void()>> reports = std::move(held.reports);
    held = HeldReports{};
    for (const auto& report : reports) report();
}

}  // namespace terrain
