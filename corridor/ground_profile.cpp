#include "corridor/ground_profile.hpp"

#include <cstdio>

#include "corridor/design_surface.hpp"
#include "corridor/text_input.hpp"
#include "model/model_files.hpp"
#include "tolm/section_cut.hpp"
#include "tolm/tolm_state.hpp"

namespace corridor {

namespace {

void open_model(const std::string& model) {
    const tolm::TLUNIT& u = tolm::units();
    if (model.size() > model::name_length - 4) {
        throw InputError(model + ": a model name has at most " + std::to_string(model::name_length - 4) + " characters");
    }
    if (model::OPNDTM(u.triangles, u.points, model)) {
        throw InputError(model + ": the model cannot be opened (" + model + ".HED and the files it names)");
    }
}

}  // namespace

ModelCentre model_centre(const std::string& model) {
    TolmSession session(model, false);
    open_model(model);
    return ModelCentre{model::model_header().X0, model::model_header().Y0};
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
        tolm::section_line() = tolm::XSLINE{row.station, f.ax, f.ay, f.ax, f.ay, f.ax, f.ay};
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
