/*
 * Samples the model's ground under each row of an alignment and pairs it with the grade line's
 * elevation. model_centre reads the header through the tools' own reader and hands back the centre
 * to which the run's coordinates must be relative. ground_profile then opens the model for TOLM,
 * whose units, section line and section points are shared state, and fills them afresh for each
 * row. profile_csv turns the finished points into text.
 */
#include "corridor/ground_profile.hpp"

#include <cstdio>
#include <filesystem>

#include "corridor/design_surface.hpp"
#include "corridor/text_input.hpp"
#include "model/model_files.hpp"
#include "tin/tin_model.hpp"
#include "tolm/section_cut.hpp"
#include "tolm/tolm_state.hpp"

namespace corridor {

namespace {

// Opens the model for TOLM's routines, from the model's directory as the tools' model reader
// does; model_centre has read and checked it first.
void open_model(const std::string& model) {
    const tolm::TLUNIT& u = tolm::units();
    const std::filesystem::path path(tin::model_path(model));
    const std::string name = path.filename().string();
    // Four characters of name_length stay free, the length of an extension such as .HED.
    if (name.size() > model::name_length - 4) {
        throw InputError(model + ": a model name has at most " + std::to_string(model::name_length - 4) + " characters");
    }
    try {
        // OPNDTM gets the bare file name, so it has to run while `in` is alive; a true result
        // means failure.
        tin::InDirectory in(path.parent_path());
        if (model::OPNDTM(u.triangles, u.points, name)) {
            throw InputError(model + ": the model cannot be opened (" + name + ".HED and the files it names)");
        }
    } catch (const tin::ModelError& e) {
        throw InputError(e.what());
    }
}

}  // namespace

ModelCentre model_centre(const std::string& model) {
    try {
        const tin::TinModel m = tin::read_model(model);
        return ModelCentre{m.header.X0, m.header.Y0, m.files};
    } catch (const tin::ModelError& e) {
        throw InputError(e.what());
    }
}

std::vector<ProfilePoint> ground_profile(const std::string& model, const AlignmentRun& run,
                                         const GradeLine* grade) {
    TolmSession session(model, false);
    open_model(model);
    std::vector<ProfilePoint> out;
    for (const Row& row : run.rows) {
        ProfilePoint p;
        p.station = row.station;
        const tolm::Frame& f = row.frame;
        // All three coordinate pairs are the same centreline point, so the section has no length.
        tolm::section_line() = tolm::XSLINE{row.station, f.ax, f.ay, f.ax, f.ay, f.ax, f.ay};
        // The points are shared from row to row: a count left over would pass the test below and
        // repeat an old elevation.
        tolm::section_points().count = 0;
        if (tolm::LOCTRI(tolm::P3{f.ax, f.ay, 0}) && tolm::section_points().count > 0) {
            p.ground = tolm::section_points().elevations[0];
        }
        if (grade) p.grade = grade_elevation(*grade, row.station);
        out.push_back(p);
    }
    return out;
}

std::string profile_csv(const std::vector<ProfilePoint>& profile) {
    std::string out = "station,ground,grade,difference\n";
    for (const ProfilePoint& p : profile) {
        out += decimal(p.station) + ",";
        if (p.ground) out += decimal(*p.ground);
        out += ",";
        if (p.grade) out += decimal(*p.grade);
        out += ",";
        if (p.ground && p.grade) out += decimal(*p.grade - *p.ground);
        out += "\n";
    }
    return out;
}

}  // namespace corridor
