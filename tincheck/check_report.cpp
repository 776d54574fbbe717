/*
 * Checks one stored model and prints the result. run reads the model's files and hands them to
 * model_faults, which joins the mesh check's faults with those for files that end inside a record.
 * report turns that list into text, and the exit status depends only on whether the list is empty.
 * The order of model::mesh_rules() governs the rule listing, the table of counts and the order of
 * the faults.
 */
#include "tincheck/check_report.hpp"

#include <algorithm>
#include <iostream>

#include "suite/layout_format.hpp"
#include "suite/text.hpp"

namespace tincheck {

// The exit status line at the end spells out the value of RULES_BROKEN, so the two have to change
// together.
const toolkit::ToolInfo INFO = {
    "tincheck",
    "tincheck MODEL\n"
    "       tincheck --rules",
    "Checks a stored terrain model: reads its header, point and triangle files as they stand\n"
    "and reports every rule of a sound mesh that the model breaks, each fault with the\n"
    "triangle or point that breaks it.\n"
    "\n"
    "MODEL is a model's name as terrain asks for it (SITE) or its header file (SITE.HED).\n"
    "  --rules           list the rules checked, by name, and stop\n",
    "A triangle's vertices may run either way round: the edge split that forces break lines\n"
    "lists one of its two new triangles clockwise, and stored models keep it so. A model that\n"
    "cannot be read (no header, a damaged header, or a file it names that cannot be opened) is\n"
    "a fault in the input.\n",
    "3 the model breaks at least one rule",
};

namespace {

// Shared by rules_text and by the heading and rows of the report, so that their second columns
// start at the same place.
constexpr int NAME_WIDTH = 14;

// A rule's position in mesh_rules(), used as a sort key. A rule that is not listed gets the list's
// size and so sorts after every listed one.
std::size_t rule_index(model::MeshRule rule) {
    const auto rules = model::mesh_rules();
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (rules[i].rule == rule) return i;
    }
    return rules.size();
}

// The bytes of a file past its last whole record, as a counts fault.
void partial_record(std::vector<model::MeshFault>& faults, const std::string& file, std::uintmax_t bytes,
                    int record_length) {
    // With a record length of 12, a file of 100 bytes holds 8 whole records and ends 4 bytes into
    // the next. An empty file leaves no remainder and gives no fault here.
    const std::uintmax_t over = bytes % static_cast<std::uintmax_t>(record_length);
    if (over == 0) return;
    faults.push_back({model::MeshRule::counts, 0, 0,
                      file + " ends " + std::to_string(over) + " bytes into a record of " +
                          std::to_string(record_length) + ", after " +
                          std::to_string(bytes / static_cast<std::uintmax_t>(record_length)) + " whole records"});
}

}  // namespace

std::vector<model::MeshFault> model_faults(const tin::ModelFiles& files) {
    // mesh_model passes on numbers of whole records, from a division that drops the remainder, so
    // the mesh check cannot see trailing bytes. The two calls below add them.
    std::vector<model::MeshFault> faults = model::check_mesh(tin::mesh_model(files));
    partial_record(faults, suite::trim(files.names.PNTNAM), files.point_bytes, model::point_record_length);
    partial_record(faults, suite::trim(files.names.TRINAM), files.triangle_bytes, model::triangle_record_length);
    // The partial record faults were appended last, and sorting moves them up to the other counts
    // faults. The sort has to be stable so that faults of one rule stay in the order they were
    // found.
    std::stable_sort(faults.begin(), faults.end(), [](const model::MeshFault& a, const model::MeshFault& b) {
        return rule_index(a.rule) < rule_index(b.rule);
    });
    return faults;
}

std::string rules_text() {
    std::string out;
    for (const model::MeshRuleText& r : model::mesh_rules()) {
        out += suite::pad(r.name, NAME_WIDTH) + r.description + "\n";
    }
    return out;
}

std::string report(const tin::ModelFiles& files, const std::vector<model::MeshFault>& faults) {
    const model::TMHEAD& h = files.header;
    const std::string& shown = files.header_file;
    // The header's counts stand beside the whole records in each file, so a disagreement shows
    // before the table.
    std::string out = shown + ": the header counts " + std::to_string(h.NPNT) + " points and " +
                      std::to_string(h.NTRI) + " triangles; " + suite::trim(files.names.PNTNAM) + " holds " +
                      std::to_string(files.point_records()) + " records, " + suite::trim(files.names.TRINAM) +
                      " " + std::to_string(files.triangle_records()) + "\n\n";
    out += suite::pad("rule", NAME_WIDTH) + "faults  what it checks\n";
    std::vector<std::string> broken;
    for (const model::MeshRuleText& r : model::mesh_rules()) {
        // A rule with several faults is counted in full in its row but enters `broken` once. The
        // closing line can therefore say that 2 rules fail with 5 faults.
        const auto n = std::count_if(faults.begin(), faults.end(), [&](const model::MeshFault& f) { return f.rule == r.rule; });
        if (n > 0) broken.push_back(r.name);
        out += suite::pad(r.name, NAME_WIDTH) + suite::fmt_I(n, 6) + "  " + r.description + "\n";
    }
    if (!faults.empty()) {
        out += "\n";
        for (const model::MeshFault& f : faults) out += model::describe(f) + "\n";
    }
    out += "\n";
    const std::string total = std::to_string(model::mesh_rules().size());
    if (broken.empty()) {
        out += shown + ": sound, all " + total + " rules hold\n";
    } else {
        std::string names;
        for (const std::string& b : broken) names += (names.empty() ? "" : ", ") + b;
        out += shown + ": " + std::to_string(broken.size()) + " of " + total + " rules " +
               (broken.size() == 1 ? "fails" : "fail") + " (" + names + "), " + std::to_string(faults.size()) +
               (faults.size() == 1 ? " fault\n" : " faults\n");
    }
    return out;
}

int run(const std::vector<std::string>& arguments) {
    const toolkit::CommandLine line(arguments, {{"rules", 0, 0}});
    if (line.has("rules")) {
        if (!line.positional().empty()) throw toolkit::UsageError("--rules takes no model");
        std::cout << rules_text();
        return 0;
    }
    if (line.positional().size() != 1) throw toolkit::UsageError("give one model");
    tin::ModelFiles files;
    try {
        files = tin::read_model_files(line.positional()[0]);
    } catch (const tin::ModelError& e) {
        // An unreadable model leaves as an exception, so it never shares the status returned for a
        // model that was read and breaks a rule.
        throw toolkit::ToolError(e.what());
    }
    const std::vector<model::MeshFault> faults = model_faults(files);
    std::cout << report(files, faults);
    return faults.empty() ? 0 : RULES_BROKEN;
}

}  // namespace tincheck
