#pragma once
// The ground profile as a picture: the existing ground along the centreline, with the grade
// line and its VIPs over it when there is one, drawn by the renderer's chart.
#include <string>
#include <vector>

#include "corridor/grade_line.hpp"
#include "corridor/ground_profile.hpp"
#include "render/chart.hpp"

namespace corridor {

// The picture format a file's name asks for by its extension (.svg, .pdf or .png, in any letter
// case); a toolkit::UsageError for any other name.
render::Format chart_format(const std::string& path);

// The chart: "existing ground" through every station that has ground (broken where the
// centreline leaves the model), "grade line" sampled finely enough to show its vertical curves
// as curves, and "VIP" marks at the VIPs within the stations.
render::Chart profile_chart(const std::vector<ProfilePoint>& profile, const GradeLine* grade,
                            const std::string& title);

// The chart as a file of `format`.
std::string profile_picture(const std::vector<ProfilePoint>& profile, const GradeLine* grade,
                            const std::string& title, render::Format format);

}  // namespace corridor
