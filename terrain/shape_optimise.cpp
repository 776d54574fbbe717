#include "terrain/shape_optimise.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>

#include "model/held_mesh.hpp"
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
float plan_distance(const model::PointRecord& a, const model::PointRecord& b) { return DIST2(a.X, a.Y, b.X, b.Y); }

// Side 1, 2 or 3 of a triangle whose sides are D1 (P1-P2), D2 (P2-P3) and D3 (P3-P1) long: the
// longest, the earlier on ties.
int longest_side(float D1, float D2, float D3) {
    int side = 1;
    float longest = D1;
    if (D2 > D1) {
        side = 2;
        longest = D2;
    }
    if (D3 > longest) side = 3;
    return side;
}

struct Plan {
    float x, y;
};
Plan plan(const model::PointRecord& p) { return Plan{p.X, p.Y}; }
float plan_distance(Plan a, Plan b) { return DIST2(a.x, a.y, b.x, b.y); }

// The quadrilateral PA PC PB PD with diagonal PA-PB.
struct Quadrilateral {
    Plan A, B, C, D;
};

// The settings the swap rule reads: the thin-triangle ratio and whether the build is exact.
struct RuleSettings {
    float THINRT;
    bool exact;
};
RuleSettings rule_settings() { return RuleSettings{tuning().THINRT, build_mode().exact}; }

// Whether diagonal PA-PB, DAB long, is to be swapped for PC-PD (NOTOPT).
[[gnu::always_inline]] inline bool swap_rule(const Quadrilateral& q, float DAB, bool SLIVER, RuleSettings settings) {
    const float THINRT = settings.THINRT;
    const float DCD = plan_distance(q.C, q.D);
    if (DCD + 0.001f < DAB) {
        if (!SLIVER && DCD > 0.001f) {
            // PA's and PB's distances from the line PC-PD.
            const float da = line_distance(plan_distance(q.A, q.C), plan_distance(q.A, q.D), DCD);
            const float db = line_distance(plan_distance(q.B, q.C), plan_distance(q.B, q.D), DCD);
            if (da / DCD < THINRT || db / DCD < THINRT) return false;
        }
    } else {
        if (!SLIVER) return false;
        if (DAB < 0.001f) return false;
        const float dc = line_distance(plan_distance(q.C, q.A), plan_distance(q.C, q.B), DAB);
        const float dd = line_distance(plan_distance(q.D, q.A), plan_distance(q.D, q.B), DAB);
        // Only a sliver among the current two triangles justifies a longer diagonal.
        if (!(dc / DAB < THINRT || dd / DAB < THINRT)) return false;
    }
    // Convexity: PA and PB strictly on opposite sides of line PC-PD. In single precision the
    // test can pass a reflex quadrilateral, and the swap then folds the mesh; the exact build
    // swaps only a quadrilateral that is exactly strictly convex.
    if (settings.exact) {
        const auto point = [](Plan p) { return model::PointRecord{p.x, p.y, 0, 0, 0}; };
        return model::strictly_convex(point(q.A), point(q.B), point(q.C), point(q.D));
    }
    const float S1 = (q.A.x - q.C.x) * (q.A.y - q.D.y) - (q.A.y - q.C.y) * (q.A.x - q.D.x);
    const float S2 = (q.C.x - q.B.x) * (q.D.y - q.B.y) - (q.C.y - q.B.y) * (q.D.x - q.B.x);
    return S1 * S2 < 0.0f;
}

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
    b.flags.assign(static_cast<std::size_t>(std::max<int>(model::model_header().NTRI, 0)), 0);
}

uint8_t LISOPT(int T) {
    const std::vector<uint8_t>& flags = flag_block.flags;
    if (T < 1 || static_cast<std::size_t>(T) > flags.size()) return 0;
    return flags[static_cast<std::size_t>(T - 1)];
}

void SETOPT(int T, uint8_t V) {
    std::vector<uint8_t>& flags = flag_block.flags;
    if (T < 1 || static_cast<std::size_t>(T) > flags.size()) return;
    flags[static_cast<std::size_t>(T - 1)] = V;
}

bool NXTNOP(int& T) {
    const std::vector<uint8_t>& flags = flag_block.flags;
    if (T < 0 || static_cast<std::size_t>(T) >= flags.size()) return true;
    const auto* from = flags.data() + T;
    // Most often the very next triangle is to be examined.
    if (*from == 0) {
        ++T;
        return false;
    }
    const void* zero = std::memchr(from, 0, flags.size() - static_cast<std::size_t>(T));
    if (!zero) return true;
    T = static_cast<int>(static_cast<const uint8_t*>(zero) - flags.data()) + 1;
    return false;
}

int LONGSD(const PointXYZ& P1, const PointXYZ& P2, const PointXYZ& P3) {
    return longest_side(plan_distance(P1, P2), plan_distance(P2, P3), plan_distance(P3, P1));
}

bool NOTOPT(const PointXYZ& PA, const PointXYZ& PB, const PointXYZ& PC, const PointXYZ& PD,
            bool SLIVER) {
    const auto plan = [](const PointXYZ& p) { return Plan{p[0], p[1]}; };
    return swap_rule(Quadrilateral{plan(PA), plan(PB), plan(PC), plan(PD)}, plan_distance(PA, PB), SLIVER,
                     rule_settings());
}

void TRIOPT() {
    CREOPT();
    // The stage only swaps diagonals: it works on its own copy of the mesh and writes it back
    // when it is done.
    model::HeldMesh mesh;
    const RuleSettings settings = rule_settings();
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
            mesh.read(T1);
            // A point the mesh does not hold reads as zeros, as GETPNT leaves a new record.
            const std::array<const model::PointRecord*, 3> vertex{&mesh.point(T1(2)), &mesh.point(T1(3)),
                                                                   &mesh.point(T1(4))};
            const std::array<float, 3> side{plan_distance(*vertex[0], *vertex[1]), plan_distance(*vertex[1], *vertex[2]),
                                            plan_distance(*vertex[2], *vertex[0])};
            const int L = longest_side(side[0], side[1], side[2]);

            if (T1(L + 4) != 0) {
                const int slotA = L + 1;
                const int slotB = (L % 3) + 2;
                const int PA = T1(slotA);
                const int PB = T1(slotB);
                const model::EdgeSlots s1 = model::SPNTS(PA, PB, T1);
                const int PC = T1(s1.IC);
                model::TriangleBuffer T2;
                T2(1) = T1(s1.J1);
                mesh.read(T2);
                const model::EdgeSlots s2 = model::SPNTS(PA, PB, T2);
                const int PD = T2(s2.IC);
                const Quadrilateral quad{plan(*vertex[static_cast<std::size_t>(slotA - 2)]),
                                         plan(*vertex[static_cast<std::size_t>(slotB - 2)]),
                                         plan(*vertex[static_cast<std::size_t>(s1.IC - 2)]), plan(mesh.point(PD))};

                // The longest side is PA-PB, so its length is DAB. Where single precision
                // misjudges a needle-thin quadrilateral, PC and PD may be joined already; the
                // swap would then give that edge three triangles.
                if (swap_rule(quad, side[static_cast<std::size_t>(L - 1)], SLIVER, settings) &&
                    !model::joined_by_edge(mesh, PC, PD, T1)) {
                    OK = false;
                    ++swaps;
                    for (int k = 5; k <= 7; ++k) {
                        SETOPT(T1(k), 0);
                        SETOPT(T2(k), 0);
                    }
                    model::swap_diagonal(mesh, T1, T2, s1, s2);
                }
            }
            SETOPT(T, OK ? flag_optimal : 0);
        }
        print_pass(pass, swaps);
    }
    mesh.put_back();
    suite::FLCLOS(flag_block.handle, flag_file_name, true);
}

}  // namespace terrain
