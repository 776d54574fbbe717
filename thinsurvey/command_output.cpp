/*
 * Builds the text of a terrain command file, one card per line with BUILD_MODEL last. Cards for
 * break lines are made separately, and the text builder copies the line cards it is given
 * unchanged. Elevations are narrowed to float before they are formatted.
 */
#include "thinsurvey/command_output.hpp"

#include <cstdlib>

#include "ptconv/command_lines.hpp"
#include "toolkit/output_files.hpp"

namespace thinsurvey {

double written_elevation(double z) {
    // Narrows to float as the point cards do, then reads the formatted text back, so the rounding
    // matches: 12.3456 gives 12.35.
    const std::string field = ptconv::real_field(static_cast<double>(static_cast<float>(z)), 7, 2);
    return std::strtod(field.c_str(), nullptr);
}

std::string command_file_text(const CommandFile& file) {
    std::string text;
    auto line = [&](const std::string& s) {
        text += s;
        text += '\n';
    };
    for (const std::string& c : file.comments) {
        for (const std::string& card : ptconv::comment_cards(toolkit::printable(c))) line(card);
    }
    if (file.has_centre) {
        line(ptconv::point_line("CENTER", file.centre.x, file.centre.y, static_cast<float>(file.centre.z)));
    }
    for (std::size_t i = 0; i < file.points.size(); ++i) {
        const SurveyPoint& p = file.points[i];
        line(ptconv::point_line(i == 0 ? "POINTS" : "*", p.x, p.y, static_cast<float>(p.z)));
    }
    for (const std::string& c : file.line_cards) line(c);
    line("BUILD_MODEL");
    return text;
}

std::vector<std::string> break_line_cards(const std::vector<BreakLine>& lines) {
    std::vector<std::string> cards;
    for (const BreakLine& l : lines) {
        for (std::size_t i = 0; i < l.vertices.size(); ++i) {
            const LineVertex& v = l.vertices[i];
            // A contour has one elevation, so only its CONTOUR card carries z; its later cards
            // hold x and y alone. PATH vertices each keep their own z.
            const char* lead = i > 0 ? "*" : l.contour ? "CONTOUR" : "PATH";
            cards.push_back(l.contour && i > 0 ? ptconv::boundary_line(lead, v.x, v.y)
                                               : ptconv::point_line(lead, v.x, v.y, static_cast<float>(v.z)));
        }
        if (l.closed) cards.push_back("CLOSE");
    }
    return cards;
}

}  // namespace thinsurvey
