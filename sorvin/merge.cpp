#include "sorvin/merge.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "suite/files.hpp"
#include "suite/layout_format.hpp"
#include "suite/messages.hpp"
#include "suite/section_lines.hpp"

namespace sorvin {

namespace {

MergeInputs inputs;

constexpr float exhausted_station = 9.9E9f;
constexpr int header_unreadable = 301;
constexpr int section_too_wide = 302;

// Station F9.2, then four pairs of offset F7.1 and elevation F8.2 to a line.
constexpr suite::SectionColumns columns{9, 2, 7, 1, 8, 2, 4};

// The three line layouts of a merged section, parsed once.
const suite::Layout finish_header("(1X,'FINISH ',F9.2,4(F7.1,F8.2))");
const suite::Layout exist_header("(1X,'EXIST  ',F9.2,4(F7.1,F8.2))");
const suite::Layout continuation_line("(1X,'*',15X,4(F7.1,F8.2))");

// The values of one line, kept from line to line for their storage.
std::vector<suite::LayoutValue> line_values;

}  // namespace

MergeInputs& merge_inputs() { return inputs; }
void reset_merge_inputs() { inputs = MergeInputs{}; }

void advance(SectionInput& input) {
    SETINP(input.unit);
    for (;;) {
        // Rejected lines and stray continuation lines (the rest of a section dropped, or of a
        // header the reader rejected) are skipped up to the next header.
        while (input.line.error || input.line.keyword == continuation) {
            // The reader has shown the line; a header among them takes its section with it.
            if (input.line.error && (input.line.keyword == finish || input.line.keyword == exist))
                suite::ERROR(header_unreadable, "GINPUT", " ", 0.0f, 0);
            input.line = ARDCRD(max_values);
        }
        if (input.line.keyword == end_of_input) {
            input.exhausted = true;
            input.station = exhausted_station;
            input.count = 0;
            return;
        }
        input.label = static_cast<int16_t>(input.line.keyword);
        input.station = input.line.values[0];
        if (!GINPUT(input)) return;
    }
}

void prime(SectionInput& input) {
    SETINP(input.unit);
    input.exhausted = false;
    input.line = ARDCRD(max_values);
    advance(input);
}

void MERGE(SectionInput& input1, SectionInput& input2, int output) {
    prime(input1);
    prime(input2);
    auto put = [output](SectionInput& input) {
        WRTSCT(output, input.label, input.station, input.offsets, input.elevations, input.count);
        advance(input);
    };
    for (;;) {
        if (input1.exhausted && input2.exhausted) return;
        if (input2.exhausted || (!input1.exhausted && input1.station < input2.station)) {
            put(input1);
        } else if (input1.exhausted || input1.station > input2.station) {
            put(input2);
        } else {
            put(input1);
            put(input2);
        }
    }
}

void WRTSCT(int output, int label, float station, const std::array<float, max_points>& offsets,
            const std::array<float, max_points>& elevations, int count) {
    count = std::clamp(count, 0, max_points);
    const auto n = static_cast<std::size_t>(count);
    if (!suite::fits_its_columns(columns, station, std::span(offsets).first(n), std::span(elevations).first(n))) {
        suite::ERROR(section_too_wide, "WRTSCT", " ", station, 0);
        return;
    }
    std::vector<suite::LayoutValue>& values = line_values;
    auto pairs = [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            values.emplace_back(static_cast<double>(offsets[static_cast<std::size_t>(i)]));
            values.emplace_back(static_cast<double>(elevations[static_cast<std::size_t>(i)]));
        }
    };
    values.clear();
    values.emplace_back(static_cast<double>(station));
    const int k = std::min(4, count);
    pairs(0, k);
    suite::write_layout(output, label == finish ? finish_header : exist_header, values);
    for (int first = k; first < count; first += 4) {
        values.clear();
        pairs(first, std::min(first + 4, count));
        suite::write_layout(output, continuation_line, values);
    }
}

}  // namespace sorvin
