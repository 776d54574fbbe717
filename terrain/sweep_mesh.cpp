// The initial mesh: a radial sweep around the model centre over the sorted work points.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/exact_orientation.hpp"
#include "model/model_files.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "terrain/mesh_routines.hpp"
#include "terrain/scratch_records.hpp"
#include "terrain/stages.hpp"
#include "terrain/terrain_state.hpp"

namespace terrain {

namespace {

int16_t i16(int value) { return static_cast<int16_t>(value); }

void put_triangle(int N, int V1, int V2, int V3, int N1, int N2, int N3) {
    model::PUTTRI(N, model::TriangleRecord{i16(V1), i16(V2), i16(V3), i16(N1), i16(N2), i16(N3)});
}

void set_links(int N, model::WorkPoint point, int PTRI, int PNEXT) {
    point.PTRI = i16(PTRI);
    point.PNEXT = i16(PNEXT);
    model::WRTPNT(N, point);
}

// Which quarter of the turn from direction r point p lies in: 0 on r's own ray, 1 less than a
// half turn counter-clockwise, 2 on the opposite ray, 3 beyond the half turn. Exact.
int turn_class(const model::WorkPoint& r, const model::WorkPoint& p) {
    const int side = model::orientation(0.0f, 0.0f, r.X, r.Y, p.X, p.Y);
    if (side > 0) return 1;
    if (side < 0) return 3;
    // A sum of two products of singles: its sign is exact in double.
    return double(r.X) * p.X + double(r.Y) * p.Y > 0.0 ? 0 : 2;
}

// Distance along a common ray from the centre, as a key that orders exactly.
float along_ray(const model::WorkPoint& p) { return p.X != 0.0f ? std::fabs(p.X) : std::fabs(p.Y); }

// Gives the points of one correction file their new numbers; a point left out is reported
// with its input sequence number, as when it was not in the point file.
void renumber_line_file(int unit, const char* name, int missing_message, const std::vector<int>& renumbered,
                        const std::vector<model::WorkPoint>& old) {
    if (!suite::is_open(unit)) return;
    suite::rewind_file(unit);
    std::vector<LinePoint> records;
    {
        suite::SequentialFile<LinePoint> file(unit);
        LinePoint record;
        while (file.read(record)) records.push_back(record);
    }
    suite::FLCLOS(unit, name, true);
    if (suite::BFOPEN(unit, name, LinePoint::size, true)) abandon_model(60, "RSA", name, 0);
    suite::SequentialFile<LinePoint> file(unit);
    for (LinePoint record : records) {
        const auto old_number = static_cast<std::size_t>(record.point);
        const int now = old_number < renumbered.size() ? renumbered[old_number] : 0;
        if (now == 0) {
            suite::ERROR(missing_message, "RSA", "", 0.0f, old_number < old.size() ? old[old_number].PTRI : 0);
            continue;
        }
        record.point = i16(now);
        file.write(record);
    }
}

// The exact build's sweep order: the points as the sort left them, ordered again by their
// exact direction from the centre as their single-precision coordinates give it (starting from
// point 2's direction, where the sort starts too), then by distance, and a point at the very
// place of the one before it left out. Only directions that the rounded angles put out of order
// move, and points the rounded angles split off a ray they lie on exactly come together. The
// lines' points follow their new numbers.
void order_exactly() {
    model::TMHEAD& head = model::model_header();
    const int NPNT = head.NPNT;
    if (NPNT < 3) return;
    std::vector<model::WorkPoint> old(static_cast<std::size_t>(NPNT) + 1);
    for (int n = 1; n <= NPNT; ++n) old[static_cast<std::size_t>(n)] = model::REDPNT(n);
    const model::WorkPoint reference = old[2];
    std::vector<int> order;
    std::vector<int> quarter(static_cast<std::size_t>(NPNT) + 1, 0);
    for (int n = 2; n <= NPNT; ++n) {
        order.push_back(n);
        quarter[static_cast<std::size_t>(n)] = turn_class(reference, old[static_cast<std::size_t>(n)]);
    }
    const auto before = [&](int a, int b) {
        const int cp = quarter[static_cast<std::size_t>(a)];
        const int cq = quarter[static_cast<std::size_t>(b)];
        if (cp != cq) return cp < cq;
        const model::WorkPoint& p = old[static_cast<std::size_t>(a)];
        const model::WorkPoint& q = old[static_cast<std::size_t>(b)];
        const int side = model::orientation(0.0f, 0.0f, p.X, p.Y, q.X, q.Y);
        if (side != 0) return side > 0;
        return along_ray(p) < along_ray(q);
    };
    // The rounded angles leave few points out of order, and those near their places: a
    // stable insertion sort puts them there in little more than one comparison a point, and
    // a full stable sort takes over (from the same order) if they are many.
    std::vector<int> sorted = order;
    long moves = 0;
    const long budget = 16L * static_cast<long>(order.size());
    for (std::size_t i = 1; i < sorted.size() && moves <= budget; ++i) {
        const int n = sorted[i];
        std::size_t j = i;
        for (; j > 0 && before(n, sorted[j - 1]) && moves <= budget; --j, ++moves) sorted[j] = sorted[j - 1];
        sorted[j] = n;
    }
    if (moves <= budget) {
        order = std::move(sorted);
    } else {
        std::stable_sort(order.begin(), order.end(), before);
    }
    std::vector<int> renumbered(static_cast<std::size_t>(NPNT) + 1, 0);
    renumbered[1] = 1;
    bool moved = false;
    int K = 1;
    const model::WorkPoint* kept = &old[1];
    for (const int n : order) {
        const model::WorkPoint& p = old[static_cast<std::size_t>(n)];
        if (p.X == kept->X && p.Y == kept->Y) {
            moved = true;
            continue;
        }
        ++K;
        renumbered[static_cast<std::size_t>(n)] = K;
        if (K != n) moved = true;
        model::WRTPNT(K, p);
        kept = &p;
    }
    if (!moved) return;
    head.NPNT = i16(K);
    const TMUNIT& u = units();
    renumber_line_file(u.contour_correction, "CONLST", 77, renumbered, old);
    renumber_line_file(u.path_correction, "PTHLST", 76, renumbered, old);
}

}  // namespace

bool on_one_ray(const model::WorkPoint& a, const model::WorkPoint& b) {
    if (!build_mode().exact) return a.ANGLE == b.ANGLE;
    return turn_class(a, b) == 0;
}

[[noreturn]] void abandon_model(int message, const char* routine, std::string_view text,
                                int16_t value) {
    // The files go first: a severe message ends the run at once.
    const model::TMHEAD& head = model::model_header();
    suite::FLCLOS(units().header, "", true);
    suite::FLCLOS(head.TRIHDL, "", true);
    suite::FLCLOS(head.PNTHDL, "", true);
    suite::ERROR(message, routine, text, 0.0f, value);
    suite::stop_abnormally();
}

int next_triangle_number(int count, const char* routine) {
    if (count >= model::highest_number) abandon_model(281, routine, "", 0);
    return count + 1;
}

void QUEDMP(SweepQueue& queue, int& NT, int& LASTOUT, int K, int& PFAN) {
    const int NQ = static_cast<int>(queue.points.size());
    for (int I = 1; I <= NQ; ++I) {
        const int point = queue.points[static_cast<std::size_t>(I - 1)];
        const int PREV = NT;
        NT = next_triangle_number(NT, "QUEDMP");
        const int NEXT = I == NQ ? 0 : NT + 1;
        // The ray segment PFAN-point lies on the outer edge; after the last queued point so
        // does the edge from it to K.
        put_triangle(NT, K, PFAN, point, PREV, 0, NEXT);
        set_links(point, model::REDPNT(point), NT, LASTOUT);
        LASTOUT = point;
        PFAN = point;
    }
    queue.points.clear();
}

void RSA() {
    model::TMHEAD& head = model::model_header();
    if (build_mode().exact) order_exactly();
    const int NPNT = head.NPNT;
    // A fan needs two points besides the centre, in two directions at least.
    if (NPNT < 3) abandon_model(220, "RSA", "", i16(NPNT < 1 ? 0 : NPNT - 1));
    const model::WorkPoint first = model::REDPNT(2);
    if (on_one_ray(model::REDPNT(NPNT), first)) abandon_model(221, "RSA", "", 0);

    set_links(1, model::REDPNT(1), 1, 0);
    // The outer edge closes from the last point back to point 2.
    set_links(2, first, 1, NPNT);
    model::WorkPoint last_direction = first;
    int last_fan = 2;
    int previous_fan = 0;
    int last_out = 2;
    int NT = 1;
    SweepQueue queue;

    for (int K = 3; K <= NPNT; ++K) {
        const model::WorkPoint point = model::REDPNT(K);
        if (on_one_ray(point, last_direction)) {
            // Same ray as the last fan point, farther out.
            queue.points.push_back(K);
            continue;
        }
        const int fan = NT;
        int PF = last_fan;
        if (queue.points.empty()) {
            put_triangle(NT, 1, PF, K, previous_fan, 0, NT + 1);
        } else {
            const int NQ = static_cast<int>(queue.points.size());
            put_triangle(NT, 1, PF, K, previous_fan, NT + 1, NT + NQ + 1);
            QUEDMP(queue, NT, last_out, K, PF);
        }
        previous_fan = fan;
        set_links(K, point, NT, last_out);
        last_fan = K;
        last_out = K;
        last_direction = point;
        NT = next_triangle_number(NT, "RSA");
    }

    const int closing = NT;
    int PF = last_fan;
    if (queue.points.empty()) {
        put_triangle(NT, 1, PF, 2, previous_fan, 0, 1);
    } else {
        put_triangle(NT, 1, PF, 2, previous_fan, NT + 1, 1);
        QUEDMP(queue, NT, last_out, 2, PF);
    }
    model::TriangleRecord one;
    model::GETTRI(1, one);
    one.N1 = i16(closing);
    model::PUTTRI(1, one);

    head.NTRI = i16(NT);
    head.BSTART = i16(last_out);
    // The exact fan is sound unless the points fail to surround the centre: say so here, before
    // the mesh is checked.
    if (build_mode().exact) FANCHK();
}

}  // namespace terrain
