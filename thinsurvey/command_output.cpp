#include "thinsurvey/command_output.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ptconv/command_lines.hpp"
#include "thinsurvey/input_error.hpp"

namespace thinsurvey {

namespace {

constexpr int card_columns = 80;

// A comment card that terrain reads as such: "!" first, within the 80 columns.
std::string comment_card(const std::string& text) {
    std::string card = "! " + text;
    if (card.size() > std::size_t(card_columns)) card.resize(std::size_t(card_columns));
    return card;
}

}  // namespace

double written_elevation(double z) {
    const std::string field = ptconv::real_field(static_cast<double>(static_cast<float>(z)), 7, 2);
    return std::strtod(field.c_str(), nullptr);
}

std::string command_file_text(const CommandFile& file) {
    std::string text;
    auto line = [&](const std::string& s) {
        text += s;
        text += '\n';
    };
    for (const std::string& c : file.comments) line(comment_card(c));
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
            const char* lead = i > 0 ? "*" : l.contour ? "CONTOUR" : "PATH";
            cards.push_back(l.contour && i > 0 ? ptconv::boundary_line(lead, v.x, v.y)
                                               : ptconv::point_line(lead, v.x, v.y, static_cast<float>(v.z)));
        }
        if (l.closed) cards.push_back("CLOSE");
    }
    return cards;
}

FileBatch::~FileBatch() {
    for (const Pending& p : pending_) std::remove(p.temporary.c_str());
}

void FileBatch::add(const std::string& path, const std::string& text) {
    std::string temporary = path + ".tmp-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) throw file_error(path, std::string("cannot be written: ") + std::strerror(errno));
    pending_.push_back({path, temporary});
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int e = errno;
            ::close(fd);
            throw file_error(path, std::string("cannot be written: ") + std::strerror(e));
        }
        done += std::size_t(n);
    }
    // mkstemp makes the file private; a command file is an ordinary one.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (::close(fd) != 0) throw file_error(path, std::string("cannot be written: ") + std::strerror(errno));
}

void FileBatch::commit() {
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (std::rename(pending_[i].temporary.c_str(), pending_[i].path.c_str()) != 0) {
            const int e = errno;
            // Files already renamed stay; the rest are removed by the destructor.
            pending_.erase(pending_.begin(), pending_.begin() + long(i));
            throw file_error(pending_.front().path, std::string("cannot be written: ") + std::strerror(e));
        }
    }
    pending_.clear();
}

}  // namespace thinsurvey
