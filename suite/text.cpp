/*
 * Fixed-width text helpers in which only the blank character counts as padding, so a tab is kept
 * as text.
 */
#include "suite/text.hpp"

namespace suite {

int ENDSTR(std::string_view text) {
    // Counting from 1 makes the result usable as a length: "AB  " gives 2.
    for (int i = static_cast<int>(text.size()); i > 0; --i) {
        if (text[static_cast<std::size_t>(i - 1)] != ' ') return i;
    }
    return 0;
}

std::string pad(std::string_view text, int width) {
    // A negative width gives an empty text here, so callers for whom it means no limit test for it
    // first.
    std::string out(text.substr(0, static_cast<std::size_t>(width < 0 ? 0 : width)));
    out.resize(static_cast<std::size_t>(width < 0 ? 0 : width), ' ');
    return out;
}

std::string trim(std::string_view text) {
    return std::string(text.substr(0, static_cast<std::size_t>(ENDSTR(text))));
}

std::string CVCASE(std::string_view text, int width) {
    std::string out(width < 0 ? text.size() : static_cast<std::size_t>(width), ' ');
    const std::size_t n = std::min(out.size(), text.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        // Lower and upper case lie 32 apart in ASCII; other characters pass unchanged.
        out[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    return out;
}

std::string RMVBNK(std::string_view text, int width) {
    const std::size_t first = text.find_first_not_of(' ');
    // An all-blank text has no first character, and substr at npos would throw.
    const std::string_view rest = first == std::string_view::npos ? std::string_view{} : text.substr(first);
    if (width < 0) return std::string(rest);
    return pad(rest, width);
}

std::string MKPATH(std::string_view name, std::string_view extension, int width) {
    std::string out = trim(name) + "." + trim(extension);
    // The cut can reach the extension: MODEL and PNT at width 7 give "MODEL.P".
    if (width >= 0) out = pad(out, width);
    return out;
}

}  // namespace suite
