#include "terrain/shape_optimise.hpp"

#include <cmath>
#include <span>
#include <string>

#include "model/mesh_operations.hpp"
#include "model/model_files.hpp"
#include "model/triangle_buffer.hpp"
#include "suite/files.hpp"
#include "suite/layout_format.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "terrain/mesh_routines.hpp"
#include "terrain/point_sort.hpp"
#include "terrain/stages.hpp"
#include "terrain/terrain_state.hpp"

namespace terrain {

namespace {

OPTBLK flag_block;

constexpr const char* flag_file_name = "OPTSCR";

float plan_distance(const PointXYZ& a, const PointXYZ& b) { return DIST2(a[0], a[1], b[0], b[1]); }

PointXYZ coordinates(const model::PointRecord& p) { return {p.X, p.Y, p.Z}; }

void print_pass(int pass, int swaps) {
    const auto lines = suite::apply_layout(
        "(5X,'-----Triangle optimization pass ',I5,' Modified triangles = ',I5)",
        {static_cast<long long>(pass), static_cast<long long>(swaps)});
    if (lines) {
        for (const auto& line : *lines) suite::write_line(units().screen, line);
    }
}

}  // namespace

OPTBLK& optimisation_flags() { return flag_block; }
void reset_optimisation_flags() { flag_block = OPTBLK{}; }

void CREOPT() {
    OPTBLK& b = flag_block;
    if (suite::DAOPEN(b.handle, flag_file_name, flag_record_length, true)) {
        suite::ERROR(59, "CREOPT", flag_file_name, 0.0f, 0);
        suite::stop_abnormally();
    }
    b.flags.fill(0);
    const int NTRI = model::model_header().NTRI;
    b.records = static_cast<int16_t>((NTRI - 1) / flag_record_length + 1);
    for (int r = 1; r <= b.records; ++r) suite::write_direct(b.handle, r, b.flags);
    b.current = 1;
    b.changed = false;
}

void WRTOPT() {
    OPTBLK& b = flag_block;
    if (!b.changed) return;
    suite::write_direct(b.handle, b.current, b.flags);
    b.changed = false;
}

void REDOPT(int IB) {
    OPTBLK& b = flag_block;
    if (IB == b.current) return;
    WRTOPT();
    if (!suite::read_direct(b.handle, IB, b.flags)) b.flags.fill(0);
    b.current = static_cast<int16_t>(IB);
    b.changed = false;
}

uint8_t LISOPT(int T) {
    REDOPT((T - 1) / flag_record_length + 1);
    return flag_block.flags[static_cast<std::size_t>((T - 1) % flag_record_length)];
}

void SETOPT(int T, uint8_t V) {
    if (T < 1 || T > model::model_header().NTRI) return;
    REDOPT((T - 1) / flag_record_length + 1);
    uint8_t& flag = flag_block.flags[static_cast<std::size_t>((T - 1) % flag_record_length)];
    if (flag != V) {
        flag = V;
        flag_block.changed = true;
    }
}

bool NXTNOP(int& T) {
    const int NTRI = model::model_header().NTRI;
    for (int U = T + 1; U <= NTRI; ++U) {
        if (LISOPT(U) == 0) {
            T = U;
            return false;
        }
    }
    return true;
}

int LONGSD(const PointXYZ& P1, const PointXYZ& P2, const PointXYZ& P3) {
    const float D1 = plan_distance(P1, P2);
    const float D2 = plan_distance(P2, P3);
    const float D3 = plan_distance(P3, P1);
    int side = 1;
    float longest = D1;
    if (D2 > D1) {
        side = 2;
        longest = D2;
    }
    if (D3 > longest) side = 3;
    return side;
}

bool PDIST(const PointXYZ& P, const PointXYZ& L1, const PointXYZ& L2, float& DIST, PointXYZ& FOOT) {
    const float L = plan_distance(L1, L2);
    if (L < 0.001f) return false;
    const float A = plan_distance(P, L1);
    const float B = plan_distance(P, L2);
    // Position of the foot of the perpendicular along L1 to L2.
    const float T = (A * A + L * L - B * B) / (2.0f * L);
    const bool ONSEG = 0.0f <= T && T <= L;
    if (T > A) {
        DIST = 0.0f;
    } else {
        DIST = std::sqrt(std::fabs(T * T - A * A));
    }
    for (std::size_t k = 0; k < 3; ++k) FOOT[k] = L1[k] + (T / L) * (L2[k] - L1[k]);
    return ONSEG;
}

bool NOTOPT(const PointXYZ& PA, const PointXYZ& PB, const PointXYZ& PC, const PointXYZ& PD,
            bool SLIVER) {
    const float THINRT = tuning().THINRT;
    const float DAB = plan_distance(PA, PB);
    const float DCD = plan_distance(PC, PD);
    PointXYZ foot{};
    if (DCD + 0.001f < DAB) {
        if (!SLIVER && DCD > 0.001f) {
            float da = 0.0f;
            float db = 0.0f;
            PDIST(PA, PC, PD, da, foot);
            PDIST(PB, PC, PD, db, foot);
            if (da / DCD < THINRT || db / DCD < THINRT) return false;
        }
    } else {
        if (!SLIVER) return false;
        if (DAB < 0.001f) return false;
        float dc = 0.0f;
        float dd = 0.0f;
        PDIST(PC, PA, PB, dc, foot);
        PDIST(PD, PA, PB, dd, foot);
        // Only a sliver among the current two triangles justifies a longer diagonal.
        if (!(dc / DAB < THINRT || dd / DAB < THINRT)) return false;
    }
    // Convexity: PA and PB strictly on opposite sides of line PC-PD. In single precision the
    // test can pass a reflex quadrilateral, and the swap then folds the mesh; the exact build
    // swaps only a quadrilateral that is exactly strictly convex.
    if (build_mode().exact) {
        const auto point = [](const PointXYZ& p) { return model::PointRecord{p[0], p[1], p[2], 0, 0}; };
        return model::strictly_convex(point(PA), point(PB), point(PC), point(PD));
    }
    const float S1 = (PA[0] - PC[0]) * (PA[1] - PD[1]) - (PA[1] - PC[1]) * (PA[0] - PD[0]);
    const float S2 = (PC[0] - PB[0]) * (PD[1] - PB[1]) - (PC[1] - PB[1]) * (PD[0] - PB[0]);
    return S1 * S2 < 0.0f;
}

void TRIOPT() {
    CREOPT();
    int swaps = 32000;
    int previous_swaps = 32001;
    int pass = 0;
    bool SLIVER = true;

    while (swaps > 0) {
        // Once the swap count stops falling, only swaps that shorten the diagonal are made,
        // which guarantees that the passes end.
        if (pass > 5 && swaps >= previous_swaps) SLIVER = false;
        previous_swaps = swaps;
        swaps = 0;
        ++pass;
        int T = 0;
        while (!NXTNOP(T)) {
            bool OK = true;
            model::TriangleBuffer T1;
            T1(1) = static_cast<int16_t>(T);
            model::GTRIRC(T1);
            std::array<model::PointRecord, 3> vertex{};
            for (int k = 0; k < 3; ++k) model::GETPNT(T1(k + 2), vertex[static_cast<std::size_t>(k)]);
            const int L = LONGSD(coordinates(vertex[0]), coordinates(vertex[1]), coordinates(vertex[2]));

            if (T1(L + 4) != 0) {
                const int slotA = L + 1;
                const int slotB = (L % 3) + 2;
                const int PA = T1(slotA);
                const int PB = T1(slotB);
                const model::EdgeSlots s1 = model::SPNTS(PA, PB, T1);
                const int PC = T1(s1.IC);
                model::TriangleBuffer T2;
                T2(1) = T1(s1.J1);
                model::GTRIRC(T2);
                const model::EdgeSlots s2 = model::SPNTS(PA, PB, T2);
                const int PD = T2(s2.IC);
                model::PointRecord pointD;
                model::GETPNT(PD, pointD);
                const model::PointRecord& pointA = vertex[static_cast<std::size_t>(slotA - 2)];
                const model::PointRecord& pointB = vertex[static_cast<std::size_t>(slotB - 2)];
                const model::PointRecord& pointC = vertex[static_cast<std::size_t>(s1.IC - 2)];

                // Where single precision misjudges a needle-thin quadrilateral, PC and PD may
                // be joined already; the swap would then give that edge three triangles.
                if (NOTOPT(coordinates(pointA), coordinates(pointB), coordinates(pointC),
                           coordinates(pointD), SLIVER) &&
                    !model::joined_by_edge(PC, PD, T1)) {
                    OK = false;
                    ++swaps;
                    for (int k = 5; k <= 7; ++k) {
                        SETOPT(T1(k), 0);
                        SETOPT(T2(k), 0);
                    }
                    model::swap_diagonal(T1, T2, PA, PB);
                }
            }
            SETOPT(T, OK ? flag_optimal : 0);
        }
        print_pass(pass, swaps);
    }
    suite::FLCLOS(flag_block.handle, flag_file_name, true);
}

}  // namespace terrain
