#pragma once
// Reads plot metafiles back for the tests: the framed 720-byte records as 16-bit words, and the
// words split into elements.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace murvo_fixtures {

// The records of a plot file, each as its words (little-endian). Throws on a framing fault.
std::vector<std::vector<uint16_t>> read_plot_records(const std::filesystem::path& path);

struct Element {
    uint16_t header = 0;           // 0 for a move or draw pair
    std::vector<uint16_t> words;   // the parameter words, or X and Y of a pair
    bool is_pair() const { return header == 0; }
    bool is_draw() const { return header == 0 && words.size() == 2 && (words[1] & 0x8000) != 0; }
    int x() const { return words.at(0); }
    int y() const { return words.at(1) & 0x7FFF; }
};

// Splits words into elements; fillers (0x8400) are dropped unless `keep_fillers`.
std::vector<Element> split_elements(const std::vector<uint16_t>& words, bool keep_fillers = false);

// The characters of a text or message element.
std::string element_text(const Element& element);

// The texts of all text elements (header B0nn), joined.
std::string joined_texts(const std::vector<Element>& elements);

}  // namespace murvo_fixtures
