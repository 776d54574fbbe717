#include "suite/layout_format.hpp"

#include <cmath>
#include <cstdio>
#include <memory>

namespace suite {

std::string fmt_I(long long value, int width) {
    if (width <= 0) return {};
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

std::string fmt_F(double value, int width, int decimals) {
    if (width <= 0) return {};
    if (!std::isfinite(value)) return std::string(static_cast<std::size_t>(width), '*');
    if (decimals < 0) decimals = 0;
    char buffer[400];
    const int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    if (n < 0 || n >= static_cast<int>(sizeof buffer)) return std::string(static_cast<std::size_t>(width), '*');
    std::string text(buffer, static_cast<std::size_t>(n));
    // A value that shows as zero is written as zero, never as -0.0: the sign of a value that
    // rounds away would only mislead (and one writer would differ from another).
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    if (static_cast<int>(text.size()) > width) {
        // The leading zero before the point is optional and goes first when room is short.
        if (text.rfind("0.", 0) == 0) text.erase(0, 1);
        else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
    }
    if (static_cast<int>(text.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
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
    if (!std::isfinite(value) || decimals < 0) return std::string(static_cast<std::size_t>(width), '*');
    std::string text;
    if (value == 0.0) {
        text = "0." + std::string(static_cast<std::size_t>(decimals), '0') + "E+00";
    } else {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*e", decimals > 0 ? decimals - 1 : 0, std::fabs(value));
        // buffer is d.ddde±xx: shift the point one place left.
        std::string s(buffer);
        const std::size_t e = s.find('e');
        std::string mantissa = s.substr(0, e);
        int exponent = std::atoi(s.c_str() + e + 1) + 1;
        std::string digits;
        for (char c : mantissa) if (c != '.') digits += c;
        digits.resize(static_cast<std::size_t>(decimals), '0');
        char exp_text[16];
        std::snprintf(exp_text, sizeof exp_text, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        text = std::string(value < 0 ? "-" : "") + "0." + digits + exp_text;
    }
    if (static_cast<int>(text.size()) > width) {
        if (text.rfind("0.", 0) == 0) text.erase(0, 1);
        else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
    }
    if (static_cast<int>(text.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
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
                if (!parse_list(it.items)) return false;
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
};

struct Writer {
    const std::vector<LayoutValue>& values;
    std::size_t next = 0;
    std::vector<std::string> lines{std::string()};
    bool failed = false;
    bool finished = false;  // values ran out at a value descriptor

    void run(const std::vector<Item>& items) {
        for (const Item& it : items) {
            if (failed || finished) return;
            for (int r = 0; r < it.repeat && !failed && !finished; ++r) one(it);
        }
    }

    void one(const Item& it) {
        switch (it.kind) {
            case Item::literal: lines.back() += it.literal_text; return;
            case Item::skip: lines.back().append(static_cast<std::size_t>(it.width), ' '); return;
            case Item::slash: lines.emplace_back(); return;
            case Item::group: run(it.items); return;
            default: break;
        }
        if (next >= values.size()) {
            finished = true;
            return;
        }
        const LayoutValue& v = values[next++];
        switch (it.kind) {
            case Item::integer:
                if (const auto* i = std::get_if<long long>(&v)) lines.back() += fmt_I(*i, it.width);
                else failed = true;
                return;
            case Item::real:
            case Item::exponent:
                if (const auto* d = std::get_if<double>(&v)) {
                    lines.back() += it.kind == Item::real ? fmt_F(*d, it.width, it.decimals)
                                                          : fmt_E(*d, it.width, it.decimals);
                } else {
                    failed = true;
                }
                return;
            case Item::text:
                if (const auto* s = std::get_if<std::string>(&v)) lines.back() += it.width < 0 ? *s : fmt_A(*s, it.width);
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
