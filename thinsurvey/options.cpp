#include "thinsurvey/options.hpp"

#include <charconv>
#include <cmath>

#include "thinsurvey/thinning_job.hpp"

namespace thinsurvey {

namespace {

double number(const std::string& option, const std::string& text) {
    double v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
        throw UsageError(option + ": '" + text + "' is not a number");
    }
    return v;
}

int whole_number(const std::string& option, const std::string& text) {
    long long v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw UsageError(option + ": '" + text + "' is not a whole number");
    }
    if (v < 1 || v > 1000000000) throw UsageError(option + ": " + text + " is not a positive count");
    return int(v);
}

}  // namespace

std::string help_text() {
    return "Usage: thinsurvey INPUT -o OUTPUT.cmd [OPTION]...\n"
           "Thins an elevation grid or a point cloud into a terrain command file: it keeps the points\n"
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
           "  -h, --help            show this help and exit\n"
           "      --version         show the version and exit\n"
           "\n"
           "A summary goes to standard output: points read and kept, the largest and the RMS vertical\n"
           "error over all data points, and the time. Errors go to standard error; then nothing is\n"
           "written and the exit status is 1 (2 for a wrong command line).\n";
}

Options parse_options(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool has_value = false;
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            value = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
            has_value = true;
        }
        auto take = [&]() -> std::string {
            if (has_value) return value;
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            return args[++i];
        };
        if (arg == "-h" || arg == "--help") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "-o" || arg == "--output") {
            o.output = take();
        } else if (arg == "--lines") {
            o.lines = take();
        } else if (arg == "--tolerance") {
            const std::string text = take();
            o.tolerance = number(arg, text);
            if (!(o.tolerance > 0)) throw UsageError("--tolerance must be greater than 0, not " + text);
        } else if (arg == "--max-points") {
            const std::string text = take();
            o.max_points = whole_number(arg, text);
            if (o.max_points > model_capacity) {
                throw UsageError("--max-points " + text + " is more than a model can hold (" +
                                 std::to_string(model_capacity) + " points)");
            }
        } else if (arg == "--tile") {
            o.tile = number(arg, take());
            if (!(o.tile > 0)) throw UsageError("--tile must be greater than 0");
        } else if (arg == "--overlap") {
            o.overlap = number(arg, take());
            if (!(o.overlap >= 0)) throw UsageError("--overlap must not be negative");
        } else if (arg == "--jobs") {
            o.jobs = whole_number(arg, take());
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option " + arg);
        } else if (o.input.empty()) {
            o.input = arg;
        } else {
            throw UsageError("more than one input file: " + o.input + " and " + arg);
        }
    }
    if (o.help || o.version) return o;
    if (o.input.empty()) throw UsageError("no input file");
    if (o.output.empty()) throw UsageError("no output file: give -o OUTPUT.cmd");
    if (o.overlap >= 0 && o.tile == 0) throw UsageError("--overlap needs --tile");
    if (o.tile > 0 && o.overlap < 0) o.overlap = o.tile / 20;
    if (o.max_points == 0) o.max_points = model_capacity;
    return o;
}

}  // namespace thinsurvey
