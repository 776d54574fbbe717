// The initial mesh: a radial sweep around the model centre over the sorted work points.
#include <cstdint>

#include "model/model_files.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "terrain/mesh_routines.hpp"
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

}  // namespace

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
    const int NPNT = head.NPNT;
    // A fan needs two points besides the centre, in two directions at least.
    if (NPNT < 3) abandon_model(220, "RSA", "", i16(NPNT < 1 ? 0 : NPNT - 1));
    const model::WorkPoint first = model::REDPNT(2);
    if (model::REDPNT(NPNT).ANGLE == first.ANGLE) abandon_model(221, "RSA", "", 0);

    set_links(1, model::REDPNT(1), 1, 0);
    // The outer edge closes from the last point back to point 2.
    set_links(2, first, 1, NPNT);
    float last_angle = first.ANGLE;
    int last_fan = 2;
    int previous_fan = 0;
    int last_out = 2;
    int NT = 1;
    SweepQueue queue;

    for (int K = 3; K <= NPNT; ++K) {
        const model::WorkPoint point = model::REDPNT(K);
        if (point.ANGLE == last_angle) {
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
        last_angle = point.ANGLE;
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
}

}  // namespace terrain
