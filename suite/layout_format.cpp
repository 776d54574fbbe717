#include "suite/layout_format.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace suite {

namespace {

std::string stars(int width) { return std::string(static_cast<std::size_t>(width), '*'); }

// Right-aligns a formatted number in its field. The leading zero before the point is optional
// and goes first when room is short; a number that still does not fit gives asterisks.
std::string right_aligned(std::string text, int width) {
    if (static_cast<int>(text.size()) > width) {
        if (text.rfind("0.", 0) == 0) text.erase(0, 1);
        else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
    }
    if (static_cast<int>(text.size()) > width) return stars(width);
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

}  // namespace

std::string fmt_I(long long value, int width) {
    if (width <= 0) return {};
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) > width) return stars(width);
    return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

std::string fmt_F(double value, int width, int decimals) {
    if (width <= 0) return {};
    if (!std::isfinite(value)) return stars(width);
    if (decimals < 0) decimals = 0;
    // The common short number is made in place; a long one only when it can fit its field.
    char small[64];
    const int n = std::snprintf(small, sizeof small, "%.*f", decimals, value);
    if (n < 0 || n > width + 1) return stars(width);
    std::string text;
    if (n < static_cast<int>(sizeof small)) {
        text.assign(small, static_cast<std::size_t>(n));
    } else {
        text.assign(static_cast<std::size_t>(n) + 1, '\0');
        std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
        text.resize(static_cast<std::size_t>(n));
    }
    return right_aligned(std::move(text), width);
}

bool fits_F(double value, int width, int decimals, int blanks) {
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
    return right_aligned(std::move(text), width);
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

struct Writer {
    const std::vector<LayoutValue>& values;
    std::size_t next = 0;
    std::vector<std::string> lines{std::string()};
    std::size_t characters = 0;
    std::size_t items = 0;
    bool failed = false;
    bool finished = false;  // values ran out at a value descriptor

    void run(const std::vector<Item>& list) {
        for (const Item& it : list) {
            if (failed || finished) return;
            for (int r = 0; r < it.repeat && !failed && !finished; ++r) one(it);
        }
    }

    void put(std::string_view text) {
        characters += text.size();
        if (characters > most_characters) {
            failed = true;
            return;
        }
        lines.back() += text;
    }

    void one(const Item& it) {
        if (++items > most_items) {
            failed = true;
            return;
        }
        switch (it.kind) {
            case Item::literal: put(it.literal_text); return;
            case Item::skip:
                if (static_cast<std::size_t>(it.width) > most_characters) failed = true;
                else put(std::string(static_cast<std::size_t>(it.width), ' '));
                return;
            case Item::slash:
                // A line end counts as a character: empty lines have no bound otherwise.
                if (++characters > most_characters) failed = true;
                else lines.emplace_back();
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
                    put(it.kind == Item::real ? fmt_F(*d, it.width, it.decimals) : fmt_E(*d, it.width, it.decimals));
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

std::optional<std::vector<std::string>> apply_layout(std::string_view layout,
                                                     const std::vector<LayoutValue>& values) {
    std::vector<Item> items;
    if (!Parser(layout).parse(items)) return std::nullopt;
    Writer w{values};
    w.run(items);
    if (w.failed || w.next < values.size()) return std::nullopt;
    return std::move(w.lines);
}

}  // namespace suite
