/*
 * Turns an alignment into one of two results: a design surface built from a grade line and a
 * template, or a ground profile taken from a terrain model. The parsed options choose the branch,
 * and each branch reads its inputs, then runs the alignment more than once. An earlier run yields
 * the element ends, which go back in as extra stations for the last run, whose rows are used for
 * the result. Output is collected as text and committed at the end, and warnings about the result
 * follow the commit.
 */
#include "corridor/commands.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "corridor/alignment_stations.hpp"
#include "corridor/design_surface.hpp"
#include "corridor/grade_line.hpp"
#include "corridor/ground_profile.hpp"
#include "corridor/profile_chart.hpp"
#include "corridor/template_section.hpp"
#include "corridor/text_input.hpp"
#include "toolkit/messages.hpp"
#include "toolkit/output_files.hpp"

namespace corridor {

const toolkit::ToolInfo INFO = {
    "corridor",
    "corridor ALIGNMENT --grade GRADELINE --template TEMPLATE [--interval D] [--snap D] -o DESIGN.cmd\n"
    "       corridor ALIGNMENT --profile MODEL [--grade GRADELINE] [--csv FILE] [--chart FILE]",
    "Makes the design surface of a road or channel as a TERRAIN command file, or the\n"
    "existing-ground profile along its centreline.\n"
    "\n"
    "  ALIGNMENT          the TOLM input file that holds the alignment (REFERENCE, INTERVAL,\n"
    "                     FIRST and LAST STATION, SELECT, and the elements of its phase II)\n"
    "  --grade FILE       the grade line: one VIP a line, station elevation [curve length]\n"
    "  --template FILE    the typical section: LEFT and RIGHT points, SUPER ranges\n"
    "  --interval D       station interval of the design (default: the file's INTERVAL);\n"
    "                     element ends and every vertical curve's start, VIP and end are added\n"
    "  --snap D           points closer than this are merged (default 1.5, TERRAIN's snap\n"
    "                     distance; at least 1, since TERRAIN drops points closer than 1)\n"
    "  -o, --output FILE  the TERRAIN command file to write (\"-\" for standard output)\n"
    "  --profile MODEL    the terrain model (MODEL.HED, .PNT, .TRI) to take the ground from\n"
    "  --csv FILE         where the profile goes (default standard output): station, ground,\n"
    "                     grade and grade minus ground\n"
    "  --chart FILE       the profile as a picture, SVG, PDF or PNG by the name's extension:\n"
    "                     the ground along the centreline, the grade line and its VIPs over it\n",
    "Files are written whole or not at all. A fault in an input is reported on standard error\n"
    "with the file, line and field.\n",
    "",
};

namespace {

using toolkit::UsageError;

// The outputs of a run, files put in place together once every one is complete; "-" is
// standard output, written last.
class Outputs {
public:
    // Nothing is printed here: text for "-" is gathered in memory and the rest is handed to
    // files_, so a fault before commit leaves standard output empty.
    void add(const std::string& path, const std::string& text) {
        if (path == "-") standard_output_ += text;
        else files_.add(path, text);
    }
    // The files go first, so an exception while they are put in place leaves standard output
    // unwritten.
    void commit() {
        files_.commit();
        std::cout << standard_output_;
    }

private:
    toolkit::OutputFiles files_;
    std::string standard_output_;
};

// The stations every design or profile row must include besides the regular ones.
std::vector<double> element_ends(const AlignmentRun& run) {
    // Both ends of each element go in as they come, neither sorted nor cleared of duplicates; the
    // last station of the run is added after them.
    std::vector<double> out;
    for (const auto& e : run.elements) out.insert(out.end(), {double(e.station0), double(e.station1)});
    out.push_back(run.last);
    return out;
}

// An empty result leaves the station interval to the alignment file's own INTERVAL. A given value
// is narrowed to single precision.
std::optional<float> interval_of(const Options& o) {
    if (!o.interval) return std::nullopt;
    return static_cast<float>(*o.interval);
}

// A file named on the command line; "-" (standard output) and none are no file.
std::filesystem::path named_file(const std::optional<std::string>& name) {
    // An empty path stands for "no file", so the overwrite check can be handed options that were
    // not given.
    return name && *name != "-" ? std::filesystem::path(*name) : std::filesystem::path();
}

void warn(const std::string& text) { toolkit::warning(INFO.name, text); }

}  // namespace

// Settles everything that can be judged from the command line alone and throws UsageError on a
// wrong combination. The two commands rely on this and dereference their required options without
// testing them.
Options parse_arguments(const std::vector<std::string>& args) {
    const toolkit::CommandLine line(args, {{"grade", 0, 1}, {"template", 0, 1}, {"output", 'o', 1},
                                           {"profile", 0, 1}, {"csv", 0, 1}, {"chart", 0, 1},
                                           {"interval", 0, 1}, {"snap", 0, 1}});
    Options o;
    // Keeps "not given" apart from a given value, which the checks on the combinations below
    // depend on.
    const auto optional = [&](const char* name) -> std::optional<std::string> {
        if (!line.has(name)) return std::nullopt;
        return line.value(name);
    };
    o.grade = optional("grade");
    o.template_file = optional("template");
    o.output = optional("output");
    o.profile = optional("profile");
    o.csv = optional("csv");
    o.chart = optional("chart");
    if (line.has("interval")) o.interval = line.positive("interval", 0);
    // TERRAIN drops points closer than 1 to each other.
    o.snap = line.within("snap", 1, HUGE_VAL, o.snap);
    const std::vector<std::string>& files = line.positional();
    if (files.size() > 1) throw UsageError(files[1] + ": only one alignment file may be given");
    if (!files.empty()) o.alignment = files[0];
    if (o.alignment.empty()) throw UsageError("no alignment file given");
    // --profile alone decides the mode. --grade is allowed in both: the design requires it, the
    // profile merely adds it.
    if (o.profile) {
        if (o.template_file || o.output) throw UsageError("--profile makes a profile: --template and -o belong to the design");
    } else {
        // Past this test design_command may use *o.grade, *o.template_file and *o.output freely.
        if (!o.grade || !o.template_file || !o.output) {
            throw UsageError("the design needs --grade, --template and -o (or --profile MODEL for a profile)");
        }
        if (o.csv || o.chart) throw UsageError("--csv and --chart belong to --profile");
    }
    // The result is dropped here, and profile_command asks for the format again when it draws.
    // This call comes before any input is read.
    if (o.chart) chart_format(*o.chart);
    // No output may replace an input or another output (the model's files are checked when it
    // is read).
    const std::vector<std::filesystem::path> read = {o.alignment, named_file(o.grade), named_file(o.template_file)};
    toolkit::refuse_overwrite({named_file(o.output), named_file(o.csv), named_file(o.chart)}, read);
    return o;
}

// Runs the alignment four times: for the reference point, for the centre of the design, for the
// elements seen from that centre, and last with the extra stations. Each run needs a value from
// the one before, so the order is fixed.
void design_command(const Options& o) {
    const GradeLine grade = read_grade_line(*o.grade);
    const Template tpl = read_template(*o.template_file);

    // The coordinates are worked relative to the design model's own centre, so that they are
    // those TOLM works with when it cuts the model: near the reference point first, to find
    // the point in the middle of the stations that becomes the CENTER.
    AlignmentRequest request;
    request.path = o.alignment;
    request.interval = interval_of(o);
    // Only the reference point is taken from this run; rounded to whole units it is the origin of
    // the next.
    const AlignmentRun rough = run_alignment(request);
    request.quiet = true;
    request.origin_x = std::round(double(rough.reference_x));
    request.origin_y = std::round(double(rough.reference_y));
    const AlignmentRun near = run_alignment(request);
    // Stops here when there are no rows, before a middle point is sought among them.
    if (near.rows.empty()) throw InputError(o.alignment + ": no station on the alignment");
    const XYZ centre = centre_point(near, grade);
    // The centre goes through decimal text and back, so the origin is exactly the number that text
    // reads as and not the unrounded double.
    request.origin_x = std::strtod(decimal(centre.x).c_str(), nullptr);
    request.origin_y = std::strtod(decimal(centre.y).c_str(), nullptr);
    const AlignmentRun elements = run_alignment(request);
    // The grade line is checked against the full station range before any surface is built.
    check_covers(grade, elements.first, elements.last);

    // The element ends are known only after a run, hence one more run with them and the grade
    // line's curve stations added.
    request.extra_stations = element_ends(elements);
    for (double s : curve_stations(grade)) request.extra_stations.push_back(s);
    const AlignmentRun run = run_alignment(request);
    const Design design = build_design(run, grade, tpl, o.snap);

    // These lines serve twice, as notes in the command file and as the head of the report.
    const std::vector<std::string> notes = {
        "Design surface made by corridor from " + o.alignment + ", " + *o.grade + " and " + *o.template_file,
        std::to_string(design.stations) + " stations from " + station_text(run.first) + " to " +
            station_text(run.rows.back().station) + ", " + std::to_string(design.points) + " points, " +
            std::to_string(design.paths.size()) + " break lines",
    };
    Outputs out;
    out.add(*o.output, command_text(design, notes, o.snap));
    out.commit();

    // This and the next two warnings do not stop the run: the command file is already in place.
    // The wording follows the count, "1 point was" or "2 points were".
    if (design.merged > 0) {
        warn(std::to_string(design.merged) + " point" + (design.merged == 1 ? " was" : "s were") +
             " closer than " + decimal(o.snap) + " to a point already kept and merged with it");
    }
    if (design.boundary.empty()) {
        warn("no boundary of at most 50 vertices holds every design point; the command file has none");
    }
    // A triangulation has nearly two triangles for each point: 16000 points give at most 31998,
    // just under the limit of 32767.
    if (design.points > 16000) {
        warn(std::to_string(design.points) + " points: more than a model holds (about 16000, for its 32767 triangles)");
    }
    // With "-o -" the commands are on standard output, so the report moves to standard error and
    // does not mix with them.
    std::ostream& report = *o.output == "-" ? std::cerr : std::cout;
    for (const std::string& line : notes) report << line << '\n';
    for (const std::string& line : grade_report(grade)) report << line << '\n';
    for (const Superelevation& s : tpl.super) {
        report << "Superelevation " << decimal(s.rate) << " % from " << station_text(s.full_from) << " to "
               << station_text(s.full_to) << ", transitions from " << station_text(s.start) << " and to "
               << station_text(s.end) << '\n';
    }
}

// Needs two alignment runs where the design needs four, because the origin is already known from
// the model. The grade line is optional throughout.
void profile_command(const Options& o) {
    std::optional<GradeLine> grade;
    if (o.grade) grade = read_grade_line(*o.grade);
    const ModelCentre centre = model_centre(*o.profile);
    // The names of the model's files come with its centre, so this check could not be made while
    // parsing; it still precedes the alignment runs and any output.
    toolkit::refuse_overwrite({named_file(o.csv), named_file(o.chart)}, {centre.files.begin(), centre.files.end()});
    AlignmentRequest request;
    request.path = o.alignment;
    request.interval = interval_of(o);
    // Working from the model's own centre puts the alignment and the ground in the same local
    // coordinates.
    request.origin_x = centre.x;
    request.origin_y = centre.y;
    const AlignmentRun elements = run_alignment(request);
    // A grade line that does not fit the stations is caught before the ground is read.
    if (grade) check_covers(*grade, elements.first, elements.last);
    request.quiet = true;
    // The second run repeats the first with the element ends added and, given a grade line, its
    // curve stations too, so the profile has rows there.
    request.extra_stations = element_ends(elements);
    if (grade) {
        for (double s : curve_stations(*grade)) request.extra_stations.push_back(s);
    }
    const AlignmentRun run = run_alignment(request);
    // A null pointer stands for "no grade line", here and in the picture below.
    const auto profile = ground_profile(*o.profile, run, grade ? &*grade : nullptr);
    Outputs out;
    // Without --csv the profile goes to standard output.
    out.add(o.csv.value_or("-"), profile_csv(profile));
    if (o.chart) {
        std::string title = "Profile along " + o.alignment + " over " + *o.profile;
        if (grade) title += ", grade line " + *o.grade;
        out.add(*o.chart, profile_picture(profile, grade ? &*grade : nullptr, title, chart_format(*o.chart)));
    }
    out.commit();
    // Counts the rows without a ground value; they remain in the profile, and the warning gives
    // their number out of all rows.
    int outside = 0;
    for (const auto& p : profile) outside += p.ground ? 0 : 1;
    if (outside > 0) {
        warn(std::to_string(outside) + " of " + std::to_string(profile.size()) +
             " stations lie outside the model: their ground is left empty");
    }
    if (grade && o.csv) {
        for (const std::string& line : grade_report(*grade)) std::cout << line << '\n';
    }
}

// Exceptions from parsing or from either command are not caught here and pass to the caller.
void run(const std::vector<std::string>& args) {
    const Options o = parse_arguments(args);
    if (o.profile) profile_command(o);
    else design_command(o);
}

}  // namespace corridor
