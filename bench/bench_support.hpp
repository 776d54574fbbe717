#pragma once
// Shared pieces of the benchmarks: a stopwatch, survey points (scattered, or sampled from the
// Jacksboro elevation grid), break lines and contours over them, command files, and running a
// program of the suite as the user does, with its answers piped in.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

inline double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A TERRAIN command file of `count` points scattered over 5,000 m by 5,000 m, always the same.
inline void write_scattered_points(const std::filesystem::path& path, int count) {
    std::ofstream out(path);
    uint32_t seed = 2024;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % 5000000;
    };
    char line[81];
    for (int i = 0; i < count; ++i) {
        const double x = 500000 + next() / 1000.0, y = 4000000 + next() / 1000.0, z = 100 + next() / 50000.0;
        std::snprintf(line, sizeof line, "%s %.3f %.3f %.3f\n", i % 5 == 0 ? "POINTS" : "*", x, y, z);
        out << line;
    }
    out << "BUILD_MODEL\n";
}

struct SurveyPoint {
    double x = 0, y = 0, z = 0;
};

// A small deterministic generator, so every run of a benchmark sees the same points.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : seed_(seed) {}
    uint32_t next() {
        seed_ = seed_ * 1664525u + 1013904223u;
        return seed_ >> 8;
    }
    double unit() { return double(next() % 1000000) / 1000000.0; }  // in [0, 1)

private:
    uint32_t seed_;
};

// `count` points scattered over a square of `side` metres, a gentle slope with some noise.
inline std::vector<SurveyPoint> scattered_points(int count, double side) {
    Lcg r(2024);
    std::vector<SurveyPoint> points;
    for (int i = 0; i < count; ++i) {
        SurveyPoint p;
        p.x = 500000 + r.unit() * side;
        p.y = 4000000 + r.unit() * side;
        p.z = 100 + 0.01 * (p.x - 500000) + 5 * r.unit();
        points.push_back(p);
    }
    return points;
}

// `count` different nodes of the grid, picked at random (always the same ones).
inline std::vector<SurveyPoint> grid_sample(std::vector<SurveyPoint> nodes, int count) {
    Lcg r(1957);
    const std::size_t n = std::min(nodes.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = i + (static_cast<std::size_t>(r.next()) * 4099u + r.next()) % (nodes.size() - i);
        std::swap(nodes[i], nodes[j]);
    }
    nodes.resize(n);
    return nodes;
}

// Five break lines of four points and three closed contours of 24 points inside the box of
// the points, short enough that forcing them adds a few hundred points at 16,000.
inline std::string lines_over(const std::vector<SurveyPoint>& points) {
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300, z = 0;
    for (const SurveyPoint& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        z += p.z / static_cast<double>(points.size());
    }
    const double w = x1 - x0, h = y1 - y0;
    std::ostringstream out;
    char line[96];
    for (int p = 0; p < 5; ++p) {
        const double y = y0 + h * (0.1 + 0.18 * p);
        for (int k = 0; k < 4; ++k) {
            std::snprintf(line, sizeof line, "%s %.3f %.3f %.3f\n", k == 0 ? "PATH" : "*",
                          x0 + w * (0.1 + 0.1 * k + 0.15 * (p % 3)), y + h * 0.02 * (k % 2), z + k);
            out << line;
        }
    }
    for (int c = 0; c < 3; ++c) {
        const double cx = x0 + w * (0.25 + 0.25 * c), cy = y0 + h * 0.5, r = std::min(w, h) * 0.04;
        for (int k = 0; k < 24; ++k) {
            const double a = 2 * M_PI * k / 24;
            if (k == 0) std::snprintf(line, sizeof line, "CONTOUR %.3f %.3f %.1f\n", cx + r, cy, z + c);
            else std::snprintf(line, sizeof line, "* %.3f %.3f\n", cx + r * std::cos(a), cy + r * std::sin(a));
            out << line;
        }
        out << "CLOSE\n";
    }
    return out.str();
}

// A TERRAIN command file: the points, three to a card, then `extra` cards, then BUILD_MODEL.
inline void write_command_file(const std::filesystem::path& path, const std::vector<SurveyPoint>& points,
                               const std::string& extra = "") {
    std::ofstream out(path);
    char line[96];
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::snprintf(line, sizeof line, "%s %.3f %.3f %.3f\n", i % 3 == 0 ? "POINTS" : "*", points[i].x,
                      points[i].y, points[i].z);
        out << line;
    }
    out << extra << "BUILD_MODEL\n";
}

// Path of program `name` of the suite: in `bin_dir` (the build's), or in BENCH_BIN_DIR when that
// is set, so that two builds can be timed by the same benchmark.
inline std::string program_path(const std::string& bin_dir, const std::string& name) {
    const char* other = std::getenv("BENCH_BIN_DIR");
    return (other && *other ? std::string(other) : bin_dir) + "/" + name;
}

struct ProgramRun {
    int status = -1;      // exit status
    double seconds = 0;   // wall time from start to exit
    std::string output;   // what it wrote to the screen
};

// Runs program `path` in `dir` with `answers` as its keyboard and the arguments, as a user
// scripts it; what it writes to standard error goes with the rest.
inline ProgramRun run_timed(const std::string& path, const std::filesystem::path& dir, const std::string& answers,
                            const std::vector<std::string>& arguments = {}) {
    const std::filesystem::path in = dir / ".bench-answers", out = dir / ".bench-screen";
    std::ofstream(in) << answers;
    ProgramRun run;
    std::fflush(stdout);  // the child must not inherit unwritten output
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0 || !std::freopen(in.c_str(), "rb", stdin) || !std::freopen(out.c_str(), "wb", stdout) ||
            dup2(fileno(stdout), fileno(stderr)) < 0)
            _exit(127);
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    run.seconds = seconds_since(start);
    run.status = pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::ifstream screen(out);
    std::ostringstream text;
    text << screen.rdbuf();
    run.output = text.str();
    return run;
}

// A program's run counts as complete when it exits with 0 and ends with " NORMALLY".
inline bool completed(const ProgramRun& run) {
    return run.status == 0 && run.output.size() >= 10 && run.output.compare(run.output.size() - 10, 10, " NORMALLY\n") == 0;
}

// A fresh working directory under the temporary directory, removed at the end of the benchmark
// unless BENCH_KEEP is set (its path is then printed on standard error).
class WorkDir {
public:
    explicit WorkDir(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / (name + "." + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~WorkDir() {
        if (std::getenv("BENCH_KEEP")) {
            std::fprintf(stderr, "files kept in %s\n", path_.c_str());
            return;
        }
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace bench
