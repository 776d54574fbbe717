#include "tin/tin_model.hpp"

#include <cmath>
#include <filesystem>

#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/program.hpp"
#include "suite/text.hpp"

namespace tin {

namespace {

constexpr int ENVIRONMENT_UNIT = 14;
constexpr int TRIANGLE_UNIT = 1;
constexpr int POINT_UNIT = 2;

bool ends_with_hed(const std::string& s) {
    if (s.size() < 4) return false;
    const std::string tail = suite::CVCASE(s.substr(s.size() - 4));
    return tail == ".HED";
}

// The working directory for the time of the read, then back.
class InDirectory {
public:
    explicit InDirectory(const std::filesystem::path& dir) {
        if (dir.empty()) return;
        previous_ = std::filesystem::current_path();
        std::error_code ec;
        std::filesystem::current_path(dir, ec);
        if (ec) throw ModelError(dir.string() + ": cannot enter the directory: " + ec.message());
    }
    ~InDirectory() {
        if (previous_.empty()) return;
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
    }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

// The model routines report through the suite's console (keyboard 5, screen 6); the tool
// keeps that off its output.
class QuietConsole {
public:
    QuietConsole() {
        suite::attach_console(5, 6);
        suite::redirect_console("", &screen_);
    }
    ~QuietConsole() { suite::attach_console(5, 6); }

private:
    std::string screen_;
};

void close_model() {
    suite::FLCLOS(POINT_UNIT, "", false);
    suite::FLCLOS(TRIANGLE_UNIT, "", false);
}

TinModel read_open_model(const std::string& shown, const std::string& name) {
    const model::TMHEAD& h = model::model_header();
    const model::TMFNAM& names = model::model_file_names();
    const std::string pnt = suite::trim(names.PNTNAM), tri = suite::trim(names.TRINAM);
    if (h.NPNT < 1) throw ModelError(shown + ": the header counts no points");
    if (h.NTRI < 1) throw ModelError(shown + ": the model has no triangles");
    const int point_records = suite::direct_record_count(h.PNTHDL);
    if (point_records < h.NPNT) {
        throw ModelError(pnt + ": holds " + std::to_string(point_records) + " points, the header " +
                         shown + " counts " + std::to_string(h.NPNT));
    }
    const int triangle_records = suite::direct_record_count(h.TRIHDL);
    if (triangle_records < h.NTRI) {
        throw ModelError(tri + ": holds " + std::to_string(triangle_records) + " triangles, the header " +
                         shown + " counts " + std::to_string(h.NTRI));
    }
    if (!std::isfinite(h.X0) || !std::isfinite(h.Y0) || !std::isfinite(h.Z0)) {
        throw ModelError(shown + ": the model centre is not a number");
    }
    TinModel m;
    m.name = name;
    m.header = h;
    m.points.resize(static_cast<std::size_t>(h.NPNT));
    for (int n = 1; n <= h.NPNT; ++n) {
        model::PointRecord& p = m.points[static_cast<std::size_t>(n - 1)];
        model::GETPNT(n, p);
        if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z)) {
            throw ModelError(pnt + ": point " + std::to_string(n) + " has a coordinate that is not a number");
        }
    }
    m.triangles.resize(static_cast<std::size_t>(h.NTRI));
    for (int n = 1; n <= h.NTRI; ++n) {
        model::TriangleRecord& t = m.triangles[static_cast<std::size_t>(n - 1)];
        model::GETTRI(n, t);
        for (int v : {t.V1, t.V2, t.V3}) {
            if (v < 1 || v > h.NPNT) {
                throw ModelError(tri + ": triangle " + std::to_string(n) + " names point " +
                                 std::to_string(v) + ", beyond the model's " + std::to_string(h.NPNT) +
                                 " points");
            }
        }
    }
    return m;
}

}  // namespace

std::string model_name(const std::string& model) {
    std::string base = std::filesystem::path(model).filename().string();
    if (ends_with_hed(base)) base.resize(base.size() - 4);
    return base;
}

TinModel read_model(const std::string& model) {
    std::string typed = model;
    if (ends_with_hed(typed)) typed.resize(typed.size() - 4);
    const std::filesystem::path path(typed);
    const std::string name = path.filename().string();
    if (name.empty()) throw ModelError(model + ": not a model name");
    const std::string shown = suite::MKPATH(typed, "HED");

    InDirectory in(path.parent_path());
    QuietConsole quiet;
    // Logical names, as the programs have them; without an environment file there are none.
    try {
        suite::EVLOAD(ENVIRONMENT_UNIT);
    } catch (const suite::ProgramStop&) {
        suite::reset_environment();
    }
    if (!suite::FLTHER(suite::MKPATH(name, "HED")).exists) {
        throw ModelError(shown + ": no such model header");
    }
    try {
        if (model::OPNDTM(TRIANGLE_UNIT, POINT_UNIT, name)) {
            const model::TMFNAM& names = model::model_file_names();
            const std::string pnt = suite::trim(names.PNTNAM);
            const std::string missing = suite::FLTHER(pnt).exists ? suite::trim(names.TRINAM) : pnt;
            throw ModelError(missing + ": cannot open the file that the header " + shown + " names");
        }
        TinModel m = read_open_model(shown, name);
        close_model();
        return m;
    } catch (const suite::ProgramStop&) {
        close_model();
        throw ModelError(shown + ": the model header is damaged or cut short");
    } catch (...) {
        close_model();
        throw;
    }
}

}  // namespace tin
