#pragma once
// Shared pieces of the benchmarks: a stopwatch and the generated survey of scattered points.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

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

}  // namespace bench
