// A surface as a terrain command file: the points that lie on no break line as POINTS cards,
// each break line as a PATH card and continuation cards (CLOSE when it returns to its start),
// BUILD_MODEL last. Coordinates to a tenth of a millimetre, one point a card.
#include <cmath>
#include <cstdio>
#include <set>

#include "model/model_files.hpp"
#include "ptconv/command_lines.hpp"
#include "tinconv/convert.hpp"
#include "toolkit/output_files.hpp"

namespace tinconv {

namespace {

// Coordinates to a tenth of a millimetre.
constexpr int decimals = 4;

std::string card(const std::string& keyword, const SurfacePoint& p) {
    return ptconv::command_card(keyword, {p.x, p.y, p.z}, decimals);
}

// A point as its cards write it: points that are one there are one here.
std::string triple(const SurfacePoint& p) { return card("", p); }

// A point TERRAIN would refuse: a ToolError naming it, where it would otherwise be written in
// full into a card longer than TERRAIN reads.
void check_point(const SurfacePoint& p, const std::string& source, const std::string& which) {
    for (double v : {p.x, p.y, p.z}) {
        if (!model::takes_coordinate(v)) {
            throw toolkit::ToolError(source + ": " + which + " has a coordinate beyond 1E15, more than terrain takes");
        }
    }
}

}  // namespace

std::string command_file(const Surface& s, const std::string& source) {
    for (std::size_t i = 0; i < s.points.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        check_point(s.points[i], source, s.cg_points ? "CgPoint " + n : "point " + n + " of the surface");
    }
    for (std::size_t l = 0; l < s.breaklines.size(); ++l) {
        for (std::size_t i = 0; i < s.breaklines[l].size(); ++i) {
            check_point(s.breaklines[l][i], source,
                        "point " + std::to_string(i + 1) + " of break line " + std::to_string(l + 1));
        }
    }
    // The names come from the document and the command line: no line end of theirs may start
    // a card.
    const std::string note = std::string(s.cg_points ? "CgPoints" : "Surface") +
                             (s.name.empty() ? "" : " " + toolkit::printable(s.name)) + " from " +
                             toolkit::printable(source) + ", by tinconv";
    std::string out;
    const auto line = [&](const std::string& card) { out += card + "\n"; };
    for (const std::string& c : ptconv::comment_cards(note)) line(c);
    // A point on a break line is written with the line only: twice, terrain would keep one copy
    // and the line could lose the other.
    std::set<std::string> on_lines;
    for (const auto& breakline : s.breaklines)
        for (const SurfacePoint& p : breakline) on_lines.insert(triple(p));
    for (const SurfacePoint& p : s.points) {
        const std::string t = triple(p);
        if (!on_lines.count(t)) line(card("POINTS", p));
    }
    for (const auto& breakline : s.breaklines) {
        std::size_t n = breakline.size();
        const bool closed = n > 2 && triple(breakline.front()) == triple(breakline.back());
        if (closed) --n;
        for (std::size_t i = 0; i < n; ++i) line(card(i == 0 ? "PATH" : "*", breakline[i]));
        if (closed) line("CLOSE");
    }
    line("BUILD_MODEL");
    return out;
}

}  // namespace tinconv
