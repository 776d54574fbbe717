#pragma once
// The work point file from the raw points, and its sort by polar angle and distance about the
// model centre, with near-duplicates removed.
#include <array>
#include <cstdint>
#include <vector>

#include "model/plan_distance.hpp"
#include "terrain/scratch_records.hpp"

namespace terrain {

// Farthest model coordinate a point may have: 2^23, where singles are one unit apart.
inline constexpr double farthest_coordinate = 8388608.0;

using model::DIST2;

// Points of one sort chunk: the data arrays stay where they were read; the heap sort permutes
// only the index array IX (entries 1..N, 1-based; element 0 unused).
inline constexpr int sort_chunk = 512;

struct SortBuffer {
    std::array<float, sort_chunk + 1> X{};
    std::array<float, sort_chunk + 1> Y{};
    std::array<float, sort_chunk + 1> Z{};
    std::array<float, sort_chunk + 1> ANGLE{};
    std::array<float, sort_chunk + 1> RADSQ{};
    std::array<int16_t, sort_chunk + 1> number{};  // input sequence number
    std::array<int16_t, sort_chunk + 1> IX{};
};

// Key 1 greater than key 2: by angle, then by squared distance; compared exactly.
bool LCHANG(float A1, float R1, float A2, float R2);

// Reads work records START + 1 .. START + N into entries 1..N; returns the new START.
int GETBUF(SortBuffer& buffer, int START, int N);
// Sorts IX(1..N) so that the keys it points to ascend.
void HPSORT(SortBuffer& buffer, int N);
void SHFTUP(int L, SortBuffer& buffer, int IR);
// Appends the N buffer entries to the run in their sorted order (IX order).
void BUFMRG(std::vector<SortRecord>& run, const SortBuffer& buffer, int N);
// Sorts the run of appended chunks into the order in which merging the chunks one after the
// other gives them: by key, and on equal keys the earlier chunk's record first.
void MRGRUN(std::vector<SortRecord>& run);
// Copies the sorted run into work records 2.. and sets NPNT, dropping every point within 1.0
// of the point kept before it.
void CPYSRT(const std::vector<SortRecord>& run);

}  // namespace terrain
