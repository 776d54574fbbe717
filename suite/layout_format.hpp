#pragma once
// The one fixed-width formatter: edit descriptors (Iw, Fw.d, Aw, nX, '...') as single fields,
// and whole line layouts such as "(1X,'***ERROR*** ',I4,' from ',A,/,5X,3F10.2)".
// A number that does not fit its field fills the field with asterisks.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace suite {

// Iw: right-aligned integer in `width` columns.
std::string fmt_I(long long value, int width);
// Fw.d: right-aligned fixed-point in `width` columns with `decimals` decimals; the leading zero
// of a value below 1 is dropped only when the field has no room for it, and a value that shows
// as zero has no sign.
std::string fmt_F(double value, int width, int decimals);
// Aw: a text in `width` columns; a shorter text is right-aligned, a longer one cut to its
// leftmost `width` characters.
std::string fmt_A(std::string_view text, int width);

// True when `value` shows in Fw.d without asterisks and with at least `blanks` blanks before
// it: a number written right after another one needs a blank to be read back as two.
bool fits_F(double value, int width, int decimals, int blanks = 0);

using LayoutValue = std::variant<long long, double, std::string>;

// Applies a parenthesised layout to the values and returns the lines it writes ("/" ends a line).
// Supported: nX, 'literal' (with '' for a quote), A, Aw, Iw, Fw.d, Ew.d, /, repeat counts before
// descriptors and groups (3F10.2, 54('*'), 2(1X,I4)). Output stops at the first value descriptor
// that has no value left. Returns nothing when the layout cannot be parsed, a value meets a
// descriptor of the wrong type, or values are left over; and when it would write more than
// 10000 characters (line ends included), apply more than 100000 items (each repetition
// counted) or nest groups more than 16 deep.
std::optional<std::vector<std::string>> apply_layout(std::string_view layout,
                                                     const std::vector<LayoutValue>& values);

// A layout parsed once, for the places that write one layout many times; apply gives what
// apply_layout gives for the same layout and values.
class Layout {
public:
    explicit Layout(std::string_view layout);
    std::optional<std::vector<std::string>> apply(const std::vector<LayoutValue>& values) const;
    // The same into `lines`, reusing the strings it holds; false where the other gives nothing
    // (`lines` then holds what was written before the fault).
    bool apply(const std::vector<LayoutValue>& values, std::vector<std::string>& lines) const;

private:
    struct Items;
    std::shared_ptr<const Items> items_;  // null when the layout cannot be parsed
};

}  // namespace suite
