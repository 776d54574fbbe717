// Text, markers, numbers and station numbers.
#include <algorithm>
#include <cmath>
#include <string>

#include "model/single_trig.hpp"
#include "murvo/metafile.hpp"
#include "murvo/plot_primitives.hpp"
#include "suite/text.hpp"

namespace murvo {
namespace {

constexpr float DEGREES_PER_RADIAN = 57.29578f;  // text angles
constexpr float RADIANS_PER_DEGREE = 0.0174533f;  // station numbers

// 10 to the power n in single precision; beyond the single range it becomes 0 or infinity.
float power10(int n) {
    // The cap bounds the loop; single precision is already infinite at 10 to the power 39.
    const int m = std::min(n < 0 ? -n : n, 40);
    float p = 1.0f;
    for (int i = 0; i < m; ++i) p *= 10.0f;
    return n < 0 ? 1.0f / p : p;
}

int digit_of(float v) {
    const float d = std::trunc(v);
    // Rounding in the division can leave a value just outside 0 to 9, and the clamp keeps the
    // result a single digit.
    return d < 0 ? 0 : d > 9 ? 9 : static_cast<int>(d);
}

// RENCOD's rounding term for a number of decimals.
float rounding_term(int decimals) { return decimals > 0 ? 0.5f * power10(-decimals) : 0.5f; }

}  // namespace

void SYMBOL(float x, float y, float height, std::string_view text, int symbol, float angle,
            int count) {
    const float factor = plotter().factor;
    // The metafile takes the direction of the characters' upright, which is the text direction
    // plus 90 degrees: angle 0 gives (0, 1).
    const float up = (angle + 90.0f) / DEGREES_PER_RADIAN;
    MFCHUP(model::cos_single(up), model::sin_single(up), 0.0f);
    MFCHSP(1.0f);
    MFCHSZ(height * factor * 6.0f / 7.0f / COORDINATE_RANGE, height * factor / COORDINATE_RANGE);
    PLOT(x, y, count == -2 ? PEN_DOWN : PEN_UP);
    // Marker numbers start at 1, hence symbol + 1. From 16 up, the character code is symbol + 16:
    // symbol 49 gives 65, an ASCII "A". This branch leaves the pen at the start point.
    if (count <= 0) {
        if (symbol < 16)
            MFOMRK(static_cast<int16_t>(symbol + 1));
        else
            MFTEXT(std::string(1, static_cast<char>(static_cast<unsigned char>(symbol + 16))));
        return;
    }
    if (static_cast<int>(text.size()) == count) MFTEXT(text);
    else MFTEXT(suite::pad(text, count));
    const float a = angle / DEGREES_PER_RADIAN;
    // WHERE gives the start of the text even if x or y was CONTINUE. Moving one height per
    // character lets the next CONTINUE call carry on from there: 3 characters of height 0.2 at
    // angle 0 advance 0.6.
    const PenPosition at = WHERE();
    const float advance = static_cast<float>(count) * height;
    PLOT(at.x + advance * model::cos_single(a), at.y + advance * model::sin_single(a), PEN_UP);
}

namespace {

// The characters RENCOD produces, into `digits`, which has room for `capacity` of them; returns
// their count, or -1 when they do not fit or the value is not finite.
int encode(float value, int decimals, int capacity, char* digits) {
    int count = 0;
    const auto append = [&](char c) {
        if (count >= capacity) return false;
        digits[count++] = c;
        return true;
    };
    if (capacity < 2) return -1;

    if (value < 0) append('-');
    // Rounding is done once, before the digits are split off, so they can simply be cut and a
    // carry reaches the leading digit. With 1 decimal, 12.34 becomes 12.39 and gives "12.3", while
    // 9.96 becomes 10.01 and gives "10.0".
    float t = std::fabs(value) + rounding_term(decimals);
    if (!std::isfinite(t)) return -1;

    // Position of the leading digit; every value below 1 starts with "0".
    int e = -1;
    if (t >= 1.0f) {
        e = static_cast<int>(std::trunc(std::log10(t)));
        // log10 can land on the wrong side of a power of ten. A leading digit of 10 or more means
        // e is too small, and 0 means it is too large.
        const float k = std::trunc(t / power10(e));
        if (k >= 10.0f) ++e;
        if (k == 0.0f) --e;
    }
    if (e < 0) {
        if (!append('0')) return -1;
    } else {
        for (int j = e; j >= 0; --j) {
            const float p = power10(j);
            const int digit = digit_of(t / p);
            if (!append(static_cast<char>('0' + digit))) return -1;
            t -= static_cast<float>(digit) * p;
        }
    }
    if (decimals > 0) {
        if (!append('.')) return -1;
        for (int i = 0; i < decimals; ++i) {
            t *= 10.0f;
            const int digit = digit_of(t);
            if (!append(static_cast<char>('0' + digit))) return -1;
            t -= static_cast<float>(digit);
        }
    }
    return count;
}

}  // namespace

void NUMBER(float x, float y, float height, float value, float angle, int decimals) {
    char digits[20];
    const int length = encode(value, decimals, 20, digits);
    // A number that is not finite or needs more than 20 characters draws nothing and leaves the
    // pen where it was.
    if (length < 0) return;
    SYMBOL(x, y, height, std::string_view(digits, static_cast<std::size_t>(length)), 0, angle, length);
}

Encoded RENCOD(float value, int decimals, int capacity) {
    const std::size_t size = static_cast<std::size_t>(std::max(capacity, 0));
    Encoded out;
    out.text.assign(size, ' ');
    const int length = encode(value, decimals, capacity, out.text.data());
    if (length < 0) {
        // encode may have written some characters before it failed, so the whole text is
        // overwritten.
        out.text.assign(size, '*');
        out.failed = true;
        return out;
    }
    out.length = static_cast<int16_t>(length);
    return out;
}

float STRING(float value, float height, int decimals) {
    const float p = power10(std::max(decimals, 0));
    float t = (std::fabs(value * p) + 0.5f) / p;
    if (t < 1.0f) t = 1.0f;
    // Integer digits, one place for the point, and the decimals: 12.34 with 1 decimal gives 1.09 +
    // 2 + 1, cut to 4, as in "12.3". With decimals -1 the place for the point drops out.
    float n = std::trunc(std::log10(t) + 2.0f + static_cast<float>(decimals));
    if (value < 0) n += 1.0f;
    return n * height;
}

void STASUN(float x, float y, float height, float value, float angle, int decimals, int mode) {
    // The point is mapped once here, and the pieces go to SYMBOL and NUMBER, because the Z calls
    // would map it again and treat CONTINUE as a coordinate.
    const Mapped m = MAPPER(x, y, angle);
    const int nd = std::max(decimals, 0);
    const float p = power10(nd);
    const float t = std::fabs(value) + 0.45f / p;
    float remainder = std::fmod(t, 100.0f);
    float hundreds = std::trunc(t / 100.0f);
    // A remainder that the number would round up to 100 is carried into the hundreds.
    if (remainder + rounding_term(decimals) >= 100.0f) {
        hundreds += 1.0f;
        remainder = 0.0f;
    }
    const bool negative = value < 0;

    float sx = m.x;
    float sy = m.y;
    if (mode != 1) {
        float n = hundreds <= 1.0f ? 1.0f : std::trunc(std::log10(hundreds) + 1.0f);
        if (negative) n += 1.0f;
        // Steps back over the n characters before the "+" and half of the "+" itself. With
        // hundreds 12, n is 2 and the step is 2.5 * 0.8571 = 2.14 heights.
        const float back = (n + 0.5f) * 0.8571f * height;
        const float a = m.angle * RADIANS_PER_DEGREE;
        sx -= back * model::cos_single(a);
        sy -= back * model::sin_single(a);
    }
    // The sign is drawn on its own because hundreds comes from the magnitude and may be 0: -50
    // reads "-0+50".
    if (negative) {
        SYMBOL(sx, sy, height, "-", 0, m.angle, 1);
        NUMBER(CONTINUE, CONTINUE, height, hundreds, m.angle, -1);
    } else {
        NUMBER(sx, sy, height, hundreds, m.angle, -1);
    }
    SYMBOL(CONTINUE, CONTINUE, height, "+", 0, m.angle, 1);
    // Keeps two digits before the decimal point: station 1205 leaves a remainder of 5 and reads
    // "12+05".
    if (std::trunc(remainder * p + 0.5f) < 10.0f * p)
        SYMBOL(CONTINUE, CONTINUE, height, "0", 0, m.angle, 1);
    NUMBER(CONTINUE, CONTINUE, height, remainder, m.angle, decimals);
}

}  // namespace murvo
