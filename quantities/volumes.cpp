/*
 * Walks the stations in order and gives each a row: either the reason it is left out, or its areas
 * with the volumes back to the last station taken. The end-area volume comes first, then the
 * prismoidal correction from a middle section, then the curvature correction, and their sum feeds
 * the running totals behind the mass ordinate. For sections from a database the middle one is run
 * through the assembly session where possible; otherwise the two ends are averaged. The stations
 * must come in increasing order, since lengths and curve overlaps are differences between
 * neighbours.
 */
#include "quantities/volumes.hpp"

#include <algorithm>
#include <memory>

#include "alignment/alignment_run.hpp"

namespace quantities {

namespace {

// Stations beyond this number are counted in one closing warning instead of being named.
constexpr int named_warnings = 10;

// Values are compared exactly, and entries past the row count are ignored. The second loop bound
// keeps a count larger than the arrays from reading past them.
bool same_table(const plotdata::SlopeTable& a, const plotdata::SlopeTable& b) {
    if (a.rows != b.rows) return false;
    for (int i = 0; i < a.rows && i < plotdata::MAX_SLOPE_ROWS; ++i) {
        if (a.ratio[i] != b.ratio[i] || a.width[i] != b.width[i]) return false;
    }
    return true;
}

bool same_ditch(const plotdata::Ditch& a, const plotdata::Ditch& b) {
    if (a.count != b.count) return false;
    for (int i = 0; i < a.count && i < plotdata::MAX_DITCH_POINTS; ++i) {
        if (a.offset[i] != b.offset[i] || a.elevation[i] != b.elevation[i]) return false;
    }
    return true;
}

bool same_template(const plotdata::XSECT& a, const plotdata::XSECT& b) {
    return same_table(a.left_fill, b.left_fill) && same_table(a.left_cut, b.left_cut) &&
           same_table(a.right_fill, b.right_fill) && same_table(a.right_cut, b.right_cut) &&
           same_ditch(a.left_ditch, b.left_ditch) && same_ditch(a.right_ditch, b.right_ditch) &&
           a.left_fill_tie == b.left_fill_tie && a.left_cut_tie == b.left_cut_tie &&
           a.right_fill_tie == b.right_fill_tie && a.right_cut_tie == b.right_cut_tie;
}

Line line_of(const float* x, const float* y, int count) {
    Line l;
    for (int i = 0; i < count; ++i) {
        l.offset.push_back(x[i]);
        l.elevation.push_back(y[i]);
    }
    return l;
}

// A line into a record's point list; false when it holds more points than the list.
bool put_line(const Line& line, std::array<float, plotdata::MAX_SECTION_POINTS>& x,
              std::array<float, plotdata::MAX_SECTION_POINTS>& y, int16_t& count) {
    // Tested before anything is written, so a line that does not fit leaves the record's points
    // and count as they were.
    if (line.offset.size() > x.size()) return false;
    for (std::size_t i = 0; i < line.offset.size(); ++i) {
        x[i] = static_cast<float>(line.offset[i]);
        y[i] = static_cast<float>(line.elevation[i]);
    }
    count = static_cast<int16_t>(line.offset.size());
    return true;
}

// The middle section assembled like the two ends; nothing when it cannot be.
std::optional<Difference> assembled_middle(const Station& a, const Station& b, AssemblySession& assembly) {
    // Both stations must hold an unassembled section; middle_section checks that before calling.
    const plotdata::XSECT& p = *a.unassembled;
    const plotdata::XSECT& q = *b.unassembled;
    if (!same_template(p, q)) return std::nullopt;
    const Line ground = mean_line(a.existing, b.existing);
    // The finish lines are averaged as they stood before assembly, because the assembly then
    // completes the result against the middle ground.
    const Line design = mean_line(line_of(p.finish_offset.data(), p.finish_elevation.data(), p.finish_count),
                                  line_of(q.finish_offset.data(), q.finish_elevation.data(), q.finish_count));
    // Copying one end brings the template along, which same_template has shown to be equal at both
    // ends.
    plotdata::XSECT m = p;
    m.station = static_cast<float>((a.station + b.station) / 2);
    // The points come from sections already shifted, so the copy carries no shift of its own.
    m.finish_shift = 0;
    if (ground.offset.empty() || design.offset.empty() ||
        !put_line(ground, m.existing_offset, m.existing_elevation, m.existing_count) ||
        !put_line(design, m.finish_offset, m.finish_elevation, m.finish_count)) {
        return std::nullopt;
    }
    // A middle section the assembly cannot complete is taken the other way.
    if (!assembly.assemble(m).empty()) return std::nullopt;
    // The finish line is read back from the record, where the assembly has completed it.
    return difference(ground, line_of(m.finish_offset.data(), m.finish_elevation.data(), m.finish_count));
}

// The moment (cut or fill) at station t between two stations, linear between them.
double moment_at(double t, double s0, double s1, double m0, double m1) {
    // The stations must differ; curvature_correction calls this only for a stretch of positive
    // length between them. Moments 40 at 0 and 80 at 100 give 50 at 25.
    return m0 + (m1 - m0) * (t - s0) / (s1 - s0);
}

// Pappus: on a curve a section's area sweeps the length of its centroid's path, the
// centreline's length times (radius + side x eccentricity) / radius. With the moments of the
// two end areas linear between the stations, the correction is the integral of
// side x moment / radius over the stretch on the curve.
CutFill curvature_correction(const Row& from, const Row& to, const std::vector<Curve>& curves) {
    CutFill c;
    const double s0 = from.station, s1 = to.station;
    for (const Curve& k : curves) {
        // The part of the curve that lies between the two stations; a curve that ends before or
        // starts after them leaves v at or below u.
        const double u = std::max(s0, k.from), v = std::min(s1, k.to);
        if (!(v > u) || !(k.radius > 0)) continue;
        // The trapezoid rule is exact for a linear moment. With sense 1, radius 200, a stretch of
        // 20 and moments 100 and 300 at its ends, the factor is 0.05 and the correction 20.
        const double factor = k.sense / k.radius * (v - u) / 2;
        c.cut += factor * (moment_at(u, s0, s1, from.areas.cut_moment, to.areas.cut_moment) +
                           moment_at(v, s0, s1, from.areas.cut_moment, to.areas.cut_moment));
        c.fill += factor * (moment_at(u, s0, s1, from.areas.fill_moment, to.areas.fill_moment) +
                            moment_at(v, s0, s1, from.areas.fill_moment, to.areas.fill_moment));
    }
    return c;
}

// Asked once the difference has come out empty, so when both lines are there and usable, lack of
// overlap is the reason left.
std::string why_left_out(const Station& s) {
    if (!s.unusable.empty()) return s.unusable;
    if (!s.has_finish) return "existing ground only";
    if (!s.has_existing) return "finish ground only";
    return "the lines do not overlap";
}

}  // namespace

Difference middle_section(const Station& a, const Station& b, AssemblySession* assembly) {
    // The session is null for section files and for plain end areas, and a middle that cannot be
    // assembled falls through to the average below.
    if (assembly && a.unassembled && b.unassembled) {
        if (std::optional<Difference> d = assembled_middle(a, b, *assembly)) return *d;
    }
    return mean(difference_on_ground(a.existing, a.finish), difference_on_ground(b.existing, b.finish));
}

Quantities compute_quantities(const std::vector<Station>& stations, const Settings& settings) {
    Quantities q;
    std::unique_ptr<AssemblySession> assembly;
    // The first station speaks for the whole list here; middle_section still looks at both
    // stations of each pair.
    const bool assembled = !stations.empty() && stations.front().unassembled.has_value();
    if (settings.prismoidal && assembled) assembly = std::make_unique<AssemblySession>();

    int left_out = 0;
    const Station* previous = nullptr;  // the last station taken, and its row
    // An index, not a pointer, because q.rows may move its elements as it grows.
    std::size_t previous_row = 0;
    bool gap = false;                   // a station left out since then
    CutFill cumulative;
    for (const Station& s : stations) {
        Row row;
        row.station = s.station;
        Difference d;
        // A station that lacks a line, or is unusable, keeps an empty difference and is left out
        // below.
        if (s.unusable.empty() && s.has_existing && s.has_finish) d = difference(s.existing, s.finish);
        if (d.empty()) {
            row.left_out = why_left_out(s);
            if (++left_out <= named_warnings) {
                q.warnings.push_back("station " + alignment::station_text(s.station) + ": " + row.left_out +
                                     (settings.join ? ": left out, its neighbours joined across it"
                                                    : ": left out of the volumes"));
            }
            // Rows left out keep zero in their cumulative and mass columns; the running sums carry
            // on at the next station taken.
            gap = true;
            q.rows.push_back(row);
            continue;
        }
        row.areas = areas(d);
        if (previous && (!gap || settings.join)) {
            row.has_volume = true;
            // This reference holds until the new row is pushed, so the push must stay after its
            // last use.
            const Row& before = q.rows[previous_row];
            row.from = before.station;
            const double length = row.station - row.from;
            const Areas& a0 = before.areas;
            // Over a length of 20, cut areas of 30 and 50 give 10 * 80 = 800.
            row.end_area = {length / 2 * (a0.cut + row.areas.cut), length / 2 * (a0.fill + row.areas.fill)};
            if (settings.prismoidal) {
                const Areas m = areas(middle_section(*previous, s, assembly.get()));
                // Only the difference from the end-area volume is kept. With a middle cut of 38
                // the example gives 20 / 6 * (30 + 152 + 50) = 773.33, a correction of -26.67.
                row.prismoidal = {length / 6 * (a0.cut + 4 * m.cut + row.areas.cut) - row.end_area.cut,
                                  length / 6 * (a0.fill + 4 * m.fill + row.areas.fill) - row.end_area.fill};
            }
            row.curvature = curvature_correction(before, row, settings.curves);
            row.volume = {row.end_area.cut + row.prismoidal.cut + row.curvature.cut,
                          row.end_area.fill + row.prismoidal.fill + row.curvature.fill};
            Totals& t = q.totals;
            t.end_area.cut += row.end_area.cut;
            t.end_area.fill += row.end_area.fill;
            t.prismoidal.cut += row.prismoidal.cut;
            t.prismoidal.fill += row.prismoidal.fill;
            t.curvature.cut += row.curvature.cut;
            t.curvature.fill += row.curvature.fill;
            cumulative.cut += row.volume.cut;
            cumulative.fill += row.volume.fill;
        }
        row.cumulative_cut = cumulative.cut;
        row.cumulative_fill = cumulative.fill;
        // With 1000 cut, 600 fill and a factor of 1.2 the ordinate is 1000 - 720 = 280.
        row.mass = cumulative.cut - settings.fill_factor * cumulative.fill;
        q.rows.push_back(row);
        // Done even after a gap that was not joined, so that volumes start again from this
        // station.
        previous = &s;
        previous_row = q.rows.size() - 1;
        gap = false;
    }
    if (left_out > named_warnings) {
        q.warnings.push_back("and " + std::to_string(left_out - named_warnings) + " more stations left out");
    }
    Totals& t = q.totals;
    // Taken from the running sums, so the net below equals the mass ordinate of the last station
    // taken.
    t.volume = cumulative;
    t.fill_factored = settings.fill_factor * cumulative.fill;
    t.net = cumulative.cut - t.fill_factored;
    return q;
}

}  // namespace quantities
