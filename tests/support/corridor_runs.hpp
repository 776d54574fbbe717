#pragma once
// corridor end to end: running the tool with arguments, building its design model with
// terrain and cutting it with tolm, and reading the sections back.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.hpp"

namespace corridor_runs {

using ToolRun = testing_support::ToolResult;

// Runs build/bin/corridor in `dir` with the arguments.
ToolRun run_corridor(const std::filesystem::path& dir, const std::vector<std::string>& args);

using Section = testing_support::CrossSection;

// The sections of a cross-section file.
std::vector<Section> read_sections(const std::filesystem::path& path);

// terrain builds model `name` from `command_file` in `dir`; returns terrain's screen output.
std::string build_model(const std::filesystem::path& dir, const std::string& command_file,
                        const std::string& name);

// tolm cuts `alignment` through model `name` into `sections`; returns its screen output.
std::string cut_sections(const std::filesystem::path& dir, const std::string& alignment,
                         const std::string& name, const std::string& sections);

// The elevation of the section point at `offset` (within 0.005), or NaN.
double elevation_at(const Section& s, double offset);

}  // namespace corridor_runs
