/*
 * Runs the quantities tool from its arguments to its output files. The arguments are parsed into
 * one set of options, with wrong combinations refused before any section or model is read.
 * Sections and surfaces are then measured independently, each only if asked for, and a single
 * report is written from whichever results exist. The report, table and picture are all composed
 * in memory first and committed together at the end, so a failure while measuring leaves no output
 * behind.
 */
#include "quantities/quantities_tool.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "alignment/alignment_run.hpp"
#include "quantities/alignment_curves.hpp"
#include "quantities/charts.hpp"
#include "quantities/report.hpp"
#include "quantities/section_input.hpp"
#include "quantities/surface_volume.hpp"
#include "render/canvas.hpp"
#include "tin/tin_model.hpp"
#include "toolkit/messages.hpp"
#include "toolkit/output_files.hpp"

namespace quantities {

// The help text and the option table in parse are kept apart, so a new option has to be entered in
// both. The name is also the one warn puts to its messages.
const toolkit::ToolInfo INFO = {
    "quantities",
    "quantities [options] DATABASE\n"
    "       quantities [options] SECTIONS...\n"
    "       quantities --surfaces EXISTING DESIGN [--boundary FILE] [options] [DATABASE | SECTIONS...]",
    "Earthwork quantities: cut and fill areas at every station, the volumes between stations and\n"
    "the mass haul, from a cross-section database (each section completed with its ditches and\n"
    "side slopes as murvo draws it) or from section files of tolm or sorvin (a merged file, or an\n"
    "EXIST and a FINISH file, taken as they are); and the volume between an existing-ground model\n"
    "and a design model, on its own or as a check of the sections' volumes.\n"
    "\n"
    "  --from STATION, --to STATION  the stations to cover (1234.56 or 12+34.56; default all)\n"
    "  --method end-area|prismoidal  average end area (default), or the prismoidal formula with its\n"
    "                      correction shown apart\n"
    "  --alignment FILE    the tolm input file the sections were cut along: volumes on its curves\n"
    "                      corrected for the curvature (Pappus), shown apart\n"
    "  --fill-factor F     fill volumes times F in the mass ordinate (above 1 for shrinkage,\n"
    "                      below 1 for bulking; default 1)\n"
    "  --join              join the neighbours of a station left out (one ground only, or lines\n"
    "                      that do not overlap); by default no volume is counted across it\n"
    "  --free-haul D       the largest free haul within the distance D\n"
    "  --surfaces EXISTING DESIGN  the two models (SITE or SITE.HED): the cut and fill between\n"
    "                      them where both exist, and with sections, both and their difference\n"
    "  --boundary FILE     only inside this polygon: a terrain command file's DEFINE_BOUNDARY,\n"
    "                      or a vertex a line, X Y (with --surfaces)\n"
    "  -o, --output FILE   the report (default standard output)\n"
    "  --csv FILE          the station table as CSV\n"
    "  --chart FILE        the mass haul and the cut and fill areas as a picture (.svg .pdf .png)\n",
    "Output files are written whole or not at all.\n",
    "",
};

namespace {

// Within this of a station given by --from or --to a station counts as that one: stations are
// shown to the hundredth.
constexpr double station_tolerance = 0.005;

void warn(const std::string& text) { toolkit::warning(INFO.name, text); }

// Turns the reader's own error into the toolkit's, keeping its text, so that a model that cannot
// be read is reported like the tool's other faults.
tin::TinModel model(const std::string& name) {
    try {
        return tin::read_model(name);
    } catch (const tin::ModelError& e) {
        throw toolkit::ToolError(e.what());
    }
}

}  // namespace

double station_argument(const std::string& option, const std::string& text) {
    // The search starts at the second character, so a leading plus is read as a sign and not as
    // the station separator.
    const std::size_t plus = text.find('+', 1);
    auto parse = [&](const std::string& part, double& v) {
        char* end = nullptr;
        v = std::strtod(part.c_str(), &end);
        // The character test refuses forms strtod would accept, such as "1e3", hexadecimal numbers
        // and "inf".
        return !part.empty() && *end == '\0' && std::isfinite(v) &&
               part.find_first_not_of("0123456789+-.") == std::string::npos;
    };
    double value = 0;
    if (plus == std::string::npos) {
        if (parse(text, value)) return value;
    } else {
        double hundreds = 0, rest = 0;
        const std::string h = text.substr(0, plus), r = text.substr(plus + 1);
        // The part before the plus must be a whole number of hundreds and the part after it lie
        // from 0 up to but not including 100, without a sign of its own. "12+34.56" passes and
        // gives 1234.56, while "12+134" is refused.
        if (parse(h, hundreds) && parse(r, rest) && hundreds == std::trunc(hundreds) && rest >= 0 && rest < 100 &&
            r.find_first_of("+-") == std::string::npos) {
            // The sign is read from the text because "-0" as a number compares equal to zero and
            // would lose it: "-0+50" is station -50. The sign covers both parts, so "-12+34.56" is
            // -1234.56.
            const bool negative = h[0] == '-';
            return (negative ? -1 : 1) * (std::fabs(hundreds) * 100 + rest);
        }
    }
    throw toolkit::UsageError(option + " needs a station such as 1234.56 or 12+34.56, not '" + text + "'");
}

namespace {

// What the command line asks for.
struct Options {
    std::vector<std::string> inputs;    // a database or section files
    std::vector<std::string> surfaces;  // the existing model and the design
    Settings settings;
    std::string alignment, boundary;
    std::optional<double> from, to, free_haul;
    std::string report, csv, chart;     // empty: not asked for (the report: standard output)
    std::optional<render::Format> chart_format;
};

// No output may replace an input or another output, and no input may be given twice.
void check_files(const Options& o) {
    std::vector<std::filesystem::path> read(o.inputs.begin(), o.inputs.end());
    for (const std::string& f : {o.alignment, o.boundary}) read.push_back(f);
    for (const std::string& m : o.surfaces) {
        // A model may be named with or without its extension, so both spellings are guarded
        // against being overwritten.
        read.push_back(m);
        read.push_back(m + ".HED");
    }
    for (std::size_t i = 0; i < o.inputs.size(); ++i) {
        // Comparing each input only with those before it visits every pair once.
        for (std::size_t j = 0; j < i; ++j) {
            if (toolkit::same_file(o.inputs[i], o.inputs[j])) throw toolkit::UsageError(o.inputs[i] + " is given twice");
        }
    }
    toolkit::refuse_overwrite({o.report, o.csv, o.chart}, read);
}

// Checks everything that can be judged from the command line alone, so that a mistake in it is
// reported before the long work of reading and measuring.
Options parse(const std::vector<std::string>& arguments) {
    Options o;
    const toolkit::CommandLine line(arguments,
                                    {{"surfaces", 0, 2},
                                     {"from", 0, 1},        {"to", 0, 1},
                                     {"method", 0, 1},      {"alignment", 0, 1},
                                     {"fill-factor", 0, 1}, {"join", 0, 0},
                                     {"free-haul", 0, 1},   {"boundary", 0, 1},
                                     {"output", 'o', 1},    {"csv", 0, 1},
                                     {"chart", 0, 1}});
    o.inputs = line.positional();
    o.surfaces = line.values("surfaces");
    if (o.inputs.empty() && o.surfaces.empty()) {
        throw toolkit::UsageError("give a database, section files, or --surfaces EXISTING DESIGN");
    }
    // With surfaces alone there are no stations to work on, so options that concern sections are
    // refused instead of being ignored. The run function relies on this: it uses the section
    // result for the table and the picture without testing it.
    if (o.inputs.empty()) {
        for (const char* name : {"from", "to", "method", "alignment", "fill-factor", "join", "free-haul", "csv", "chart"}) {
            if (line.has(name)) {
                throw toolkit::UsageError(std::string("--") + name + " works on sections: give a database or section files");
            }
        }
    }
    if (line.has("boundary") && o.surfaces.empty()) throw toolkit::UsageError("--boundary needs --surfaces");
    const std::string method = line.value("method", "end-area");
    if (method != "end-area" && method != "prismoidal") {
        throw toolkit::UsageError("--method must be end-area or prismoidal, not '" + method + "'");
    }
    o.settings.prismoidal = method == "prismoidal";
    o.settings.fill_factor = line.positive("fill-factor", 1);
    o.settings.join = line.has("join");
    // The value is stored only when the option was given, since an empty optional is what later
    // says that no free haul was asked for; the 1 passed as default is therefore not used.
    if (line.has("free-haul")) o.free_haul = line.positive("free-haul", 1);
    if (line.has("from")) o.from = station_argument("--from", line.value("from"));
    if (line.has("to")) o.to = station_argument("--to", line.value("to"));
    // Equal stations are allowed and choose the sections at that one station, within the
    // tolerance.
    if (o.from && o.to && *o.to < *o.from) throw toolkit::UsageError("--to lies before --from");
    // An option given with an empty name would look the same as one not given, because empty
    // strings mean "not asked for" in the options.
    for (const char* name : {"alignment", "boundary", "output", "csv", "chart"}) {
        if (line.has(name) && line.value(name).empty()) throw toolkit::UsageError(std::string("--") + name + " needs a file name");
    }
    o.alignment = line.value("alignment");
    o.boundary = line.value("boundary");
    o.report = line.value("output");
    o.csv = line.value("csv");
    o.chart = line.value("chart");
    if (!o.chart.empty()) {
        // The picture's format follows from the file name, so an unsuitable name is refused here
        // and not after the quantities have been computed.
        o.chart_format = render::format_of_file(o.chart);
        if (!o.chart_format) throw toolkit::UsageError(toolkit::not_a_picture_name("chart", o.chart));
    }
    // Comes last because it needs the input, surface and output names already filled in.
    check_files(o);
    return o;
}

// The sections read, those asked for measured.
SectionResult measure_sections(Options& o) {
    SectionResult s;
    if (!o.alignment.empty()) {
        s.alignment = o.alignment;
        o.settings.curves = alignment_curves(o.alignment);
        s.curves = static_cast<int>(o.settings.curves.size());
    }
    Sections read_in;
    // Only a database given alone takes this branch; in the other one a database among several
    // inputs is refused before any section file is read.
    if (o.inputs.size() == 1 && is_database(o.inputs.front())) {
        read_in = read_database(o.inputs.front());
        s.source = o.inputs.front() + ": a cross-section database, each section completed by its template";
    } else {
        for (const std::string& name : o.inputs) {
            if (is_database(name)) {
                throw toolkit::UsageError(name + " is a database: a database is read alone, not with section files");
            }
        }
        read_in = read_section_files(o.inputs);
        s.source = o.inputs.front();
        for (std::size_t i = 1; i < o.inputs.size(); ++i) s.source += " " + o.inputs[i];
        s.source += ": sections as they are";
    }
    // The reader's warnings are passed on before the choice of stations, so they appear even if no
    // section is left and the run stops.
    for (const std::string& w : read_in.warnings) warn(w);
    std::vector<Station> chosen;
    for (Station& st : read_in.stations) {
        // Both limits are widened by the tolerance. With --from 1234.56 a section at 1234.557 is
        // kept, since it is shown as 1234.56, while one at 1234.55 is left out.
        if (o.from && st.station < *o.from - station_tolerance) continue;
        if (o.to && st.station > *o.to + station_tolerance) continue;
        // The station is moved out, so the list that was read must not be used after this loop.
        chosen.push_back(std::move(st));
    }
    if (chosen.empty()) {
        throw toolkit::ToolError("no section lies between the stations asked for (" +
                                 (o.from ? alignment::station_text(*o.from) : std::string("the first")) + " to " +
                                 (o.to ? alignment::station_text(*o.to) : std::string("the last")) + ")");
    }
    s.prismoidal = o.settings.prismoidal;
    s.fill_factor = o.settings.fill_factor;
    s.join = o.settings.join;
    // Only the chosen stations are passed on, so no volume reaches from the first or last of them
    // to a section outside the limits.
    s.quantities = compute_quantities(chosen, o.settings);
    for (const std::string& w : s.quantities.warnings) warn(w);
    // One diagram serves both the balance stations and the free haul, so the two agree with each
    // other.
    const std::vector<MassPoint> diagram = mass_diagram(s.quantities);
    s.balance = balance_stations(diagram);
    // The distance is kept beside the result so that "not asked for" can be told from "no such
    // loop found": the first leaves both empty, the second only the result.
    s.free_haul_distance = o.free_haul;
    if (o.free_haul) s.free_haul = free_haul(diagram, *o.free_haul);
    return s;
}

SurfaceResult measure_surfaces(const Options& o) {
    SurfaceResult r;
    // The order on the command line decides the roles: the first model is the existing ground, the
    // second the design.
    const tin::TinModel existing = model(o.surfaces[0]);
    const tin::TinModel design = model(o.surfaces[1]);
    std::vector<std::filesystem::path> model_files(existing.files.begin(), existing.files.end());
    model_files.insert(model_files.end(), design.files.begin(), design.files.end());
    // The check made while parsing knew only the names as typed. Now that the models list the
    // files they were read from, the outputs are checked against those too, still before anything
    // is written.
    toolkit::refuse_overwrite({o.report, o.csv, o.chart}, model_files);
    r.existing = existing.name;
    r.design = design.name;
    r.boundary = o.boundary;
    std::optional<Polygon> boundary;
    // Left empty without --boundary, in which case the volumes are not limited to a polygon.
    if (!o.boundary.empty()) boundary = read_boundary(o.boundary);
    try {
        r.volumes = surface_volumes(existing, design, boundary);
    } catch (const toolkit::ToolError& e) {
        throw toolkit::ToolError(o.boundary + ": " + e.what());  // the boundary's triangles failed
    }
    // Models that do not overlap are no error: the run goes on with a warning, and the report is
    // still written.
    if (r.volumes.area == 0) {
        warn(r.existing + " and " + r.design + " have no area in common" + (boundary ? " inside the boundary" : ""));
    }
    return r;
}

}  // namespace

void run(const std::vector<std::string>& arguments) {
    Options o = parse(arguments);
    std::optional<SectionResult> sections;
    // Sections are measured before surfaces, so their warnings come first.
    if (!o.inputs.empty()) sections = measure_sections(o);
    std::optional<SurfaceResult> surfaces;
    if (!o.surfaces.empty()) surfaces = measure_surfaces(o);

    // A null pointer tells the report that the part was not measured; parse has made sure that at
    // least one of the two is there.
    const std::string report = report_text(sections ? &*sections : nullptr, surfaces ? &*surfaces : nullptr);
    toolkit::OutputFiles out;
    if (!o.report.empty()) out.add(o.report, report);
    // A table or picture can only be asked for together with section inputs, so the section result
    // exists here and below.
    if (!o.csv.empty()) out.add(o.csv, csv_text(*sections));
    if (o.chart_format) {
        try {
            // The picture is drawn completely before it is added; if that fails, the error leaves
            // this function ahead of the commit and no file is written, not even the report.
            out.add(o.chart, quantities_chart(*sections, *o.chart_format));
        } catch (const render::Error& e) {
            throw toolkit::ToolError(o.chart + ": " + e.what());
        }
    }
    out.commit();
    // Printed only after the commit, so a failure to write the files does not leave a report on
    // standard output that looks like a finished run.
    if (o.report.empty()) std::cout << report;
}

}  // namespace quantities
