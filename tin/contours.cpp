#include "tin/contours.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "tin/geometry.hpp"

namespace tin {

namespace {

// An edge by its two point numbers, the lower first.
uint32_t edge_key(int a, int b) {
    const auto lo = static_cast<uint32_t>(std::min(a, b)), hi = static_cast<uint32_t>(std::max(a, b));
    return lo << 16 | hi;
}

struct Crossing {
    uint32_t edge;
    ContourPoint at;
};

// A number as a message shows it: "0.25", "1e-14".
std::string shown(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

std::vector<double> contour_levels(const TinModel& m, double interval, int most) {
    if (!(interval > 0) || !std::isfinite(interval)) {
        throw ModelError("the contour interval must be a positive number");
    }
    const Extent e = extent(m);
    const double low = m.header.Z0 + e.zmin, high = m.header.Z0 + e.zmax;
    const double first = std::ceil(low / interval), last = std::floor(high / interval);
    // Levels are counted by whole multiples of the interval; past 2^53 consecutive multiples
    // are no longer distinct numbers, and the levels could not be told apart.
    constexpr double exact_limit = 9007199254740992.0;
    if (!std::isfinite(first) || !std::isfinite(last) || std::fabs(first) > exact_limit ||
        std::fabs(last) > exact_limit) {
        throw ModelError("a contour interval of " + shown(interval) + " is too fine for elevations of " +
                         shown(low) + " to " + shown(high));
    }
    const double count = last - first + 1;
    if (count > most) {
        throw ModelError("a contour interval of " + shown(interval) + " gives more than " + std::to_string(most) +
                         " contour levels");
    }
    std::vector<double> levels;
    for (long long i = 0; i < static_cast<long long>(count); ++i) {
        levels.push_back((first + static_cast<double>(i)) * interval);
    }
    return levels;
}

std::vector<ContourLine> contours_at(const TinModel& m, double level) {
    const double rel = level - m.header.Z0;  // the level in model coordinates
    // Segments, and for each edge the segments that end on it.
    std::vector<std::pair<Crossing, Crossing>> segments;
    for (const model::TriangleRecord& t : m.triangles) {
        const int v[3] = {t.V1, t.V2, t.V3};
        Crossing found[2];
        int n = 0;
        for (int i = 0; i < 3; ++i) {
            // From the lower point number, so both triangles of an edge find the same point.
            const int va = std::min(v[i], v[(i + 1) % 3]), vb = std::max(v[i], v[(i + 1) % 3]);
            const model::PointRecord& a = m.points[static_cast<std::size_t>(va - 1)];
            const model::PointRecord& b = m.points[static_cast<std::size_t>(vb - 1)];
            const bool a_up = a.Z >= rel, b_up = b.Z >= rel;
            if (a_up == b_up || n == 2) continue;
            const double s = (rel - a.Z) / (double(b.Z) - a.Z);
            found[n++] = {edge_key(va, vb), {a.X + s * (double(b.X) - a.X), a.Y + s * (double(b.Y) - a.Y)}};
        }
        if (n == 2) segments.push_back({found[0], found[1]});
    }
    std::multimap<uint32_t, std::size_t> at_edge;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        at_edge.emplace(segments[i].first.edge, i);
        at_edge.emplace(segments[i].second.edge, i);
    }
    std::vector<bool> used(segments.size(), false);
    // Follows the line from segment `start` across `towards`, appending the far ends; true when
    // it comes back to `start` (a loop). It stops at the outer edge, and where a damaged mesh
    // gives an edge more than two segments.
    const auto walk = [&](std::size_t start, uint32_t towards, ContourLine& line) {
        std::size_t s = start;
        uint32_t edge = towards;
        for (;;) {
            if (at_edge.count(edge) != 2) return false;
            const auto [lo, hi] = at_edge.equal_range(edge);
            std::size_t o = s;
            for (auto it = lo; it != hi; ++it)
                if (it->second != s) o = it->second;
            if (o == s) return false;
            if (o == start) return true;
            if (used[o]) return false;
            used[o] = true;
            const Crossing& far = segments[o].first.edge == edge ? segments[o].second : segments[o].first;
            line.points.push_back(far.at);
            edge = far.edge;
            s = o;
        }
    };
    std::vector<ContourLine> lines;
    // Open lines first, from their ends, then the loops.
    const auto start_line = [&](std::size_t i, bool from_end) {
        used[i] = true;
        ContourLine line;
        line.level = level;
        const Crossing& a = from_end ? segments[i].second : segments[i].first;
        const Crossing& b = from_end ? segments[i].first : segments[i].second;
        line.points = {a.at, b.at};
        line.closed = walk(i, b.edge, line);
        if (!line.closed && !from_end) {
            // Extend backwards too.
            ContourLine back;
            walk(i, a.edge, back);
            line.points.insert(line.points.begin(), back.points.rbegin(), back.points.rend());
        }
        if (line.closed) line.points.pop_back();  // the first point again
        // Touching points where the line passes a vertex exactly at the level.
        std::vector<ContourPoint> kept;
        for (const ContourPoint& p : line.points)
            if (kept.empty() || p.x != kept.back().x || p.y != kept.back().y) kept.push_back(p);
        line.points = std::move(kept);
        if (line.points.size() >= 2) lines.push_back(std::move(line));
    };
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (used[i]) continue;
        if (at_edge.count(segments[i].first.edge) != 2) start_line(i, false);
        else if (at_edge.count(segments[i].second.edge) != 2) start_line(i, true);
    }
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (!used[i]) start_line(i, false);
    return lines;
}

std::vector<ContourLine> contour_lines(const TinModel& m, double interval) {
    std::vector<ContourLine> all;
    for (double level : contour_levels(m, interval)) {
        const bool index = std::fmod(std::round(level / interval), 5.0) == 0;
        for (ContourLine& line : contours_at(m, level)) {
            line.index = index;
            all.push_back(std::move(line));
        }
    }
    return all;
}

}  // namespace tin
