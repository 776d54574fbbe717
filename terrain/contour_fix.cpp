#include "terrain/contour_fix.hpp"

#include <vector>

#include "model/mesh_operations.hpp"
#include "model/model_files.hpp"
#include "suite/files.hpp"
#include "suite/layout_format.hpp"
#include "suite/messages.hpp"
#include "terrain/break_lines.hpp"
#include "terrain/scratch_records.hpp"
#include "terrain/stages.hpp"
#include "terrain/terrain_state.hpp"

namespace terrain {

namespace {

CONQUE queue_record;
TRISTK stack_record;

int16_t i16(int v) { return static_cast<int16_t>(v); }

// Reads the next record of the contour correction file as the pending record; false at end of
// file (the pending record is then left as it was).
bool read_pending() {
    LinePoint record;
    if (!suite::SequentialFile<LinePoint>(units().contour_correction).read(record)) return false;
    queue_record.pending_line = record.line;
    queue_record.pending_point = record.point;
    return true;
}

int16_t& entry(int position) {
    return queue_record.points[static_cast<std::size_t>((position - 1) % queue_length)];
}

model::PointRecord point(int P) {
    model::PointRecord p;
    model::GETPNT(P, p);
    return p;
}

PointXYZ coordinates(int P) {
    const model::PointRecord p = point(P);
    return {p.X, p.Y, p.Z};
}

void print_result() {
    const auto lines = suite::apply_layout(
        "(5X,'-----Triangles reorganized',I5)",
        {static_cast<long long>(path_state().triangles_reorganised)});
    if (lines) {
        for (const auto& line : *lines) suite::write_line(units().screen, line);
    }
}

}  // namespace

CONQUE& contour_queue() { return queue_record; }
TRISTK& flat_stack() { return stack_record; }

void reset_contour_state() {
    queue_record = CONQUE{};
    stack_record = TRISTK{};
}

void CONFIX() {
    PATHCOM& c = path_state();
    c.triangles_reorganised = 0;
    if (!units().contours_present) return;
    CONQUE& q = queue_record;
    suite::rewind_file(units().contour_correction);
    q.eof = false;
    if (read_pending()) {
        model::TriangleBuffer TB;
        model::TriangleBuffer TB2;
        for (;;) {  // a new line
            int I1 = 1;
            int I2 = 2;
            int I3 = 3;
            if (STRTQU()) break;
            for (;;) {  // the next window
                CLRSTK();
                Window w = GET3PT(I1, I2, I3);
                if (w.END) break;
                if (!P3TRNG(w.PTS, TB)) {
                    I1 = I3 - 1;
                    I2 = I3;
                    I3 = I3 + 1;
                    continue;
                }
                // Grow the chain of flat triangles across their chords; w.PTS(2) is the apex.
                for (;;) {
                    const int NB = model::OPPSIT(w.PTS[1], TB);
                    if (NB <= 0) break;  // the chord is on the outer edge: leave the chain
                    PSHTRI(w.PTS[1], TB(1));
                    TB = model::TriangleBuffer{};
                    TB(1) = i16(NB);
                    model::GTRIRC(TB);
                    w = GET3PT(I1, I3, I3 + 1);
                    if (!w.END && LCHK3(w.PTS, TB)) {
                        I2 = I3;
                        I3 = I3 + 1;
                        continue;
                    }
                    w = GET3PT(I1 - 1, I1, I3);
                    if (!w.END && LCHK3(w.PTS, TB)) {
                        I2 = I1;
                        I1 = I1 - 1;
                        continue;
                    }
                    // TB is the first triangle beyond the chain: swap back along it, last
                    // entry first, up to the first quadrilateral that is not strictly convex.
                    for (;;) {
                        const Popped top = POPTRI();
                        if (top.EMPTY) break;
                        TB = model::TriangleBuffer{};
                        TB(1) = top.T;
                        model::GTRIRC(TB);
                        TB2 = model::TriangleBuffer{};
                        TB2(1) = model::OPPSIT(top.P, TB);
                        if (TB2(1) <= 0) break;
                        model::GTRIRC(TB2);
                        int K1 = 0;
                        int K2 = 0;
                        model::OPPNTS(top.P, TB, K1, K2);
                        if (K1 == 0 || !LMOD(TB, K1, K2, TB2)) break;
                        REORT(TB, K1, K2, TB2);
                    }
                    break;
                }
                I1 = I3;
                I2 = I3 + 1;
                I3 = I3 + 2;
            }
        }
    }
    print_result();
}

bool STRTQU() {
    CONQUE& q = queue_record;
    if (q.eof) return true;
    q.first = 1;
    q.last = 1;
    entry(1) = q.pending_point;
    q.line = q.pending_line;
    for (;;) {
        if (!read_pending()) {
            q.eof = true;
            return q.last < 3;
        }
        if (q.pending_line != q.line) return false;
        // With the queue full the record read ahead stays pending, not yet taken in.
        if (q.last >= queue_length) return false;
        ++q.last;
        entry(q.last) = q.pending_point;
    }
}

Window GET3PT(int I1, int I2, int I3) {
    CONQUE& q = queue_record;
    while (I3 > q.last && q.pending_line == q.line && !q.eof) {
        ++q.last;
        entry(q.last) = q.pending_point;
        ++q.first;
        if (!read_pending()) q.eof = true;
    }
    Window w;
    if (I3 > q.last || I1 < q.first) return w;
    w.PTS = {entry(I1), entry(I2), entry(I3)};
    w.END = false;
    return w;
}

bool P3TRNG(const Points3& PTS, model::TriangleBuffer& TB) {
    model::PointRecord apex;
    model::GETPNT(PTS[1], apex);
    model::TriangleBuffer S;
    S(1) = apex.PTRI;
    model::GTRIRC(S);
    bool found = false;
    model::walk_around(PTS[1], S, true, [&](const model::TriangleBuffer& T, model::RingSide) {
        found = LCHK3(PTS, T);
        if (found) TB = T;
        return found;
    });
    return found;
}

bool LCHK3(const Points3& PTS, const model::TriangleBuffer& TB) {
    // Three distinct points: a window that names one point twice holds no flat triangle.
    if (PTS[0] == PTS[1] || PTS[1] == PTS[2] || PTS[0] == PTS[2]) return false;
    int count = 0;
    for (int16_t p : PTS) {
        for (int slot = 2; slot <= 4; ++slot) {
            if (p == TB(slot)) ++count;
        }
    }
    return count == 3;
}

void CLRSTK() { stack_record.depth = 0; }

void PSHTRI(int P, int T) {
    TRISTK& s = stack_record;
    if (s.depth >= chain_length) {
        suite::ERROR(45, "PSHTRI", "", 0.0f, 0);
        return;
    }
    s.apex[static_cast<std::size_t>(s.depth)] = i16(P);
    s.triangle[static_cast<std::size_t>(s.depth)] = i16(T);
    ++s.depth;
}

Popped POPTRI() {
    TRISTK& s = stack_record;
    Popped top;
    if (s.depth <= 0) return top;
    --s.depth;
    top.P = s.apex[static_cast<std::size_t>(s.depth)];
    top.T = s.triangle[static_cast<std::size_t>(s.depth)];
    top.EMPTY = false;
    return top;
}

bool LMOD(const model::TriangleBuffer& TB, int K1, int K2, const model::TriangleBuffer& TB2) {
    const int PA = TB(K1);
    const int PB = TB(K2);
    const int A = TB(model::SPNTS(PA, PB, TB).IC);
    const int Q = TB2(model::SPNTS(PA, PB, TB2).IC);
    // As for the shape optimisation's swap: exactly strictly convex in the exact build.
    if (build_mode().exact) return model::strictly_convex(point(PA), point(PB), point(A), point(Q));
    return LCROS(coordinates(A), coordinates(Q), coordinates(PA), coordinates(PB));
}

void REORT(model::TriangleBuffer& TB, int K1, int K2, model::TriangleBuffer& TB2) {
    // The swap of the shape optimisation, with PC = A (TB's third vertex) and PD = Q (TB2's).
    model::swap_diagonal(TB, TB2, TB(K1), TB(K2));
    PATHCOM& c = path_state();
    c.triangles_reorganised = i16(c.triangles_reorganised + 1);
}

}  // namespace terrain
