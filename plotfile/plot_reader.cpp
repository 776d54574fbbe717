/*
 * Turns the bytes of a plot metafile into a list of elements in file order. Data passes through
 * two stages: read_records checks the length fields around each record and yields its 16-bit
 * words, then split_elements cuts those words into headers with parameters and coordinate pairs.
 * Each stage carries the byte offset along, so a FormatError can name the place in the file. The
 * functions at the end take the characters back out of text elements.
 */
#include "plotfile/plot_reader.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace plotfile {

namespace {

// The mask keeps the result to four digits, which with the terminator fit the buffer.
std::string hex(unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04X", value & 0xFFFF);
    return buffer;
}

// Reads four bytes, lowest first; the caller must have made sure they exist. Each byte is widened
// before its shift, because a byte of 0x80 or more shifted by 24 would not fit a signed int.
uint32_t u32(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

}  // namespace

FormatError::FormatError(std::size_t offset, const std::string& what)
    : std::runtime_error("at byte " + std::to_string(offset) + ": " + what), offset_(offset) {}

// The switch has no default, so a code outside the enumeration falls through to the last return.
// Error messages can thus name any code that code_of yields.
const char* element_name(int code) {
    switch (static_cast<Code>(code)) {
        case Code::begin_metafile: return "begin metafile";
        case Code::end_metafile: return "end metafile";
        case Code::extent: return "drawing extent";
        case Code::filler: return "filler";
        case Code::message: return "operator message";
        case Code::message_pause: return "operator message with pause";
        case Code::begin_picture: return "begin picture";
        case Code::end_picture: return "end picture";
        case Code::drawing_2d: return "two-dimensional drawing";
        case Code::marker: return "marker";
        case Code::text: return "text";
        case Code::character_size: return "character size";
        case Code::character_up: return "character up vector";
        case Code::character_spacing: return "character spacing";
        case Code::pen: return "pen";
    }
    return "unknown element";
}

std::vector<uint8_t> read_file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open the file");
    // The extra parentheses around the first iterator stop the line from being parsed as a
    // function declaration. Stream buffer iterators keep whitespace bytes, which a formatted read
    // would skip.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read the file");
    return bytes;
}

// Each record is a length field, 720 data bytes and the same length field again, and the length
// counts all 728 bytes. One bad record discards the whole result by throwing; empty input gives an
// empty list.
std::vector<Record> read_records(std::span<const uint8_t> bytes) {
    std::vector<Record> records;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4) {
            throw FormatError(at, "the file ends inside a record's length field");
        }
        const uint32_t length = u32(bytes, at);
        // A wrong length gets one of two messages: larger than what is left reads as a cut record,
        // otherwise as a record of the wrong size.
        if (length != RECORD_BYTES + 8) {
            if (length > bytes.size() - at) {
                throw FormatError(at, "the record is cut short: its length field says " +
                                          std::to_string(length) + " bytes, " +
                                          std::to_string(bytes.size() - at) + " are left");
            }
            throw FormatError(at, "a plot file record holds " + std::to_string(RECORD_BYTES) +
                                      " data bytes; this one's length field says " +
                                      std::to_string(length) + " (data and both length fields)");
        }
        // Must precede the trailing field's read, which would otherwise go past the end of the
        // bytes.
        if (length > bytes.size() - at) {
            throw FormatError(at, "the record is cut short: " + std::to_string(bytes.size() - at) +
                                      " of its " + std::to_string(length) + " bytes are in the file");
        }
        if (u32(bytes, at + length - 4) != length) {
            throw FormatError(at + length - 4, "the record's trailing length field is " +
                                                   std::to_string(u32(bytes, at + length - 4)) +
                                                   ", its leading one " + std::to_string(length));
        }
        Record r;
        // Points at the first data byte, after the length field, so that word i of the record lies
        // at offset + 2 * i in the file.
        r.offset = at + 4;
        r.words.reserve(RECORD_WORDS);
        for (std::size_t i = at + 4; i < at + 4 + RECORD_BYTES; i += 2) {
            r.words.push_back(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
        }
        records.push_back(std::move(r));
        at += length;
    }
    return records;
}

std::vector<Record> read_records(const std::filesystem::path& path) {
    return read_records(read_file_bytes(path));
}

// Cuts the words of one record into elements. The offset is the file position of the first word
// and serves only to label elements and errors.
std::vector<Element> split_elements(std::span<const uint16_t> words, bool keep_fillers,
                                    std::size_t offset) {
    std::vector<Element> out;
    std::size_t i = 0;
    while (i < words.size()) {
        Element e;
        e.offset = offset + 2 * i;
        // A pair takes both its words at once. This matters because a Y word with its draw bit set
        // looks like an element header and would be misread if the scan stopped on it.
        std::size_t n = 2;
        if (words[i] & HEADER_BIT) {
            e.header = words[i];
            const int code = code_of(e.header);
            const int expected = fixed_parameters(code);
            n = static_cast<std::size_t>(parameters_of(e.header));
            if (expected == UNKNOWN_CODE) {
                // A code is at most 0x7F, so dropping the first two of the four digits loses
                // nothing but zeros.
                throw FormatError(e.offset, "unknown element code " + hex(unsigned(code)).substr(2) +
                                                " (header word " + hex(e.header) + ")");
            }
            // Texts and messages have a negative expected count and skip this test; their length
            // is checked further down, once their words are available.
            if (expected >= 0 && n != static_cast<std::size_t>(expected)) {
                throw FormatError(e.offset, std::string("a ") + element_name(code) + " element has " +
                                                std::to_string(expected) + " parameter words, not " +
                                                std::to_string(n) + " (header word " +
                                                hex(e.header) + ")");
            }
            // Steps over the header so that n covers only the parameters; for a pair i stays on X.
            ++i;
        }
        // An element may not continue into the next record, so it has to fit in the words that
        // remain.
        if (n > words.size() - i) {
            throw FormatError(e.offset, std::string(e.header ? element_name(e.code())
                                                             : "coordinate pair") +
                                            " of " + std::to_string(n + (e.header ? 1 : 0)) +
                                            " words runs past the end of its record");
        }
        e.words.assign(words.begin() + static_cast<std::ptrdiff_t>(i),
                       words.begin() + static_cast<std::ptrdiff_t>(i + n));
        i += n;
        if (e.header && fixed_parameters(e.code()) == TEXT_PARAMETERS) {
            const int count = e.words.empty() ? 0 : e.parameter(0);
            // The character count and the header's word count must agree: 5 characters need (5 +
            // 1) / 2 + 1 = 4 parameter words. An element without parameters counts as 0 characters
            // and is refused too.
            if (count < 1 || count > LONGEST_TEXT ||
                static_cast<std::size_t>(text_parameters(count)) != n) {
                throw FormatError(e.offset, std::string("a ") + element_name(e.code()) +
                                                " element of " + std::to_string(n) +
                                                " parameter words cannot hold " +
                                                std::to_string(count) +
                                                " characters");
            }
        }
        if (e.header == FILLER && !keep_fillers) continue;
        out.push_back(std::move(e));
    }
    return out;
}

// All records are framed and checked before the first is split, so a framing error late in the
// file is reported ahead of a bad element early in it. Fillers are dropped.
std::vector<Element> read_elements(std::span<const uint8_t> bytes) {
    std::vector<Element> all;
    for (const Record& r : read_records(bytes)) {
        auto part = split_elements(r.words, false, r.offset);
        all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    return all;
}

std::vector<Element> read_elements(const std::filesystem::path& path) {
    return read_elements(read_file_bytes(path));
}

// Characters sit two to a word, the high byte first. For a count of 3 they come from the high and
// low bytes of word 1 and the high byte of word 2.
std::string element_text(const Element& element) {
    std::string text;
    if (element.words.empty()) return text;
    const std::size_t n = element.words[0];
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t w = 1 + i / 2;
        // Ends the text early when the count promises more characters than the element has words
        // for.
        if (w >= element.words.size()) break;
        const uint16_t word = element.words[w];
        text.push_back(static_cast<char>(i % 2 == 0 ? word >> 8 : word & 0xFF));
    }
    return text;
}

// Joins the texts without a separator. Operator messages store characters the same way but are
// left out.
std::string joined_texts(const std::vector<Element>& elements) {
    std::string text;
    for (const Element& e : elements)
        if (e.header && e.code() == int(Code::text)) text += element_text(e);
    return text;
}

}  // namespace plotfile
