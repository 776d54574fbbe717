/*
 * Finds the balance stations and the largest free haul of a mass diagram given as points in order
 * of station. The ordinate is taken as straight between points, so both searches solve for zeros
 * by linear interpolation. The free haul first gathers every candidate start of a level chord,
 * then measures the loop over each chord with a table that gives the extremes of a range without
 * scanning it. The points must be sorted by station, because the lookups are binary searches.
 */
#include "quantities/mass_haul.hpp"

#include <algorithm>
#include <cmath>

namespace quantities {

namespace {

int sign(double v) { return (v > 0) - (v < 0); }

// Largest and smallest ordinate over index ranges in constant time (a sparse table).
class RangeExtremes {
public:
    explicit RangeExtremes(const std::vector<MassPoint>& d) {
        const std::size_t n = d.size();
        hi_.emplace_back(n);
        lo_.emplace_back(n);
        // Level 0 holds the ordinates themselves; entry i of level w covers the 2^w points from i
        // on, built from two halves of the level below.
        for (std::size_t i = 0; i < n; ++i) hi_[0][i] = lo_[0][i] = d[i].mass;
        for (std::size_t w = 1; (std::size_t{1} << w) <= n; ++w) {
            const std::size_t half = std::size_t{1} << (w - 1), count = n - (std::size_t{1} << w) + 1;
            hi_.emplace_back(count);
            lo_.emplace_back(count);
            for (std::size_t i = 0; i < count; ++i) {
                hi_[w][i] = std::max(hi_[w - 1][i], hi_[w - 1][i + half]);
                lo_[w][i] = std::min(lo_[w - 1][i], lo_[w - 1][i + half]);
            }
        }
    }
    // Over indices i..j (i <= j).
    double highest(std::size_t i, std::size_t j) const { return query(hi_, i, j, true); }
    double lowest(std::size_t i, std::size_t j) const { return query(lo_, i, j, false); }

private:
    static double query(const std::vector<std::vector<double>>& t, std::size_t i, std::size_t j, bool high) {
        // Takes the largest power of two that fits the range and lets two blocks of that size
        // overlap, which does no harm to a maximum or minimum. For i = 2 and j = 6 the length is
        // 5, w becomes 2, and the blocks 2..5 and 3..6 cover the range.
        std::size_t w = 0;
        while ((std::size_t{2} << w) <= j - i + 1) ++w;
        const double a = t[w][i], b = t[w][j + 1 - (std::size_t{1} << w)];
        return high ? std::max(a, b) : std::min(a, b);
    }
    std::vector<std::vector<double>> hi_, lo_;
};

// The ordinate at station t (within the diagram).
double ordinate(const std::vector<MassPoint>& d, double t) {
    // Finds the first point beyond t, so the point before it is at or below t and the divisor
    // below is never zero, even when two points share a station. At or past the last station the
    // last ordinate is returned, before the first station the first.
    const auto it = std::upper_bound(d.begin(), d.end(), t, [](double v, const MassPoint& p) { return v < p.station; });
    if (it == d.begin()) return d.front().mass;
    if (it == d.end()) return d.back().mass;
    const MassPoint& a = *(it - 1);
    const MassPoint& b = *it;
    return a.mass + (b.mass - a.mass) * (t - a.station) / (b.station - a.station);
}

}  // namespace

std::vector<double> balance_stations(const std::vector<MassPoint>& d) {
    std::vector<double> out;
    int last = 0;          // sign of the last ordinate that was not zero
    double zero_from = 0;  // first station of the run of zeros since then
    for (std::size_t i = 0; i < d.size(); ++i) {
        const int s = sign(d[i].mass);
        if (s == 0) {
            // Only the first zero after a nonzero ordinate sets the station; later zeros of the
            // same run leave it alone.
            if (i > 0 && sign(d[i - 1].mass) != 0) zero_from = d[i].station;
            continue;
        }
        // Zeros do not touch the last sign, so + 0 0 - is a change of sign and + 0 + is not. A
        // diagram that starts at zero has no last sign yet, and its first rise or fall gives no
        // balance.
        if (last != 0 && s != last) {
            if (sign(d[i - 1].mass) == 0) {
                out.push_back(zero_from);
            } else {
                const MassPoint& a = d[i - 1];
                const MassPoint& b = d[i];
                // The two masses have opposite signs here, so the divisor cannot be zero. From 30
                // at station 100 to -20 at station 200 the crossing is 100 + 100 * 30 / 50 = 160.
                out.push_back(a.station + (b.station - a.station) * a.mass / (a.mass - b.mass));
            }
        }
        last = s;
    }
    return out;
}

std::optional<FreeHaul> free_haul(const std::vector<MassPoint>& d, double distance) {
    // The negated comparison also turns away a distance that is not a number.
    if (d.size() < 2 || !(distance > 0)) return std::nullopt;
    // A chord may start no later than one distance before the end, or its far end would leave the
    // diagram.
    const double first = d.front().station, last = d.back().station - distance;
    if (last < first) return std::nullopt;
    double scale = 0;
    for (const MassPoint& p : d) scale = std::max(scale, std::fabs(p.mass));
    // Grows with the largest ordinate, so that rounding in big masses does not hide a zero, and
    // stays above zero for a flat diagram.
    const double tolerance = 1e-9 * (1 + scale);

    // g(a) = M(a + distance) - M(a) is straight between the stations and the stations less
    // the distance; a chord starts where it is zero.
    std::vector<double> knots{first, last};
    for (const MassPoint& p : d) {
        if (p.station > first && p.station < last) knots.push_back(p.station);
        const double back = p.station - distance;
        if (back > first && back < last) knots.push_back(back);
    }
    // Sorted and without repeats, neighbouring knots bound a piece on which g is straight, and the
    // starts come out in ascending order.
    std::sort(knots.begin(), knots.end());
    knots.erase(std::unique(knots.begin(), knots.end()), knots.end());
    auto g = [&](double a) { return ordinate(d, a + distance) - ordinate(d, a); };
    std::vector<double> starts;
    for (std::size_t k = 0; k < knots.size(); ++k) {
        const double ga = g(knots[k]);
        // A zero at a knot is taken here and only here; the branch below needs both ends clearly
        // nonzero, so the same start is not found twice.
        if (std::fabs(ga) <= tolerance) {
            starts.push_back(knots[k]);
        } else if (k + 1 < knots.size()) {
            const double gb = g(knots[k + 1]);
            if (std::fabs(gb) > tolerance && sign(ga) != sign(gb)) {
                // For ordinates 0, 100, 0 at stations 0, 100, 200 and a distance of 100, g is 100
                // at 0 and -100 at 100, which gives the start 50.
                starts.push_back(knots[k] + (knots[k + 1] - knots[k]) * ga / (ga - gb));
            }
        }
    }

    const RangeExtremes extremes(d);
    auto inside = [&](double a, double b, std::size_t& i, std::size_t& j) {
        // The stations strictly between a and b.
        i = static_cast<std::size_t>(std::upper_bound(d.begin(), d.end(), a, [](double v, const MassPoint& p) {
                                         return v < p.station;
                                     }) - d.begin());
        j = static_cast<std::size_t>(std::lower_bound(d.begin(), d.end(), b, [](const MassPoint& p, double v) {
                                         return p.station < v;
                                     }) - d.begin());
        return i < j;
    };
    std::optional<FreeHaul> best;
    for (double a : starts) {
        const double b = a + distance, level = ordinate(d, a);
        std::size_t i = 0, j = 0;
        // With no station between its ends the chord lies on one straight piece and has no loop;
        // the test also keeps j - 1 from falling below i.
        if (!inside(a, b, i, j)) continue;
        const double high = extremes.highest(i, j - 1), low = extremes.lowest(i, j - 1);
        FreeHaul f{a, b, level, 0, true};
        // The diagram may touch the chord but not pass to its other side, and must leave it by
        // more than the tolerance. In the example above the chord from 50 to 150 lies at level 50
        // under the crest of 100, so the volume is 50.
        if (low >= level - tolerance && high > level + tolerance) {
            f.volume = high - level;
        } else if (high <= level + tolerance && low < level - tolerance) {
            f.volume = level - low;
            f.forward = false;
        } else {
            continue;
        }
        // Only a larger volume replaces the best, so among equals the chord at the lowest station
        // stays.
        if (!best || f.volume > best->volume) best = f;
    }
    return best;
}

}  // namespace quantities
