/*
 * Asks for a terrain model on the console, finds the smallest and largest coordinates of its
 * points, and prints them with the counts and the centre. The open model is shared state behind
 * the model calls: open_model must succeed first, because model_extent and report_lines both read
 * its header. Points are held relative to a centre X0, Y0, Z0, which model_extent adds back before
 * the values are formatted.
 */
#include "velkaro/statistics.hpp"

#include "model/model_files.hpp"
#include "suite/console.hpp"
#include "suite/files.hpp"
#include "suite/layout_format.hpp"
#include "suite/program.hpp"

namespace velkaro {

namespace {

// When the layout yields no result, out stays as it was and the caller is not told.
void lines_of(std::string_view layout, const std::vector<suite::LayoutValue>& values,
              std::vector<std::string>& out) {
    if (const auto lines = suite::apply_layout(layout, values)) {
        out.insert(out.end(), lines->begin(), lines->end());
    }
}

}  // namespace

void show_banner() {
    const int s = Units::screen;
    suite::write_line(s, "");
    suite::write_line(s, "     VELKARO version 1.00");
    suite::write_line(s, "     Earthwork design suite - terrain model statistics");
    suite::write_line(s, "     All rights reserved");
    suite::write_line(s, "");
    suite::write_line(s, "");
}

void open_model() {
    for (;;) {
        const suite::Answer name = suite::ask_name(Units::keyboard, Units::screen,
                                                   "Enter name of TERRAIN MODEL ? ", 40);
        if (name.end) suite::stop_normally();
        // A zero result ends the loop with the model open; any other result asks for a name again.
        if (!model::OPNDTM(Units::triangles, Units::points, name.text)) return;
    }
}

Extent model_extent() {
    const model::TMHEAD& h = model::model_header();
    model::PointRecord p;
    model::GETPNT(1, p);
    // Point 1 seeds all six bounds, so the loop starts at 2. With bounds starting at zero, points
    // lying between 50 and 80 would give a minimum of 0.
    Extent e{p.X, p.X, p.Y, p.Y, p.Z, p.Z};
    for (int n = 2; n <= h.NPNT; ++n) {
        model::GETPNT(n, p);
        if (p.X < e.xmin) e.xmin = p.X;
        if (p.X > e.xmax) e.xmax = p.X;
        if (p.Y < e.ymin) e.ymin = p.Y;
        if (p.Y > e.ymax) e.ymax = p.Y;
        if (p.Z < e.zmin) e.zmin = p.Z;
        if (p.Z > e.zmax) e.zmax = p.Z;
    }
    // The single accumulators take the centre in double and are rounded back.
    e.xmin = static_cast<float>(e.xmin + h.X0);
    e.xmax = static_cast<float>(e.xmax + h.X0);
    e.ymin = static_cast<float>(e.ymin + h.Y0);
    e.ymax = static_cast<float>(e.ymax + h.Y0);
    e.zmin = static_cast<float>(e.zmin + h.Z0);
    e.zmax = static_cast<float>(e.zmax + h.Z0);
    return e;
}

std::vector<std::string> report_lines(const Extent& e) {
    const model::TMHEAD& h = model::model_header();
    std::vector<std::string> out;
    lines_of("(/,6X,'Number of points: ',I5,3X,'Number of triangles: ',I5,/)",
             {static_cast<long long>(h.NPNT), static_cast<long long>(h.NTRI)}, out);
    lines_of("(20X,'-- MIN --',20X,'-- MAX --',/)", {}, out);
    lines_of("(5X,'X coordinate',3X,F9.1,20X,F9.1)", {double(e.xmin), double(e.xmax)}, out);
    lines_of("(5X,'Y coordinate',3X,F9.1,20X,F9.1)", {double(e.ymin), double(e.ymax)}, out);
    lines_of("(5X,'Z coordinate',3X,F9.1,20X,F9.1)", {double(e.zmin), double(e.zmax)}, out);
    // The centre as "(/,5X,'Center point X, Y, Z = ',3F10.2,//)", except that a value filling
    // its field (a northing of seven digits) is kept apart from the one before it by a blank.
    auto apart = [](double v) {
        // The field is ten characters with two decimals: 1234567.89 fills it and gets a blank in
        // front, while 234567.89 takes nine, so its padding already separates it.
        const std::string field = suite::fmt_F(v, 10, 2);
        return field.front() == ' ' ? field : " " + field;
    };
    out.push_back("");
    // X follows the blank that ends the label, so only Y and Z need apart.
    out.push_back("     Center point X, Y, Z = " + suite::fmt_F(h.X0, 10, 2) + apart(h.Y0) + apart(h.Z0));
    out.push_back("");
    out.push_back("");
    return out;
}

void write_report(const Extent& extent) {
    for (const std::string& line : report_lines(extent)) suite::write_line(Units::screen, line);
}

}  // namespace velkaro
