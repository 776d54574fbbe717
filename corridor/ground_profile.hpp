#pragma once
// The existing-ground profile along the centreline: the model's elevation at every station,
// found as TOLM finds the first point of a section, with the grade line beside it.
#include <optional>
#include <string>
#include <vector>

#include "corridor/alignment_stations.hpp"
#include "corridor/grade_line.hpp"

namespace corridor {

// The model centre, read from the model's header, and the model's files. A model is named as
// the other tools take it: "SITE", "SITE.HED", "dir/SITE".
struct ModelCentre {
    double x = 0, y = 0;
    std::vector<std::string> files;  // header, point and triangle files
};
ModelCentre model_centre(const std::string& model);

struct ProfilePoint {
    double station = 0;
    std::optional<double> ground;  // none where the centreline is outside the model
    std::optional<double> grade;
};

// The ground at every row of `run`, whose coordinates must be relative to the model centre.
std::vector<ProfilePoint> ground_profile(const std::string& model, const AlignmentRun& run,
                                         const GradeLine* grade);

// station,ground,grade,difference: the difference is grade minus ground (fill when positive);
// a field is empty where there is no value.
std::string profile_csv(const std::vector<ProfilePoint>& profile);

}  // namespace corridor
