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
#include "toolkit/output_files.hpp"

namespace quantities {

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
    "  --boundary FILE     only inside this polygon: a vertex a line, X Y (with --surfaces)\n"
    "  -o, --output FILE   the report (default standard output)\n"
    "  --csv FILE          the station table as CSV\n"
    "  --chart FILE        the mass haul and the cut and fill areas as a picture (.svg .pdf .png)\n"
    "  --help, --version\n"
    "\n"
    "Output files are written whole or not at all. Exit status: 0 done, 1 a fault in an input or\n"
    "an output, 2 wrong use.\n",
};

namespace {

// Within this of a station given by --from or --to a station counts as that one: stations are
// shown to the hundredth.
constexpr double station_tolerance = 0.005;

bool same_file(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    const auto ca = std::filesystem::weakly_canonical(a, ec);
    if (ec) return a == b;
    const auto cb = std::filesystem::weakly_canonical(b, ec);
    if (ec) return a == b;
    return ca == cb;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

render::Format chart_format(const std::string& path) {
    render::Format f;
    const std::string ext = lower(std::filesystem::path(path).extension().string());
    if (ext.size() < 2 || !render::format_named(ext.substr(1), f)) {
        throw toolkit::UsageError("--chart makes a .svg, .pdf or .png file, not '" + path + "'");
    }
    return f;
}

void warn(const std::string& text) {
    std::cout.flush();
    std::cerr << "quantities: warning: " << text << "\n";
}

double positive(const toolkit::CommandLine& line, const std::string& name, double fallback) {
    const double v = line.number(name, fallback);
    if (!(v > 0)) throw toolkit::UsageError("--" + name + " must be greater than 0");
    return v;
}

tin::TinModel model(const std::string& name) {
    try {
        return tin::read_model(name);
    } catch (const tin::ModelError& e) {
        throw toolkit::ToolError(e.what());
    }
}

}  // namespace

double station_argument(const std::string& option, const std::string& text) {
    const std::size_t plus = text.find('+', 1);
    auto parse = [&](const std::string& part, double& v) {
        char* end = nullptr;
        v = std::strtod(part.c_str(), &end);
        return !part.empty() && *end == '\0' && std::isfinite(v) &&
               part.find_first_not_of("0123456789+-.") == std::string::npos;
    };
    double value = 0;
    if (plus == std::string::npos) {
        if (parse(text, value)) return value;
    } else {
        double hundreds = 0, rest = 0;
        const std::string h = text.substr(0, plus), r = text.substr(plus + 1);
        if (parse(h, hundreds) && parse(r, rest) && hundreds == std::trunc(hundreds) && rest >= 0 && rest < 100 &&
            r.find_first_of("+-") == std::string::npos) {
            const bool negative = h[0] == '-';
            return (negative ? -1 : 1) * (std::fabs(hundreds) * 100 + rest);
        }
    }
    throw toolkit::UsageError(option + " needs a station such as 1234.56 or 12+34.56, not '" + text + "'");
}

void run(const std::vector<std::string>& arguments) {
    // --surfaces takes two values, the existing model and the design.
    std::vector<std::string> rest;
    std::vector<std::string> surfaces;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--") {
            rest.insert(rest.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
            break;
        }
        if (arguments[i] != "--surfaces") {
            rest.push_back(arguments[i]);
            continue;
        }
        if (!surfaces.empty()) throw toolkit::UsageError("--surfaces is given twice");
        if (i + 2 >= arguments.size() + 0 || arguments[i + 1].rfind("-", 0) == 0 || arguments[i + 2].rfind("-", 0) == 0) {
            throw toolkit::UsageError("--surfaces needs two models: the existing ground and the design");
        }
        surfaces = {arguments[i + 1], arguments[i + 2]};
        i += 2;
    }
    const toolkit::CommandLine line(rest, {{"from", 0, true},        {"to", 0, true},
                                           {"method", 0, true},      {"alignment", 0, true},
                                           {"fill-factor", 0, true}, {"join", 0, false},
                                           {"free-haul", 0, true},   {"boundary", 0, true},
                                           {"output", 'o', true},    {"csv", 0, true},
                                           {"chart", 0, true}});
    const std::vector<std::string>& inputs = line.positional();
    const bool by_sections = !inputs.empty();
    if (!by_sections && surfaces.empty()) {
        throw toolkit::UsageError("give a database, section files, or --surfaces EXISTING DESIGN");
    }
    if (!by_sections) {
        for (const char* o : {"from", "to", "method", "alignment", "fill-factor", "join", "free-haul", "csv", "chart"}) {
            if (line.has(o)) throw toolkit::UsageError(std::string("--") + o + " works on sections: give a database or section files");
        }
    }
    if (line.has("boundary") && surfaces.empty()) throw toolkit::UsageError("--boundary needs --surfaces");

    const std::string method = line.value("method", "end-area");
    if (method != "end-area" && method != "prismoidal") {
        throw toolkit::UsageError("--method must be end-area or prismoidal, not '" + method + "'");
    }
    const double fill_factor = positive(line, "fill-factor", 1);
    std::optional<double> free_haul_distance;
    if (line.has("free-haul")) free_haul_distance = positive(line, "free-haul", 1);
    std::optional<double> from, to;
    if (line.has("from")) from = station_argument("--from", line.value("from"));
    if (line.has("to")) to = station_argument("--to", line.value("to"));
    if (from && to && *to < *from) throw toolkit::UsageError("--to lies before --from");
    std::optional<render::Format> format;
    if (line.has("chart")) format = chart_format(line.value("chart"));

    // No output may replace an input or another output.
    std::vector<std::string> read = inputs;
    for (const char* o : {"alignment", "boundary"}) {
        if (line.has(o)) read.push_back(line.value(o));
    }
    for (const std::string& m : surfaces) {
        read.push_back(m);
        read.push_back(m + ".HED");
    }
    std::vector<std::string> written;
    for (const char* o : {"output", "csv", "chart"}) {
        if (!line.has(o)) continue;
        const std::string path = line.value(o);
        for (const std::string& r : read) {
            if (same_file(path, r)) throw toolkit::UsageError("--" + std::string(o) + " " + path + " would replace an input");
        }
        for (const std::string& w : written) {
            if (same_file(path, w)) throw toolkit::UsageError(path + " is named for two outputs");
        }
        written.push_back(path);
    }
    if (inputs.size() > 1) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (same_file(inputs[i], inputs[j])) throw toolkit::UsageError(inputs[i] + " is given twice");
            }
        }
    }

    std::optional<SectionResult> sections;
    if (by_sections) {
        SectionResult s;
        Settings settings;
        settings.prismoidal = method == "prismoidal";
        settings.fill_factor = fill_factor;
        settings.join = line.has("join");
        if (line.has("alignment")) {
            s.alignment = line.value("alignment");
            settings.curves = alignment_curves(s.alignment);
            s.curves = static_cast<int>(settings.curves.size());
        }
        Sections read_in;
        if (inputs.size() == 1 && is_database(inputs.front())) {
            read_in = read_database(inputs.front());
            s.source = inputs.front() + ": a cross-section database, each section completed by its template";
        } else {
            for (const std::string& name : inputs) {
                if (is_database(name)) {
                    throw toolkit::UsageError(name + " is a database: a database is read alone, not with section files");
                }
            }
            read_in = read_section_files(inputs);
            s.source = inputs.front();
            for (std::size_t i = 1; i < inputs.size(); ++i) s.source += " " + inputs[i];
            s.source += ": sections as they are";
        }
        for (const std::string& w : read_in.warnings) warn(w);
        std::vector<Station> chosen;
        for (Station& st : read_in.stations) {
            if (from && st.station < *from - station_tolerance) continue;
            if (to && st.station > *to + station_tolerance) continue;
            chosen.push_back(std::move(st));
        }
        if (chosen.empty()) {
            throw toolkit::ToolError("no section lies between the stations asked for (" +
                                     (from ? alignment::station_text(*from) : std::string("the first")) + " to " +
                                     (to ? alignment::station_text(*to) : std::string("the last")) + ")");
        }
        s.prismoidal = settings.prismoidal;
        s.fill_factor = fill_factor;
        s.join = settings.join;
        s.quantities = compute_quantities(chosen, settings);
        for (const std::string& w : s.quantities.warnings) warn(w);
        const std::vector<MassPoint> diagram = mass_diagram(s.quantities);
        s.balance = balance_stations(diagram);
        s.free_haul_distance = free_haul_distance;
        if (free_haul_distance) s.free_haul = free_haul(diagram, *free_haul_distance);
        sections = std::move(s);
    }

    std::optional<SurfaceResult> by_surfaces;
    if (!surfaces.empty()) {
        SurfaceResult r;
        const tin::TinModel existing = model(surfaces[0]);
        const tin::TinModel design = model(surfaces[1]);
        r.existing = existing.name;
        r.design = design.name;
        std::optional<Polygon> boundary;
        if (line.has("boundary")) {
            r.boundary = line.value("boundary");
            boundary = read_boundary(r.boundary);
        }
        r.volumes = surface_volumes(existing, design, boundary);
        if (r.volumes.area == 0) warn(r.existing + " and " + r.design + " have no area in common" +
                                      (boundary ? " inside the boundary" : ""));
        by_surfaces = r;
    }

    const std::string report = report_text(sections ? &*sections : nullptr, by_surfaces ? &*by_surfaces : nullptr);
    toolkit::OutputFiles out;
    if (line.has("output")) out.add(line.value("output"), report);
    if (line.has("csv")) out.add(line.value("csv"), csv_text(*sections));
    if (format) {
        try {
            out.add(line.value("chart"), quantities_chart(*sections, *format));
        } catch (const render::Error& e) {
            throw toolkit::ToolError(line.value("chart") + ": " + e.what());
        }
    }
    out.commit();
    if (!line.has("output")) std::cout << report;
}

}  // namespace quantities
