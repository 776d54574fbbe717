#include "suite/layout_format.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace suite {

namespace {

std::string stars(int width) { return std::string(static_cast<std::size_t>(width), '*'); }

}  // namespace

std::string fmt_I(long long value, int width) {
    if (width <= 0) return {};
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

namespace {

constexpr uint64_t powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// |value| x 10^decimals rounded to the nearest integer, an exact half to even, worked out in
// integers from the binary value; false when the value is 2^34 or more or decimals more than 9.
bool scaled_units(double value, int decimals, uint64_t& units) {
    const auto bits = std::bit_cast<uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    // |value| = mantissa x 2^-k exactly.
    const uint64_t mantissa = biased == 0 ? fraction : fraction | (uint64_t{1} << 52);
    const int k = biased == 0 ? 1074 : 1075 - biased;
    if (decimals > 9 || k < 19) return false;
    // Below 2^34 x 10^9, so it fits 64 bits.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * powers_of_ten[decimals];
    units = 0;
    if (k < 120) {
        const unsigned __int128 one = 1;
        const unsigned __int128 rest = scaled & ((one << k) - 1);
        const unsigned __int128 half = one << (k - 1);
        units = static_cast<uint64_t>(scaled >> k);
        if (rest > half || (rest == half && (units & 1) != 0)) ++units;
    }  // else below half a unit of 10^-9: zero
    return true;
}

// Fw.d of a value the integer form holds (see scaled_units), as far as working out what it shows:
// the characters it takes (more than the width: asterisks), the integer digits, and whether
// the zero before the point is left out for want of room. A value that shows as zero has no
// sign.
struct FixedField {
    bool held = false;  // the value is in the integer form's range
    uint64_t units = 0;
    int digits = 1;
    int length = 0;
    bool negative = false;
    bool drop_zero = false;
};

FixedField fixed_field(double value, int width, int decimals) {
    FixedField f;
    if (!std::isfinite(value) || !scaled_units(value, decimals, f.units)) return f;
    f.held = true;
    const uint64_t whole = f.units / powers_of_ten[decimals];
    f.negative = std::signbit(value) && f.units != 0;
    for (uint64_t rest = whole / 10; rest != 0; rest /= 10) ++f.digits;
    const bool point = decimals > 0;
    f.length = (f.negative ? 1 : 0) + f.digits + (point ? 1 + decimals : 0);
    f.drop_zero = f.length > width && whole == 0 && point;
    if (f.drop_zero) --f.length;
    return f;
}

void append_F(std::string& out, double value, int width, int decimals) {
    if (width <= 0) return;
    if (decimals < 0) decimals = 0;
    const FixedField f = fixed_field(value, width, decimals);
    if (f.held) {
        if (f.length > width) {
            out.append(static_cast<std::size_t>(width), '*');
            return;
        }
        // The text written from its right end: the decimals, the point, the integer digits, the
        // sign; then put after the blanks. Below 2^34 with at most 9 decimals it is at most 22
        // characters.
        char field[32];
        char* const last = field + f.length;
        char* p = last;
        uint64_t rest = f.units;
        for (int i = 0; i < decimals; ++i, rest /= 10) *--p = static_cast<char>('0' + rest % 10);
        if (decimals > 0) *--p = '.';
        if (!f.drop_zero) {
            for (int i = 0; i < f.digits; ++i, rest /= 10) *--p = static_cast<char>('0' + rest % 10);
        }
        if (f.negative) *--p = '-';
        out.append(static_cast<std::size_t>(width - f.length), ' ');
        out.append(field, last);
        return;
    }
    // Beyond the integer form: printf's %.*f, the exact binary value rounded to the nearest, an
    // exact half to even, with a minus sign on every negative value.
    char buffer[400];
    std::size_t length = 0;
    if (std::isfinite(value)) {
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
        if (error == std::errc()) length = static_cast<std::size_t>(end - buffer);
    }
    std::string_view text(buffer, length);
    std::string_view sign;
    // A value that shows as zero is written as zero, never as -0.0: the sign of a value that
    // rounds away would only mislead (and one writer would differ from another).
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string_view::npos) text.remove_prefix(1);
    if (static_cast<int>(text.size()) > width) {
        // The leading zero before the point is optional and goes first when room is short.
        if (text.starts_with("0.")) {
            text.remove_prefix(1);
        } else if (text.starts_with("-0.")) {
            sign = "-";
            text.remove_prefix(2);
        }
    }
    const std::size_t shown = sign.size() + text.size();
    if (length == 0 || static_cast<int>(shown) > width) {
        out.append(static_cast<std::size_t>(width), '*');
        return;
    }
    out.append(static_cast<std::size_t>(width) - shown, ' ');
    out += sign;
    out += text;
}

}  // namespace

std::string fmt_F(double value, int width, int decimals) {
    std::string field;
    append_F(field, value, width, decimals);
    return field;
}

bool fits_F(double value, int width, int decimals, int blanks) {
    if (width <= 0) return true;
    if (std::isfinite(value)) {
        // The integer digits there is room for, a sign and the blanks asked for besides: a value
        // of at most 10^room - 1 keeps no more of them, however it rounds.
        constexpr double below[] = {0, 9, 99, 999, 9999, 99999, 999999, 9999999, 99999999, 999999999};
        const int d = decimals < 0 ? 0 : decimals;
        const int room = width - blanks - (d > 0 ? 1 + d : 0) - (value < 0 ? 1 : 0);
        if (room >= 1 && room <= 9 && std::fabs(value) <= below[room]) return true;
    }
    // Worked out without writing the field where the integer form holds the value.
    const FixedField f = fixed_field(value, width, decimals < 0 ? 0 : decimals);
    if (f.held) return f.length <= width && width - f.length >= blanks;
    const std::string text = fmt_F(value, width, decimals);
    return text.find('*') == std::string::npos && text.find_first_not_of(' ') >= static_cast<std::size_t>(blanks);
}

std::string fmt_A(std::string_view text, int width) {
    if (width <= 0) return {};
    if (static_cast<int>(text.size()) >= width) return std::string(text.substr(0, static_cast<std::size_t>(width)));
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + std::string(text);
}

namespace {

// Ew.d: 0.ddddE+xx, right-aligned.
std::string fmt_E(double value, int width, int decimals) {
    if (width <= 0) return {};
    // At least ".E+xx" and the decimals: a narrower field shows asterisks at once.
    if (!std::isfinite(value) || decimals < 0 || decimals + 5 > width) return stars(width);
    std::string text;
    if (value == 0.0) {
        text = "0." + std::string(static_cast<std::size_t>(decimals), '0') + "E+00";
    } else {
        // d.ddde±xx from printf, with room for every digit asked for and a three-digit exponent.
        std::string s(static_cast<std::size_t>(decimals) + 32, '\0');
        const int n = std::snprintf(s.data(), s.size(), "%.*e", decimals > 0 ? decimals - 1 : 0, std::fabs(value));
        if (n < 0 || static_cast<std::size_t>(n) >= s.size()) return stars(width);
        s.resize(static_cast<std::size_t>(n));
        const std::size_t e = s.find('e');
        if (e == std::string::npos) return stars(width);
        // Shift the point one place left: the exponent grows by one.
        const int exponent = std::atoi(s.c_str() + e + 1) + 1;
        std::string digits;
        for (char c : s.substr(0, e)) if (c != '.') digits += c;
        digits.resize(static_cast<std::size_t>(decimals), '0');
        char exp_text[16];
        std::snprintf(exp_text, sizeof exp_text, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        text = std::string(value < 0 ? "-" : "") + "0." + digits + exp_text;
    }
    if (static_cast<int>(text.size()) > width) {
        if (text.rfind("0.", 0) == 0) text.erase(0, 1);
        else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
    }
    if (static_cast<int>(text.size()) > width) return stars(width);
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

struct Item {
    enum Kind { literal, skip, slash, integer, real, exponent, text, group } kind = literal;
    int repeat = 1;
    int width = -1;  // -1: A without width
    int decimals = 0;
    std::string literal_text;
    std::vector<Item> items;  // group
};

class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    // Groups may nest this deep; deeper nesting is refused rather than recursed into.
    static constexpr int deepest_group = 16;

    bool parse(std::vector<Item>& out) {
        skip_blanks();
        if (!eat('(')) return false;
        if (!parse_list(out)) return false;
        skip_blanks();
        return pos_ == s_.size();
    }

private:
    void skip_blanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    }
    bool eat(char c) {
        skip_blanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool number(int& value) {
        skip_blanks();
        if (pos_ >= s_.size() || s_[pos_] < '0' || s_[pos_] > '9') return false;
        value = 0;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
            value = value * 10 + (s_[pos_] - '0');
            if (value > 100000) return false;
            ++pos_;
        }
        return true;
    }

    // Items up to and including the closing parenthesis.
    bool parse_list(std::vector<Item>& out) {
        for (;;) {
            skip_blanks();
            if (pos_ >= s_.size()) return false;
            if (s_[pos_] == ')') {
                ++pos_;
                return true;
            }
            if (s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (s_[pos_] == '/') {
                ++pos_;
                Item it;
                it.kind = Item::slash;
                out.push_back(it);
                continue;
            }
            Item it;
            int count = 1;
            const bool counted = number(count);
            skip_blanks();
            if (pos_ >= s_.size()) return false;
            const char c = s_[pos_];
            if (c == 'X' || c == 'x') {
                ++pos_;
                it.kind = Item::skip;
                it.width = counted ? count : 1;
                out.push_back(it);
                continue;
            }
            it.repeat = count;
            if (c == '\'' || c == '"') {
                ++pos_;
                it.kind = Item::literal;
                for (;;) {
                    if (pos_ >= s_.size()) return false;
                    if (s_[pos_] == c) {
                        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == c) {
                            it.literal_text += c;
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    it.literal_text += s_[pos_++];
                }
            } else if (c == '(') {
                ++pos_;
                it.kind = Item::group;
                if (++depth_ > deepest_group || !parse_list(it.items)) return false;
                --depth_;
            } else if (c == 'A' || c == 'a') {
                ++pos_;
                it.kind = Item::text;
                int w = -1;
                if (number(w)) it.width = w;
            } else if (c == 'I' || c == 'i') {
                ++pos_;
                it.kind = Item::integer;
                if (!number(it.width)) return false;
            } else if (c == 'F' || c == 'f' || c == 'E' || c == 'e') {
                ++pos_;
                it.kind = (c == 'F' || c == 'f') ? Item::real : Item::exponent;
                if (!number(it.width) || !eat('.') || !number(it.decimals)) return false;
            } else {
                return false;
            }
            if (it.repeat < 1) return false;
            out.push_back(std::move(it));
        }
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

// Nested repeat counts multiply: 99999(99999(99999X)) would ask for 10^15 columns. The
// writer stops, and the layout counts as one that cannot be applied, past either budget.
constexpr std::size_t most_characters = 10000;  // written in all, line ends included
constexpr std::size_t most_items = 100000;      // items applied, each repetition counted

// Writes into `lines`, reusing the strings (and their storage) it already holds.
struct Writer {
    const std::vector<LayoutValue>& values;
    std::vector<std::string>& lines;
    std::size_t used = 1;  // lines begun
    std::size_t next = 0;
    std::size_t characters = 0;
    std::size_t items = 0;
    bool failed = false;
    bool finished = false;  // values ran out at a value descriptor

    Writer(const std::vector<LayoutValue>& v, std::vector<std::string>& l) : values(v), lines(l) {
        if (lines.empty()) lines.emplace_back();
        else lines[0].clear();
    }
    std::string& line() { return lines[used - 1]; }
    void new_line() {
        if (used == lines.size()) lines.emplace_back();
        else lines[used].clear();
        ++used;
    }

    void run(const std::vector<Item>& items) {
        for (const Item& it : items) {
            if (failed || finished) return;
            for (int r = 0; r < it.repeat && !failed && !finished; ++r) one(it);
        }
    }

    // Counts `n` more characters against the budget; false (failed) past it.
    bool room_for(std::size_t n) {
        characters += n;
        if (characters > most_characters) failed = true;
        return !failed;
    }
    void put(const std::string& text) {
        if (room_for(text.size())) line() += text;
    }

    void one(const Item& it) {
        if (++items > most_items) {
            failed = true;
            return;
        }
        switch (it.kind) {
            case Item::literal: put(it.literal_text); return;
            case Item::skip:
                if (room_for(static_cast<std::size_t>(it.width))) line().append(static_cast<std::size_t>(it.width), ' ');
                return;
            case Item::slash:
                // A line end counts as a character: empty lines have no bound otherwise.
                if (room_for(1)) new_line();
                return;
            case Item::group: run(it.items); return;
            default: break;
        }
        if (next >= values.size()) {
            finished = true;
            return;
        }
        if (it.width > static_cast<int>(most_characters)) {
            failed = true;
            return;
        }
        const LayoutValue& v = values[next++];
        switch (it.kind) {
            case Item::integer:
                if (const auto* i = std::get_if<long long>(&v)) put(fmt_I(*i, it.width));
                else failed = true;
                return;
            case Item::real:
            case Item::exponent:
                if (const auto* d = std::get_if<double>(&v)) {
                    if (it.kind == Item::real) {
                        // Written straight into the line: a field of exactly its width.
                        if (room_for(static_cast<std::size_t>(std::max(it.width, 0)))) {
                            append_F(line(), *d, it.width, it.decimals);
                        }
                    } else {
                        put(fmt_E(*d, it.width, it.decimals));
                    }
                } else {
                    failed = true;
                }
                return;
            case Item::text:
                if (const auto* s = std::get_if<std::string>(&v)) put(it.width < 0 ? *s : fmt_A(*s, it.width));
                else failed = true;
                return;
            default: return;
        }
    }
};

}  // namespace

struct Layout::Items {
    std::vector<Item> list;
};

Layout::Layout(std::string_view layout) {
    auto items = std::make_shared<Items>();
    if (Parser(layout).parse(items->list)) items_ = std::move(items);
}

bool Layout::apply(const std::vector<LayoutValue>& values, std::vector<std::string>& lines) const {
    if (!items_) return false;
    Writer w(values, lines);
    w.run(items_->list);
    lines.resize(w.used);
    return !w.failed && w.next == values.size();
}

std::optional<std::vector<std::string>> Layout::apply(const std::vector<LayoutValue>& values) const {
    std::vector<std::string> lines;
    if (!apply(values, lines)) return std::nullopt;
    return lines;
}

std::optional<std::vector<std::string>> apply_layout(std::string_view layout,
                                                     const std::vector<LayoutValue>& values) {
    return Layout(layout).apply(values);
}

}  // namespace suite
