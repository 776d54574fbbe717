/*
 * Takes a plot metafile apart in stages: the file into framed records of words, a record's words
 * into elements, and text elements into strings. Each stage works on the result of the one before,
 * and only the first throws on malformed data; the later ones stop quietly where the words run
 * out.
 */
#include "support/murvo_metafile_reader.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace murvo_fixtures {

std::vector<std::vector<uint16_t>> read_plot_records(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // Uses at(), so a length word cut off by the end of the file throws std::out_of_range.
    const auto u32 = [&](std::size_t at) {
        return static_cast<uint32_t>(bytes.at(at)) | static_cast<uint32_t>(bytes.at(at + 1)) << 8 |
               static_cast<uint32_t>(bytes.at(at + 2)) << 16 |
               static_cast<uint32_t>(bytes.at(at + 3)) << 24;
    };
    std::vector<std::vector<uint16_t>> records;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const uint32_t length = u32(at);
        // The length counts its own two 4-byte copies, so 720 data bytes give 728 and anything
        // below 8 is impossible. The bounds test must come before the trailing copy is read.
        if (length < 8 || at + length > bytes.size() || u32(at + length - 4) != length)
            throw std::runtime_error("bad record framing in " + path.string());
        std::vector<uint16_t> words;
        for (std::size_t i = at + 4; i + 1 < at + length - 4; i += 2)
            words.push_back(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
        records.push_back(std::move(words));
        at += length;
    }
    return records;
}

std::vector<Element> split_elements(const std::vector<uint16_t>& words, bool keep_fillers) {
    std::vector<Element> out;
    std::size_t i = 0;
    while (i < words.size()) {
        Element e;
        std::size_t n;
        // A set high bit marks a header whose low byte counts the parameter words: 0xB202 takes
        // two. Otherwise this word is already X, so the index stays put and Y is taken with it;
        // Y's own high bit, the draw flag, is then never mistaken for a header.
        if (words[i] & 0x8000) {
            e.header = words[i];
            n = words[i] & 0xFF;
            ++i;
        } else {
            n = 2;
        }
        for (std::size_t k = 0; k < n && i < words.size(); ++k) e.words.push_back(words[i++]);
        if (e.header == 0x8400 && !keep_fillers) continue;
        out.push_back(std::move(e));
    }
    return out;
}

std::string element_text(const Element& element) {
    std::string text;
    if (element.words.empty()) return text;
    // The first word counts characters, not words: with 3, the low byte of the second character
    // word is padding and is left out.
    const std::size_t n = element.words[0];
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t w = 1 + i / 2;
        if (w >= element.words.size()) break;
        const uint16_t word = element.words[w];
        text.push_back(static_cast<char>(i % 2 == 0 ? word >> 8 : word & 0xFF));
    }
    return text;
}

std::string joined_texts(const std::vector<Element>& elements) {
    std::string text;
    for (const Element& e : elements)
        if ((e.header & 0xFF00) == 0xB000) text += element_text(e);
    return text;
}

}  // namespace murvo_fixtures
