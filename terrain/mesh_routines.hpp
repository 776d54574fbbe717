#pragma once
// Helpers of the initial mesh, the concavity filling and the flat-triangle correction.
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/model_files.hpp"
#include "model/triangle_buffer.hpp"

namespace terrain {

// The sweep's queue of points that share the last fan point's ray, in sweep order. It holds
// 300 points before it first has to grow.
struct SweepQueue {
    std::vector<int> points;
    SweepQueue() { points.reserve(300); }
};

// Turns the queued points of one ray into triangles (K, PFAN, Q(I)) around point K, from
// triangle NT + 1 on. Updates NT (the last triangle made) and LASTOUT (the last outer point);
// PFAN becomes the last queued point and the queue is emptied.
void QUEDMP(SweepQueue& queue, int& NT, int& LASTOUT, int K, int& PFAN);

// Whether two work points lie on one ray from the centre: the same rounded ANGLE in the first build,
// the same exact direction in the exact build.
bool on_one_ray(const model::WorkPoint& a, const model::WorkPoint& b);

// Ends the run (message 224, no model) when the fan of the initial mesh does not surround the
// centre: two neighbouring directions half a turn or more apart.
void FANCHK();

// True when P1, P2, P3 turn strictly counter-clockwise (elevations play no part).
bool LCNCV(float X1, float Y1, float X2, float Y2, float X3, float Y3);

// Links new triangle NT = (P1, P2, P3) into its two neighbours TB1 and TB2 (updated in
// place): the one without P1 lies across P2-P3 and is returned as NB, the other across P1-P2
// as NA.
struct NewNeighbours {
    int NA = 0;
    int NB = 0;
};
NewNeighbours LNKTRS(int P1, int P2, int P3, model::TriangleBuffer& TB1,
                     model::TriangleBuffer& TB2, int NT);

// True when the second and third elevations are both within 0.05 of the first.
bool ISFLAT(float Z1, float Z2, float Z3);

// Closes and deletes the model files made so far, reports the message and ends the run: the
// mesh cannot be built or cannot be stored, and no model may be left that looks valid.
[[noreturn]] void abandon_model(int message, const char* routine, std::string_view text,
                                int16_t value);

// The number of the next triangle after `count`; past the largest number a triangle record
// can hold the run ends (the model is abandoned) before any number wraps.
int next_triangle_number(int count, const char* routine);

}  // namespace terrain
