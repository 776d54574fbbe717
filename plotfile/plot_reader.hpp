#pragma once
// Reads a plot metafile back: the framed records as 16-bit words and the words as elements.
// Every fault of the file (framing, an unknown element, an element whose length does not fit
// its kind or its record) is a FormatError naming the byte offset where it lies.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "plotfile/element_codes.hpp"

namespace plotfile {

class FormatError : public std::runtime_error {
public:
    FormatError(std::size_t offset, const std::string& what);
    std::size_t offset() const { return offset_; }  // bytes from the start of the file

private:
    std::size_t offset_;
};

struct Record {
    std::size_t offset = 0;       // of the record's first data byte in the file
    std::vector<uint16_t> words;  // 360 of them
};

// The records of a plot file. A file that cannot be read is a std::runtime_error.
std::vector<Record> read_records(std::span<const uint8_t> bytes);
std::vector<Record> read_records(const std::filesystem::path& path);
std::vector<uint8_t> read_file_bytes(const std::filesystem::path& path);

struct Element {
    uint16_t header = 0;           // 0 for a move or draw pair
    std::vector<uint16_t> words;   // the parameter words, or X and Y of a pair
    std::size_t offset = 0;        // byte offset of the element's first word
    bool is_pair() const { return header == 0; }
    bool is_draw() const { return header == 0 && words.size() == 2 && (words[1] & DRAW_BIT) != 0; }
    int code() const { return code_of(header); }
    int x() const { return words.at(0); }
    int y() const { return words.at(1) & 0x7FFF; }
    int16_t parameter(std::size_t i) const { return static_cast<int16_t>(words.at(i)); }
};

// Splits words into elements; fillers are dropped unless `keep_fillers`. `offset` is the byte
// offset of the first word, for the elements and the errors.
std::vector<Element> split_elements(std::span<const uint16_t> words, bool keep_fillers = false,
                                    std::size_t offset = 0);

// Every element of a plot file, record after record, fillers left out.
std::vector<Element> read_elements(std::span<const uint8_t> bytes);
std::vector<Element> read_elements(const std::filesystem::path& path);

// The characters of a text or message element.
std::string element_text(const Element& element);

// The texts of all text elements, joined.
std::string joined_texts(const std::vector<Element>& elements);

}  // namespace plotfile
