/*
 * Carries out one conversion, from the command line to a single output file. run settles the
 * options and the output name first, then takes one of two paths: `cmd` reads a LandXML surface
 * and writes it as cards, while the other formats read a terrain model and make a document,
 * drawing or picture of it. Both paths leave the whole result in one string. It goes to
 * OutputFiles only at the end, so an error on the way leaves before any output is added.
 */
#include "tinconv/convert.hpp"

#include <ctime>
#include <filesystem>

#include "render/canvas.hpp"
#include "toolkit/messages.hpp"
#include "toolkit/output_files.hpp"

namespace tinconv {

// The defaults and extensions told here are set again in run and extension_for, so a change there
// has to be made here too.
const toolkit::ToolInfo INFO = {
    "tinconv",
    "tinconv MODEL --to svg|pdf|png|landxml|dxf [--contours INTERVAL] [--labels] [-o NAME]\n"
    "       tinconv SURFACE.xml --to cmd [--surface NAME] [-o NAME]",
    "Shows a terrain model or hands it to other software, and brings surfaces back.\n"
    "\n"
    "MODEL is a model's name as terrain asks for it (SITE) or its header file (SITE.HED).\n"
    "  --to svg|pdf|png    a picture from above, north up: triangles, outer edge, points\n"
    "  --to landxml        a LandXML 1.2 document with the model as one TIN surface\n"
    "  --to dxf            3DFACEs for the triangles, contour polylines on their own layers\n"
    "  --to cmd            a LandXML TIN surface (or its CgPoints) as a terrain command file\n"
    "  --contours INTERVAL contour lines at this elevation interval, every fifth heavier\n"
    "  --labels            the heavier contours labelled with their elevation\n"
    "  --units metric|imperial  the units a LandXML document states (default metric)\n"
    "  --surface NAME      the surface to read from a document with several\n"
    "  --dpi N             resolution of a png, dots per inch (default 96)\n"
    "  -o NAME             the output file (default: the input's name with the format's\n"
    "                      extension: .svg .pdf .png .xml .dxf .cmd)\n",
    "",
    "",
};

namespace {

// Gives null for a format that no branch knows, which run reports as a usage error. Picture
// formats are looked up in the render library, so their names and extensions are not repeated
// here.
const char* extension_for(const std::string& format) {
    if (format == "landxml") return ".xml";
    if (format == "cmd") return ".cmd";
    if (format == "dxf") return ".dxf";
    if (const std::optional<render::Format> picture = render::format_named(format)) return render::extension(*picture);
    return nullptr;
}

// Date and time in UTC, as "2031-04-09" and "07:05:03". Both come from one reading of the clock,
// so they cannot fall on either side of midnight.
void now(std::string& date, std::string& time) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char d[16], h[16];
    std::strftime(d, sizeof d, "%Y-%m-%d", &tm);
    std::strftime(h, sizeof h, "%H:%M:%S", &tm);
    date = d;
    time = h;
}

}  // namespace

void run(const std::vector<std::string>& arguments) {
    const toolkit::CommandLine line(arguments, {{"to", 0, 1}, {"output", 'o', 1},
                                                {"contours", 0, 1}, {"labels", 0, 0},
                                                {"units", 0, 1}, {"surface", 0, 1},
                                                {"dpi", 0, 1}});
    if (line.positional().size() != 1) throw toolkit::UsageError("give one model or LandXML file");
    const std::string format = line.value("to");
    const char* ext = extension_for(format);
    if (!ext) {
        throw toolkit::UsageError(format.empty()
                                      ? "say what to make with --to svg, pdf, png, landxml, dxf or cmd"
                                      : "--to must be svg, pdf, png, landxml, dxf or cmd, not '" + format + "'");
    }
    // Empty for landxml, dxf and cmd. It is dereferenced only in the last branch below, which a
    // format reaches only if extension_for found it among the pictures.
    const std::optional<render::Format> picture = render::format_named(format);
    const std::string input = line.positional()[0];
    PictureOptions options;
    // The interval is set only when --contours is given, and the test for --labels relies on that.
    if (line.has("contours")) options.interval = line.positive("contours", 0);
    options.labels = line.has("labels");
    if (options.labels && !options.interval) throw toolkit::UsageError("--labels needs --contours");
    options.dots_per_inch = line.within("dpi", render::lowest_dpi, render::highest_dpi, 96);
    const std::string units = line.value("units", "metric");
    // Checked whatever the format, so a wrong unit is refused even for a picture, which does not
    // use it.
    if (units != "metric" && units != "imperial") {
        throw toolkit::UsageError("--units must be metric or imperial, not '" + units + "'");
    }

    std::filesystem::path output;
    if (line.has("output")) {
        output = line.value("output");
    } else {
        std::filesystem::path p(input);
        // A document loses its last extension, a model only .HED in any letter case:
        // "dir/plan.v2.xml" gives "dir/plan.v2.cmd", and "dir/SITE.hed" gives "dir/SITE.svg". The
        // extension is appended, not replaced, so other dots in the name survive.
        output = p.parent_path() / (format == "cmd" ? p.stem().string() : tin::model_name(input));
        output += ext;
    }

    std::string contents;
    if (format == "cmd") {
        // The document is the only input here, so the output can be compared with it before
        // anything is read.
        toolkit::refuse_overwrite({output}, {input});
        const Surface s = read_landxml(input, line.value("surface"));
        for (const std::string& w : s.warnings) toolkit::warning(INFO.name, input + ": " + w);
        contents = command_file(s, std::filesystem::path(input).filename().string());
    } else {
        tin::TinModel m;
        try {
            m = tin::read_model(input);
        } catch (const tin::ModelError& e) {
            throw toolkit::ToolError(e.what());
        }
        // This has to wait until the model is read, because the header names the point and
        // triangle files that the output must not replace.
        toolkit::refuse_overwrite({output}, {m.files.begin(), m.files.end()});
        try {
            if (format == "landxml") {
                std::string date, time;
                now(date, time);
                contents = landxml_document(m, units == "metric" ? Units::metric : Units::imperial, date, time);
            } else if (format == "dxf") {
                contents = model_dxf(m, options);
            } else {
                contents = model_picture(m, *picture, options);
            }
        } catch (const tin::ModelError& e) {
            // The model has been read by now, so a ModelError here is put down to the options.
            // contour_levels, for one, raises it for an interval that gives too many levels.
            throw toolkit::UsageError(e.what());
        } catch (const render::Error& e) {
            throw toolkit::ToolError(input + ": " + e.what());
        }
    }
    toolkit::OutputFiles out;
    out.add(output, contents);
    out.commit();
}

}  // namespace tinconv
