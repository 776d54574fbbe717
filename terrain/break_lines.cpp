#include "terrain/break_lines.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <vector>

#include "model/mesh_operations.hpp"
#include "model/model_files.hpp"
#include "suite/files.hpp"
#include "suite/layout_format.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "terrain/input_records.hpp"
#include "terrain/mesh_build.hpp"
#include "terrain/mesh_routines.hpp"
#include "terrain/scratch_records.hpp"
#include "terrain/stages.hpp"
#include "terrain/terrain_state.hpp"

namespace terrain {

namespace {

PATHCOM path_record;

// Walk state of one segment besides the shared record: the points the segment has restarted
// from (a walk that comes back to one of them does not advance).
struct SegmentWalk {
    std::vector<int16_t> starts;
};
SegmentWalk walk;

// The points whose elevation a line took over (snapped onto it), counted once each and
// reported after the forcing.
std::vector<bool> snapped;
int snapped_count = 0;

constexpr const char* map_name = "SCRTC5";

int16_t i16(int v) { return static_cast<int16_t>(v); }

void load(PathPoint& slot) {
    model::PointRecord p{slot.X, slot.Y, slot.Z, slot.PTRI, slot.PNEXT};
    model::GETPNT(slot.number, p);
    slot.X = p.X;
    slot.Y = p.Y;
    slot.Z = p.Z;
    slot.PTRI = p.PTRI;
    slot.PNEXT = p.PNEXT;
}

void store(const PathPoint& slot) {
    model::PUTPNT(slot.number, model::PointRecord{slot.X, slot.Y, slot.Z, slot.PTRI, slot.PNEXT});
}

bool has_vertex(const model::TriangleBuffer& TB, int P) {
    return TB(2) == P || TB(3) == P || TB(4) == P;
}

// A file the stage needs cannot be created: the run ends, as when the line lists cannot be.
[[noreturn]] void end_run() { suite::STOP("", 1); }

// The point-number map: for each input sequence number, the work point that holds the point,
// or dropped_point. Kept in memory; its scratch file is still created, empty, and removed, so
// that a scratch location that cannot be written still ends the run with message 60.
std::vector<int16_t> number_map;

using ListRecord = LinePoint;

bool read_list(int unit, ListRecord& record) { return suite::SequentialFile<LinePoint>(unit).read(record); }

void write_list(int unit, const ListRecord& record) { suite::SequentialFile<LinePoint>(unit).write(record); }

// Translates one line list into its correction file; returns whether a record was written.
bool translate_list(int list_unit, int correction_unit, const char* correction_name,
                    int missing_message, int input_points) {
    auto map = [](int n) { return number_map[static_cast<std::size_t>(n)]; };
    suite::rewind_file(list_unit);
    if (suite::BFOPEN(correction_unit, correction_name, 4, true)) {
        suite::ERROR(60, "PTHWRT", correction_name, 0.0f, 0);
        end_run();
    }
    bool written = false;
    ListRecord record;
    while (read_list(list_unit, record)) {
        const int n = record.point;
        if (n < 1 || n > input_points || map(n) == dropped_point) {
            suite::ERROR(missing_message, "PTHWRT", "", 0.0f, record.point);
            continue;
        }
        write_list(correction_unit, {record.line, map(n)});
        written = true;
    }
    return written;
}

// Forces every segment of the lines in correction file H.
void force_lines(int H) {
    PATHCOM& c = path_record;
    suite::rewind_file(H);
    ListRecord first;
    if (!read_list(H, first)) return;
    c.line = first.line;
    c.PA.number = first.point;
    for (;;) {
        if (RDNXPT(H, c.line)) return;
        FNDPTH();
        c.PA.number = c.PB.number;
    }
}

// Splitting edge PC-PD at PF keeps the four triangles round PF turning the way the two they
// replace turned, exactly: (PA PC PF) and (PA PF PD) as (PA PC PD), (PE PC PF) and (PE PF PD)
// as (PE PC PD).
bool split_is_sound() {
    const PATHCOM& c = path_record;
    const auto turn = [](const PathPoint& a, const PathPoint& b, const PathPoint& d) {
        return model::orientation(a.X, a.Y, b.X, b.Y, d.X, d.Y);
    };
    for (const PathPoint* apex : {&c.PA, &c.PE}) {
        const int side = turn(*apex, c.PC, c.PD);
        if (side == 0 || turn(*apex, c.PC, c.PF) != side || turn(*apex, c.PF, c.PD) != side) return false;
    }
    return true;
}

// Before the search starts again from a new PA: false when the segment already started from
// that point, so that the walk would not advance.
bool may_restart() {
    const int16_t P = path_record.PA.number;
    if (std::find(walk.starts.begin(), walk.starts.end(), P) != walk.starts.end()) return false;
    walk.starts.push_back(P);
    return true;
}

}  // namespace

PATHCOM& path_state() { return path_record; }

void reset_path_state() {
    path_record = PATHCOM{};
    walk = SegmentWalk{};
    number_map.clear();
}

void PTHWRT() {
    TMUNIT& u = units();
    if (!u.contours_present && !u.paths_present) {
        suite::FLCLOS(u.contour_list, "SCRTC3", true);
        suite::FLCLOS(u.path_list, "SCRTC4", true);
        return;
    }
    if (suite::DAOPEN(u.number_map, map_name, NumberMapEntry::size, true)) {
        suite::ERROR(60, "PTHWRT", map_name, 0.0f, 0);
        end_run();
    }
    const int input_points = input_state().point_count;
    number_map.assign(static_cast<std::size_t>(input_points) + 1, dropped_point);
    const int NPNT = model::model_header().NPNT;
    for (int K = 1; K <= NPNT; ++K) {
        const int sequence = model::REDPNT(K).PTRI;
        if (sequence >= 1 && sequence <= input_points) number_map[static_cast<std::size_t>(sequence)] = i16(K);
    }

    // Each flag stays set only when its correction file received a record.
    if (u.contours_present) {
        u.contours_present = translate_list(u.contour_list, u.contour_correction, "CONLST", 77,
                                            input_points);
    }
    if (u.paths_present) {
        u.paths_present = translate_list(u.path_list, u.path_correction, "PTHLST", 76, input_points);
    }

    number_map.clear();
    suite::FLCLOS(u.number_map, map_name, true);
    suite::FLCLOS(u.contour_list, "SCRTC3", true);
    suite::FLCLOS(u.path_list, "SCRTC4", true);
}

void PTHFIX() {
    PATHCOM& c = path_record;
    c.triangles_added = 0;
    c.points_added = 0;
    snapped.clear();
    snapped_count = 0;
    if (units().contours_present) force_lines(units().contour_correction);
    if (units().paths_present) force_lines(units().path_correction);
    const auto lines = suite::apply_layout(
        "(5X,'-----Triangles added      ',I5,/,5X,'-----Points added         ',I5)",
        {static_cast<long long>(c.triangles_added), static_cast<long long>(c.points_added)});
    if (lines) {
        for (const auto& line : *lines) suite::write_line(units().screen, line);
    }
    if (snapped_count > 0) {
        const auto count = static_cast<int16_t>(std::min(snapped_count, 32767));
        report_with_model([count] { suite::ERROR(314, "PTHFIX", " ", 0.0f, count); });
    }
}

bool RDNXPT(int H, int16_t& CURID) {
    PATHCOM& c = path_record;
    ListRecord record;
    while (read_list(H, record)) {
        if (record.line != CURID) {
            c.PA.number = record.point;
            CURID = record.line;
            continue;
        }
        c.PB.number = record.point;
        return false;
    }
    return true;
}

void FNDPTH() {
    PATHCOM& c = path_record;
    walk.starts.assign(1, c.PA.number);
    for (;;) {
        BGSRCH();
        // NXSRCH: the triangles round PA, from the start triangle one way to the outer edge or
        // round to the start, then the other way, until one holds the segment or has the edge
        // it crosses. A walk that ends without either leaves the rest of the segment unforced.
        bool restart = false;
        const model::TriangleBuffer start = c.TB;
        model::walk_around(c.PA.number, start, true,
                           [&](const model::TriangleBuffer& TB, model::RingSide) {
                               c.TB = TB;
                               if (PTHCHK()) return true;
                               if (!FARCRS()) return false;
                               // PA moved onto a vertex, or onto a point of its own: search
                               // again around it.
                               restart = NEARPT() || !MAKPTH();
                               return true;
                           });
        if (!restart || !may_restart()) return;
    }
}

void BGSRCH() {
    PATHCOM& c = path_record;
    load(c.PA);
    load(c.PB);
    c.TB = model::TriangleBuffer{};
    c.TB(1) = c.PA.PTRI;
    model::GTRIRC(c.TB);
    c.start = c.TB(1);
}

bool PTHCHK() {
    const PATHCOM& c = path_record;
    return has_vertex(c.TB, c.PA.number) && has_vertex(c.TB, c.PB.number);
}

bool FARCRS() {
    PATHCOM& c = path_record;
    int K1 = 0;
    int K2 = 0;
    model::OPPNTS(c.PA.number, c.TB, K1, K2);
    if (K1 == 0) return false;
    c.PC.number = c.TB(K1);
    c.PD.number = c.TB(K2);
    load(c.PC);
    load(c.PD);
    return LCROS(c.PA.xyz(), c.PB.xyz(), c.PC.xyz(), c.PD.xyz());
}

bool NEARPT() {
    PATHCOM& c = path_record;
    const float SNAPDS = tuning().SNAPDS;
    for (PathPoint* vertex : {&c.PC, &c.PD}) {
        float DIST = 0.0f;
        PointXYZ FOOT{};
        const bool ONSEG = PDIST(vertex->xyz(), c.PA.xyz(), c.PB.xyz(), DIST, FOOT);
        if (ONSEG && DIST < SNAPDS) {
            vertex->Z = FOOT[2];
            store(*vertex);
            const auto n = static_cast<std::size_t>(std::max<int16_t>(vertex->number, 0));
            if (snapped.size() <= n) snapped.resize(n + 1, false);
            if (!snapped[n]) {
                snapped[n] = true;
                ++snapped_count;
            }
            c.PA = *vertex;
            return true;
        }
    }
    return false;
}

bool MAKPTH() {
    PATHCOM& c = path_record;
    for (;;) {
        const PointXYZ crossing = CROSS(c.PA.xyz(), c.PB.xyz(), c.PC.xyz(), c.PD.xyz());
        c.PF.X = crossing[0];
        c.PF.Y = crossing[1];
        c.PF.Z = crossing[2];
        const int beyond = model::OPPSIT(c.PA.number, c.TB);
        if (beyond <= 0) return true;  // PC-PD is an outer edge
        c.TB2 = model::TriangleBuffer{};
        c.TB2(1) = i16(beyond);
        model::GTRIRC(c.TB2);
        c.PE.number = c.TB2(model::SPNTS(c.PC.number, c.PD.number, c.TB2).IC);
        load(c.PE);
        // The crossing rounded to singles may land off the edge, on the wrong side of it or on
        // one of its ends: in the exact build such a split is not made, and the rest of the
        // segment is not forced, as when it runs through a vertex.
        if (build_mode().exact && !split_is_sound()) return true;
        SPLIT();
        if (c.PE.number == c.PB.number) return true;
        c.PA = c.PF;
        if (LCROS(c.PF.xyz(), c.PB.xyz(), c.PC.xyz(), c.PE.xyz())) {
            c.TB = c.TB2;
            c.PD = c.PE;
        } else if (LCROS(c.PF.xyz(), c.PB.xyz(), c.PD.xyz(), c.PE.xyz())) {
            c.TB = c.TB4;
            c.PC = c.PE;
        } else {
            return true;  // the segment runs exactly through PE
        }
        if (NEARPT()) return false;
    }
}

void SPLIT() {
    PATHCOM& c = path_record;
    const model::TMHEAD& head = model::model_header();
    const int PF = head.NPNT + 1;
    const int T3 = head.NTRI + 1;
    const int T4 = head.NTRI + 2;
    // Point and triangle numbers are 16-bit: stop before either would wrap.
    // The model files go with the run: no half-forced model is left behind.
    if (PF > model::highest_number || T4 > model::highest_number) abandon_model(230, "SPLIT", "", head.NTRI);
    c.PF.number = i16(PF);

    const model::EdgeSlots s = model::SPNTS(c.PA.number, c.PD.number, c.TB);
    const int outsideAD = c.TB(s.J1);
    const model::EdgeSlots s2 = model::SPNTS(c.PE.number, c.PD.number, c.TB2);
    const int outsideED = c.TB2(s2.J1);

    c.TB3.word = {i16(T3), c.PA.number, c.PD.number, i16(PF), i16(outsideAD), i16(T4), c.TB(1)};
    c.TB(s.IB) = i16(PF);
    c.TB(s.J1) = i16(T3);
    c.TB4.word = {i16(T4), c.PE.number, c.PD.number, i16(PF), i16(outsideED), i16(T3), c.TB2(1)};
    c.TB2(s2.IB) = i16(PF);
    c.TB2(s2.J1) = i16(T4);

    model::PTRIRC(c.TB);
    model::PTRIRC(c.TB2);
    model::PTRIRC(c.TB3);
    model::PTRIRC(c.TB4);
    model::relink(outsideAD, c.PA.number, c.PD.number, T3);
    model::relink(outsideED, c.PE.number, c.PD.number, T4);

    c.PF.PTRI = c.TB2(1);
    c.PF.PNEXT = 0;
    store(c.PF);
    c.PD.PTRI = i16(T3);
    store(c.PD);
    ++c.points_added;
    c.triangles_added = i16(c.triangles_added + 2);
}

bool LCROS(const PointXYZ& P1, const PointXYZ& P2, const PointXYZ& P3, const PointXYZ& P4) {
    const float x1 = P1[0], y1 = P1[1], x2 = P2[0], y2 = P2[1];
    const float x3 = P3[0], y3 = P3[1], x4 = P4[0], y4 = P4[1];
    const float DEN = (y1 - y2) * (x3 - x4) - (x1 - x2) * (y3 - y4);
    if (std::fabs(DEN) <= 0.001f) return false;
    const float S = -((x1 - x3) * (y3 - y4) + (y3 - y1) * (x3 - x4)) / DEN;
    const float U = -((y1 - y2) * (x1 - x3) - (x1 - x2) * (y1 - y3)) / DEN;
    return 0.0f < S && S < 1.0f && 0.0f < U && U < 1.0f;
}

PointXYZ CROSS(const PointXYZ& P1, const PointXYZ& P2, const PointXYZ& P3, const PointXYZ& P4) {
    const float x1 = P1[0], y1 = P1[1];
    const float x3 = P3[0], y3 = P3[1], x4 = P4[0], y4 = P4[1];
    const float DEN = (y1 - P2[1]) * (x3 - x4) - (x1 - P2[0]) * (y3 - y4);
    const float S = -((x1 - x3) * (y3 - y4) + (y3 - y1) * (x3 - x4)) / DEN;
    PointXYZ PX{};
    for (std::size_t k = 0; k < 3; ++k) PX[k] = P1[k] + S * (P2[k] - P1[k]);
    return PX;
}

}  // namespace terrain
