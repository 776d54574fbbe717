/*
 * Lays finished quantities out as a fixed-column report, a CSV table and the points of the mass
 * diagram. report_text runs up to three parts, for the sections, the surfaces and their
 * comparison; they append to one shared list of lines, which is then trimmed and joined. Headings,
 * station lines and totals agree in width by hand count alone, so a width changed in one place
 * must be changed in the others. Both tables keep a row for a station left out, while mass_diagram
 * drops it.
 */
#include "quantities/report.hpp"

#include <cmath>
#include <cstdio>

#include "alignment/alignment_run.hpp"
#include "suite/layout_format.hpp"
#include "toolkit/command_line.hpp"

namespace quantities {

namespace {

using alignment::station_text;

std::string F(double v, int width, int decimals) { return suite::fmt_F(v, width, decimals); }
std::string A(const std::string& text, int width) { return suite::fmt_A(text, width); }

// Finish minus existing at the centreline, as a cut (C) or fill (F) depth.
std::string depth_text(const std::optional<double>& d) {
    if (!d) return std::string(10, ' ');
    // True for negative zero as well; printing a literal 0 gives an exact zero neither a letter
    // nor a minus sign.
    if (*d == 0) return F(0, 10, 2);
    // The sign becomes the letter: -1.5 gives C with 1.50 in 7 columns, and these 8 characters go
    // into the 10 of CL DEPTH.
    return A(std::string(*d < 0 ? "C" : "F") + F(std::fabs(*d), 7, 2), 10);
}

// A full row is 125 characters, as the heading in sections_part: 1 + 10 for the station, four
// columns of 11, one of 10, five of 12.
std::string station_line(const Row& r) {
    std::string line = " " + A(station_text(r.station), 10);
    if (!r.left_out.empty()) return line + "   left out: " + r.left_out;
    const Areas& a = r.areas;
    line += F(a.cut, 11, 2) + F(a.fill, 11, 2) + F(a.cut_width, 11, 2) + F(a.fill_width, 11, 2) + depth_text(a.centre);
    // Without the 24 blanks for a row that has no volume, the cumulative figures would slide left
    // under the wrong headings.
    line += r.has_volume ? F(r.volume.cut, 12, 1) + F(r.volume.fill, 12, 1) : std::string(24, ' ');
    line += F(r.cumulative_cut, 12, 1) + F(r.cumulative_fill, 12, 1) + F(r.mass, 12, 1);
    return line;
}

// A line of the totals: its name, then values in columns of 14.
std::string named(const std::string& what) { return "   " + what + std::string(what.size() < 30 ? 30 - what.size() : 0, ' '); }
// The name field is 3 + 30 = 33 characters, as is the TOTALS heading's 7 + 26, so the values end
// under CUT and FILL. A name over 30 gets no padding, since the unsigned subtraction would wrap to
// a huge length.
std::string pair_line(const std::string& what, double cut, double fill) { return named(what) + F(cut, 14, 1) + F(fill, 14, 1); }
std::string value_line(const std::string& what, double v, bool fill_column) {
    return named(what) + (fill_column ? std::string(14, ' ') : "") + F(v, 14, 1);
}

// Unpadded, unlike F, for numbers set inside a sentence.
std::string number_text(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Needs at least one row: the station range reads the first and the last.
void sections_part(const SectionResult& s, std::vector<std::string>& out) {
    const Quantities& q = s.quantities;
    int taken = 0;
    for (const Row& r : q.rows) taken += r.left_out.empty() ? 1 : 0;
    out.push_back(" Sections     " + s.source);
    out.push_back(" Stations     " + station_text(q.rows.front().station) + " to " + station_text(q.rows.back().station) +
                  ", " + std::to_string(q.rows.size()) + " stations, " + std::to_string(taken) + " with cut and fill");
    out.push_back(std::string(" Method       ") +
                  (s.prismoidal ? "prismoidal formula (its correction to the average end area shown apart)"
                                : "average end area"));
    // An empty alignment name means no curvature correction; the same test decides the curvature
    // line of the totals.
    if (!s.alignment.empty()) {
        out.push_back(" Curvature    corrected on the " + std::to_string(s.curves) + " curve" + (s.curves == 1 ? "" : "s") +
                      " of " + s.alignment);
    }
    out.push_back(" Fill factor  " + number_text(s.fill_factor, 3) + " (the mass ordinate is cut less fill times it)");
    out.push_back(std::string(" Gaps         ") +
                  (s.join ? "a station left out is joined across" : "no volume across a station left out"));
    out.push_back("");
    out.push_back(" " + A("STATION", 10) + A("CUT AREA", 11) + A("FILL AREA", 11) + A("CUT WIDTH", 11) +
                  A("FILL WIDTH", 11) + A("CL DEPTH", 10) + A("CUT VOLUME", 12) + A("FILL VOLUME", 12) +
                  A("CUMUL. CUT", 12) + A("CUMUL. FILL", 12) + A("MASS ORD.", 12));
    out.push_back("");
    for (const Row& r : q.rows) out.push_back(station_line(r));
    out.push_back("");
    out.push_back(" TOTALS" + std::string(26, ' ') + "           CUT          FILL");
    const Totals& t = q.totals;
    out.push_back(pair_line("average end area", t.end_area.cut, t.end_area.fill));
    if (s.prismoidal) out.push_back(pair_line("prismoidal correction", t.prismoidal.cut, t.prismoidal.fill));
    if (!s.alignment.empty()) out.push_back(pair_line("curvature correction", t.curvature.cut, t.curvature.fill));
    out.push_back(pair_line("volume", t.volume.cut, t.volume.fill));
    // At a factor of exactly 1 the factored fill is not printed and the label of the net drops the
    // factor.
    if (s.fill_factor != 1) out.push_back(value_line("fill x " + number_text(s.fill_factor, 3), t.fill_factored, true));
    out.push_back(value_line(s.fill_factor != 1 ? "net, cut less fill x factor" : "net, cut less fill", t.net, false));
    std::string balance = " Balance stations";
    if (s.balance.empty()) balance += " none";
    for (double b : s.balance) balance += " " + station_text(b);
    out.push_back(balance);
    // Two optionals tell three cases apart: no distance prints nothing, a distance without a
    // free_haul prints the "none" line, and both print the haul.
    if (s.free_haul_distance) {
        std::string line = " Free haul within " + number_text(*s.free_haul_distance, 2) + ": ";
        if (const auto& f = s.free_haul) {
            line += number_text(f->volume, 1) + " between " + station_text(f->from) + " and " + station_text(f->to) +
                    (f->forward ? " (a crest: carried forward" : " (a sag: carried back") + ", chord at ordinate " +
                    number_text(f->level, 1) + ")";
        } else {
            line += "none (no loop of the mass diagram is that wide)";
        }
        out.push_back(line);
    }
}

void surfaces_part(const SurfaceResult& s, std::vector<std::string>& out) {
    const SurfaceVolumes& v = s.volumes;
    out.push_back(" SURFACES     " + s.existing + " (existing ground) and " + s.design + " (design)" +
                  (s.boundary.empty() ? "" : ", inside the boundary of " + s.boundary));
    out.push_back(value_line("plan area where both exist", v.area, false));
    out.push_back(pair_line("plan area of cut and fill", v.cut_area, v.fill_area));
    out.push_back(" TOTALS" + std::string(26, ' ') + "           CUT          FILL");
    out.push_back(pair_line("volume", v.cut, v.fill));
    out.push_back(value_line("net, cut less fill", v.cut - v.fill, false));
}

// Works from cut and fill volumes without the fill factor, taking the sections' net afresh instead
// of from totals.net, so that both methods are compared alike. A positive difference means the
// sections give more.
void comparison_part(const SectionResult& s, const SurfaceResult& f, std::vector<std::string>& out) {
    const CutFill& a = s.quantities.totals.volume;
    const SurfaceVolumes& b = f.volumes;
    auto line = [](const std::string& what, double cut, double fill, double net) {
        return pair_line(what, cut, fill) + F(net, 14, 1);
    };
    // The surfaces are the base: 1050 by sections against 1000 by surfaces gives 100 x 50 / 1000 =
    // 5.0. A base of zero gives 0.0 instead of a division by zero.
    auto share = [](double x, double of) { return of != 0 ? 100 * x / of : 0.0; };
    out.push_back(" SECTIONS AGAINST SURFACES" + std::string(7, ' ') + "           CUT          FILL           NET");
    out.push_back(line("by sections", a.cut, a.fill, a.cut - a.fill));
    out.push_back(line("by surfaces", b.cut, b.fill, b.cut - b.fill));
    out.push_back(line("difference", a.cut - b.cut, a.fill - b.fill, (a.cut - a.fill) - (b.cut - b.fill)));
    out.push_back(pair_line("difference, per cent", share(a.cut - b.cut, b.cut), share(a.fill - b.fill, b.fill)));
}

std::string csv_number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    return std::string(text) == "-0.000" ? "0.000" : text;
}

}  // namespace

std::vector<MassPoint> mass_diagram(const Quantities& q) {
    std::vector<MassPoint> d;
    for (const Row& r : q.rows) {
        if (r.left_out.empty()) d.push_back({r.station, r.mass});
    }
    return d;
}

// Either pointer may be null and its part is then skipped; the comparison needs both.
std::string report_text(const SectionResult* sections, const SurfaceResult* surfaces) {
    std::vector<std::string> out;
    out.push_back(" QUANTITIES   earthwork quantities (earthwork design suite " + std::string(toolkit::SUITE_VERSION) + ")");
    out.push_back("");
    if (sections) {
        sections_part(*sections, out);
        out.push_back("");
    }
    if (surfaces) {
        surfaces_part(*surfaces, out);
        out.push_back("");
    }
    if (sections && surfaces) {
        comparison_part(*sections, *surfaces, out);
        out.push_back("");
    }
    std::string text;
    // A non-const reference, because the trimming shortens the stored line itself before it is
    // joined.
    for (std::string& line : out) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
    }
    return text;
}

// The header names 18 columns, so a row needs 17 commas, with its values in the header's order.
std::string csv_text(const SectionResult& s) {
    std::string text =
        "station,cut_area,fill_area,cut_width,fill_width,centre_depth,cut_volume,fill_volume,"
        "cut_end_area,fill_end_area,cut_prismoidal,fill_prismoidal,cut_curvature,fill_curvature,"
        "cumulative_cut,cumulative_fill,mass_ordinate,note\n";
    for (const Row& r : s.quantities.rows) {
        char station[64];
        std::snprintf(station, sizeof station, "%.2f", r.station);
        text += station;
        if (!r.left_out.empty()) {
            // Sixteen commas pass over the empty fields; the seventeenth, before the reason, puts
            // it in the note column.
            text += std::string(16, ',') + ",left out: " + r.left_out + "\n";
            continue;
        }
        const Areas& a = r.areas;
        for (double v : {a.cut, a.fill, a.cut_width, a.fill_width}) text += "," + csv_number(v);
        // No centre depth gives an empty field, which a reader can tell from a depth of 0.000.
        text += "," + (a.centre ? csv_number(*a.centre) : std::string());
        if (r.has_volume) {
            for (double v : {r.volume.cut, r.volume.fill, r.end_area.cut, r.end_area.fill, r.prismoidal.cut,
                             r.prismoidal.fill, r.curvature.cut, r.curvature.fill}) {
                text += "," + csv_number(v);
            }
        } else {
            // Stands for the eight fields from cut_volume to fill_curvature, keeping the
            // cumulative values in their columns.
            text += std::string(8, ',');
        }
        for (double v : {r.cumulative_cut, r.cumulative_fill, r.mass}) text += "," + csv_number(v);
        // Ends the 17 fields written (1 + 4 + 1 + 8 + 3) and leaves the note empty.
        text += ",\n";
    }
    return text;
}

}  // namespace quantities
