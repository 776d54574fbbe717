#include "tin/tin_model.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>

#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/program.hpp"
#include "suite/text.hpp"
#include "toolkit/messages.hpp"
#include "toolkit/suite_session.hpp"

namespace tin {

namespace {

constexpr int ENVIRONMENT_UNIT = 14;
constexpr int TRIANGLE_UNIT = 1;
constexpr int POINT_UNIT = 2;
constexpr int HEADER_UNIT = 3;

bool ends_with_hed(const std::string& s) {
    if (s.size() < 4) return false;
    const std::string tail = suite::CVCASE(s.substr(s.size() - 4));
    return tail == ".HED";
}

void close_model() {
    suite::FLCLOS(POINT_UNIT, "", false);
    suite::FLCLOS(TRIANGLE_UNIT, "", false);
    suite::FLCLOS(HEADER_UNIT, "", false);
}

// The model reader refused the model: why, in the tool's words.
[[noreturn]] void refused(const std::string& shown) {
    const model::TMHEAD& h = model::model_header();
    const model::TMFNAM& names = model::model_file_names();
    const std::string pnt = suite::trim(names.PNTNAM), tri = suite::trim(names.TRINAM);
    auto records = [](const std::string& file, std::uintmax_t length) {
        std::error_code ec;
        const std::uintmax_t bytes = std::filesystem::file_size(suite::LOGTRN(file), ec);
        return std::to_string(ec ? 0 : bytes / length);
    };
    switch (model::model_refusal()) {
        case model::ModelRefusal::no_header:
            throw ModelError(shown + ": the model header cannot be read");
        case model::ModelRefusal::damaged_header:
            throw ModelError(shown + ": the model header is damaged or cut short");
        case model::ModelRefusal::impossible_counts:
            throw ModelError(shown + ": the header holds counts no model can have");
        case model::ModelRefusal::point_count:
            throw ModelError(pnt + ": holds " + records(pnt, model::point_record_length) + " points, the header " +
                             shown + " counts " + std::to_string(h.NPNT));
        case model::ModelRefusal::triangle_count:
            throw ModelError(tri + ": holds " + records(tri, model::triangle_record_length) +
                             " triangles, the header " + shown + " counts " + std::to_string(h.NTRI));
        case model::ModelRefusal::no_point_file:
            throw ModelError(pnt + ": cannot open the file that the header " + shown + " names");
        default:
            throw ModelError(tri + ": cannot open the file that the header " + shown + " names");
    }
}

// A file the header names, opened as it is: whatever the header counts, so that a copy that
// disagrees with it can still be examined. No more of it is read than the records the header
// counts (the name could be that of any file); the file's size counts the rest.
void open_named_file(int unit, const std::string& name, int record_length, int count, const std::string& shown) {
    const std::size_t needed = static_cast<std::size_t>(std::max(count, 0)) * static_cast<std::size_t>(record_length);
    if (suite::open_direct_input(unit, name, record_length, needed)) {
        suite::FLCLOS(unit, name, false);
        throw ModelError(name + ": cannot open the file that the header " + shown + " names");
    }
}

// The header and records of the model whose files are open on POINT_UNIT and TRIANGLE_UNIT.
void read_open_files(ModelFiles& m) {
    const model::TMHEAD& h = model::model_header();
    m.header = h;
    m.names = model::model_file_names();
    m.point_bytes = suite::direct_file_bytes(POINT_UNIT);
    m.triangle_bytes = suite::direct_file_bytes(TRIANGLE_UNIT);
    const int points = std::clamp<int>(h.NPNT, 0, m.point_records());
    m.points.resize(static_cast<std::size_t>(points));
    for (int n = 1; n <= points; ++n) model::GETPNT(n, m.points[static_cast<std::size_t>(n - 1)]);
    const int triangles = std::clamp<int>(h.NTRI, 0, m.triangle_records());
    m.triangles.resize(static_cast<std::size_t>(triangles));
    for (int n = 1; n <= triangles; ++n) model::GETTRI(n, m.triangles[static_cast<std::size_t>(n - 1)]);
}

// Runs `read` on model MODEL (as read_model takes it) in the directory it lies in, with the
// console quiet and the logical names of the environment file loaded; every file of the model
// is closed after.
ModelFiles in_model_directory(const std::string& model,
                              const std::function<void(const std::string& name, ModelFiles&)>& read) {
    const std::string typed = model_path(model);
    const std::filesystem::path path(typed);
    ModelFiles m;
    m.name = path.filename().string();
    if (m.name.empty()) throw ModelError(model + ": not a model name");
    m.header_file = suite::MKPATH(typed, "HED");

    InDirectory in(path.parent_path());
    // The model routines report through the suite's console: kept off the tool's output.
    const toolkit::SuiteSession quiet(
        {.program = suite::Program::terrain, .environment = false, .keywords = "", .catalogue = false});
    // Logical names, as the programs have them; without an environment file there are none.
    try {
        suite::EVLOAD(ENVIRONMENT_UNIT);
    } catch (const suite::ProgramStop&) {
        suite::reset_environment();
    }
    if (!suite::FLTHER(suite::MKPATH(m.name, "HED")).exists) {
        throw ModelError(m.header_file + ": no such model header");
    }
    // The model reader tells a damaged file by its status (refused() says which); what stops
    // the reading is an error of the disk, told in the file layer's words.
    try {
        read(m.name, m);
        // The files read, named from the tool's working directory, so that a tool can keep its
        // outputs off them.
        const std::string header = suite::FLTHER(suite::MKPATH(m.name, "HED")).full_name;
        for (const std::string& file : {header, suite::LOGTRN(suite::trim(m.names.PNTNAM)),
                                        suite::LOGTRN(suite::trim(m.names.TRINAM))}) {
            const std::filesystem::path f(file);
            if (!file.empty()) m.files.push_back((f.is_absolute() ? f : path.parent_path() / f).string());
        }
        close_model();
        return m;
    } catch (const suite::ProgramStop& stop) {
        close_model();
        throw ModelError(m.header_file + ": " + toolkit::without_error_mark(stop.text));
    } catch (...) {
        close_model();
        throw;
    }
}

// What keeps a model that the model reader took from being drawn or exchanged; the first fault
// is a ModelError.
void require_usable(const ModelFiles& f) {
    const model::TMHEAD& h = f.header;
    const std::string& shown = f.header_file;
    const std::string pnt = suite::trim(f.names.PNTNAM), tri = suite::trim(f.names.TRINAM);
    if (h.NPNT < 1) throw ModelError(shown + ": the header counts no points");
    if (h.NTRI < 1) throw ModelError(shown + ": the model has no triangles");
    if (!std::isfinite(h.X0) || !std::isfinite(h.Y0) || !std::isfinite(h.Z0)) {
        throw ModelError(shown + ": the model centre is not a number");
    }
    for (std::size_t i = 0; i < f.points.size(); ++i) {
        const model::PointRecord& p = f.points[i];
        if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z)) {
            throw ModelError(pnt + ": point " + std::to_string(i + 1) + " has a coordinate that is not a number");
        }
    }
    for (std::size_t i = 0; i < f.triangles.size(); ++i) {
        const model::TriangleRecord& t = f.triangles[i];
        for (int v : {t.V1, t.V2, t.V3}) {
            if (v < 1 || v > h.NPNT) {
                throw ModelError(tri + ": triangle " + std::to_string(i + 1) + " names point " +
                                 std::to_string(v) + ", beyond the model's " + std::to_string(h.NPNT) +
                                 " points");
            }
        }
    }
}

}  // namespace

InDirectory::InDirectory(const std::filesystem::path& dir) {
    if (dir.empty()) return;
    previous_ = std::filesystem::current_path();
    std::error_code ec;
    std::filesystem::current_path(dir, ec);
    if (ec) throw ModelError(dir.string() + ": cannot enter the directory: " + ec.message());
}

InDirectory::~InDirectory() {
    if (previous_.empty()) return;
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
}

std::string model_path(const std::string& model) {
    return ends_with_hed(model) ? model.substr(0, model.size() - 4) : model;
}

std::string model_name(const std::string& model) {
    std::string base = std::filesystem::path(model).filename().string();
    if (ends_with_hed(base)) base.resize(base.size() - 4);
    return base;
}

int ModelFiles::point_records() const {
    return static_cast<int>(std::min<std::uintmax_t>(point_bytes / model::point_record_length, INT_MAX));
}

int ModelFiles::triangle_records() const {
    return static_cast<int>(std::min<std::uintmax_t>(triangle_bytes / model::triangle_record_length, INT_MAX));
}

ModelFiles read_model_files(const std::string& model) {
    return in_model_directory(model, [](const std::string& name, ModelFiles& m) {
        if (model::GETMHF(HEADER_UNIT, name)) refused(m.header_file);
        model::TMHEAD& h = model::model_header();
        h.PNTHDL = POINT_UNIT;
        h.TRIHDL = TRIANGLE_UNIT;
        const model::TMFNAM& names = model::model_file_names();
        open_named_file(POINT_UNIT, suite::trim(names.PNTNAM), model::point_record_length, h.NPNT, m.header_file);
        open_named_file(TRIANGLE_UNIT, suite::trim(names.TRINAM), model::triangle_record_length, h.NTRI,
                        m.header_file);
        read_open_files(m);
    });
}

model::MeshModel mesh_model(const ModelFiles& files) {
    model::MeshModel m{files.header.NPNT, files.header.NTRI, files.header.BSTART, files.points, files.triangles};
    m.point_records = files.point_records();
    m.triangle_records = files.triangle_records();
    return m;
}

TinModel read_model(const std::string& model) {
    // The model reader refuses a header whose counts disagree with the files.
    ModelFiles files = in_model_directory(model, [](const std::string& name, ModelFiles& m) {
        if (model::OPNDTM(TRIANGLE_UNIT, POINT_UNIT, name)) refused(m.header_file);
        read_open_files(m);
    });
    require_usable(files);
    TinModel m;
    m.name = files.name;
    m.header = files.header;
    m.points = std::move(files.points);
    m.triangles = std::move(files.triangles);
    m.files = std::move(files.files);
    return m;
}

}  // namespace tin
