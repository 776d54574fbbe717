/*
 * Turns the arguments into a checked Options, or throws UsageError before any input is read.
 * Values are taken first, with the defaults in Options standing for "not given"; the checks that
 * involve two options come after, and last the defaults that depend on other values are filled in.
 */
#include "thinsurvey/options.hpp"

#include <cctype>
#include <cmath>
#include <filesystem>

#include "thinsurvey/thinning_job.hpp"
#include "toolkit/messages.hpp"

namespace thinsurvey {

// Put together at run time so that the limit shown is the model_capacity that parse_options
// enforces.
std::string help_text() {
    return "Thins an elevation grid or a point cloud into a terrain command file: it keeps the points\n"
           "that matter most, as many as a model can hold, and says how far the model is from the data.\n"
           "\n"
           "INPUT is a raster GDAL reads (GeoTIFF, ESRI ASCII grid and the rest; band 1, with its\n"
           "georeferencing and no-data value) or a text point file: lines of X Y Z, or CSV with a\n"
           "header naming the x (or easting), y (or northing) and z (or elevation) columns.\n"
           "\n"
           "  -o, --output FILE     the terrain command file to write\n"
           "      --tolerance T     stop when no data point is more than T from the model (T > 0)\n"
           "      --max-points N    keep at most N points, break-line vertices included (default and\n"
           "                        most: " + std::to_string(model_capacity) + ", what a model can hold)\n"
           "      --lines FILE      break lines and a boundary: PATH, CONTOUR and DEFINE_BOUNDARY cards\n"
           "                        of a terrain command file, passed through to the output\n"
           "      --tile SIZE       cut the survey into square tiles of SIZE units, each thinned into a\n"
           "                        command file and model of its own (OUTPUT_<column>_<row>.cmd), in\n"
           "                        parallel; OUTPUT.tiles lists them\n"
           "      --overlap W       tiles overlap their neighbours by W units (default SIZE / 20)\n"
           "      --jobs N          thin at most N tiles at once (default: one per core)\n"
           "      --report FILE     also draw where the error is, as SVG, PDF or PNG (by the name's\n"
           "                        extension): each kept triangle coloured by the largest error of\n"
           "                        the data points in it, the kept points, the break lines, the\n"
           "                        boundary; with --tile one picture per tile (FILE_<column>_<row>)\n";
}

const char* const help_notes =
    "A summary goes to standard output: points read and kept, the largest and the RMS vertical\n"
    "error over all data points, and the time. Errors go to standard error; then nothing is\n"
    "written.\n";

Options parse_options(const std::vector<std::string>& args) {
    // Every option here takes one value, and only output has a short form.
    const toolkit::CommandLine line(args, {{"output", 'o', 1},  {"lines", 0, 1},   {"report", 0, 1},
                                           {"tolerance", 0, 1}, {"max-points", 0, 1},
                                           {"tile", 0, 1},      {"overlap", 0, 1}, {"jobs", 0, 1}});
    Options o;
    const std::vector<std::string>& files = line.positional();
    if (files.empty()) throw UsageError("no input file");
    if (files.size() > 1) throw UsageError("more than one input file: " + files[0] + " and " + files[1]);
    o.input = files[0];
    o.output = line.value("output");
    o.lines = line.value("lines");
    // The field's current value goes in as the fallback, so an absent option leaves the 0 or -1
    // that the later checks look for.
    o.tolerance = line.positive("tolerance", o.tolerance);
    // At most what a model can hold.
    o.max_points = int(line.count("max-points", 1, model_capacity, o.max_points));
    o.tile = line.positive("tile", o.tile);
    // Zero is a valid overlap, which is why "not given" is -1 here and not 0 as for the other
    // numbers.
    o.overlap = line.within("overlap", 0, HUGE_VAL, o.overlap);
    o.jobs = int(line.count("jobs", 1, 1000000000, o.jobs));  // no more threads than tiles are started
    if (line.has("report")) {
        o.report = line.value("report");
        // The picture's format follows from the file name alone, so an unsuitable name is refused
        // now rather than after the thinning.
        const std::optional<render::Format> format = render::format_of_file(o.report);
        if (!format) throw UsageError(toolkit::not_a_picture_name("report", o.report));
        o.report_format = *format;
    }
    if (o.output.empty()) throw UsageError("no output file: give -o OUTPUT.cmd");
    // An explicit overlap of 0 also counts as given and needs a tile size.
    if (o.overlap >= 0 && o.tile == 0) throw UsageError("--overlap needs --tile");
    // A tile of 500 gets an overlap of 25. Without tiles the overlap stays at -1.
    if (o.tile > 0 && o.overlap < 0) o.overlap = o.tile / 20;
    // From here on max_points is a real limit between 1 and model_capacity, never the 0 that meant
    // "not given".
    if (o.max_points == 0) o.max_points = model_capacity;
    return o;
}

}  // namespace thinsurvey
