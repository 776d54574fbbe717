#pragma once
// Merging two cross-section files by station and writing sections in the merger's layout.
#include <array>
#include <cstdint>

#include "sorvin/section_reader.hpp"

namespace sorvin {

// Channel table.
struct Channels {
    int input1 = 1;
    int input2 = 2;
    int output = 3;
    int keyboard = 5;
    int screen = 6;
    int catalogue = 10;
    int vocabulary = 15;
};
inline constexpr Channels channels{};

// The two input files.
struct MergeInputs {
    std::array<SectionInput, 2> file{};
};
MergeInputs& merge_inputs();
void reset_merge_inputs();

void MERGE(SectionInput& input1, SectionInput& input2, int output);

// Reads the first section of a file (priming).
void prime(SectionInput& input);
// Takes the header read ahead and reads the next section of a file.
void advance(SectionInput& input);

void WRTSCT(int output, int label, float station, const std::array<float, max_points>& offsets,
            const std::array<float, max_points>& elevations, int count);

}  // namespace sorvin
