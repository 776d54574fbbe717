#pragma once
// Plot metafiles written element by element by hand for the tests (header only): the words are
// spelled out here in hexadecimal, apart from the product's element codes, so that a fault in
// those codes shows. Records are framed and filled with fillers; an element that does not fit
// the rest of a record starts the next one.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace metafile_builder {

class Builder {
public:
    // Begin metafile and two-dimensional drawing.
    Builder& begin() { return element({0x8001, 1}).element({0xA000}); }
    // The drawing extent in coordinate words.
    Builder& extent(int x, int y) { return element({0x8203, word(x), word(y), 0}); }
    Builder& picture(int number) {
        new_record();
        return element({0x9001, word(number)});
    }
    Builder& end_picture() { return element({0x9100}); }
    Builder& end() { return element({0x8100}); }
    Builder& pen(int pen) { return element({0xC501, word(pen)}); }
    Builder& move(int x, int y) { return element({word(x), word(y)}); }
    Builder& draw(int x, int y) { return element({word(x), static_cast<uint16_t>(word(y) | 0x8000)}); }
    Builder& size(int width, int height) { return element({0xB202, word(width), word(height)}); }
    Builder& up(int x, int y) { return element({0xB403, word(x), word(y), 0}); }
    Builder& spacing(int hundredths) { return element({0xB601, word(hundredths)}); }
    Builder& marker(int number) { return element({0xA401, word(number)}); }
    Builder& text(const std::string& t) { return characters(0xB000, t); }
    Builder& message(const std::string& t, bool pause = false) {
        return characters(pause ? 0x8700 : 0x8600, t);
    }
    // Words as they stand, appended to the record being filled without a check.
    Builder& raw(std::initializer_list<uint16_t> words) {
        for (uint16_t w : words) put(w);
        return *this;
    }
    Builder& new_record() {
        if (!current_.empty()) flush();
        return *this;
    }

    // The framed records; a record being filled is completed with fillers.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out = done_;
        if (!current_.empty()) frame(current_, out);
        return out;
    }
    // Byte offset of the next word to be written.
    std::size_t offset() const { return done_.size() + 4 + 2 * current_.size(); }

private:
    static uint16_t word(int v) { return static_cast<uint16_t>(v); }

    Builder& characters(uint16_t code, const std::string& t) {
        std::vector<uint16_t> w{static_cast<uint16_t>(code | ((t.size() + 1) / 2 + 1)),
                                static_cast<uint16_t>(t.size())};
        for (std::size_t i = 0; i < t.size(); i += 2) {
            const unsigned hi = static_cast<unsigned char>(t[i]);
            const unsigned lo = i + 1 < t.size() ? static_cast<unsigned char>(t[i + 1]) : 0;
            w.push_back(static_cast<uint16_t>(hi << 8 | lo));
        }
        return element(w);
    }

    Builder& element(const std::vector<uint16_t>& words) {
        if (current_.size() + words.size() > 360) flush();
        for (uint16_t w : words) put(w);
        return *this;
    }

    void put(uint16_t w) {
        if (current_.size() == 360) flush();
        current_.push_back(w);
    }

    void flush() {
        frame(current_, done_);
        current_.clear();
    }

    static void frame(std::vector<uint16_t> words, std::vector<uint8_t>& out) {
        words.resize(360, 0x8400);
        const auto length = [&] {
            for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(728u >> shift));
        };
        length();
        for (uint16_t w : words) {
            out.push_back(static_cast<uint8_t>(w & 0xFF));
            out.push_back(static_cast<uint8_t>(w >> 8));
        }
        length();
    }

    std::vector<uint8_t> done_;
    std::vector<uint16_t> current_;
};

}  // namespace metafile_builder
