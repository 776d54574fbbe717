/*
 * Lays out a square grid of points around the origin, cuts each cell into two triangles and leaves
 * the linking to make_mesh.
 */
#include "support/tolm_models.hpp"

#include <array>

namespace tolm_models {

model_check::Mesh grid_mesh(int n, float spacing, const std::function<float(float, float)>& elevation,
                            bool alternate) {
    const int half = n / 2;
    std::vector<XYZ> points;
    std::vector<int> number(std::size_t(n * n), 0);
    // Shifts both indices to start at 0: for n = 3, (-1, -1) gives slot 0 and (0, 0) slot 4.
    auto index = [&](int i, int j) { return std::size_t((j + half) * n + (i + half)); };
    auto add = [&](int i, int j) {
        const float x = float(i) * spacing, y = float(j) * spacing;
        points.push_back({x, y, elevation(x, y)});
        number[index(i, j)] = int(points.size());
    };
    // The centre goes in first to become point 1; the loop skips it, or it would be added twice.
    add(0, 0);
    for (int j = -half; j <= half; ++j) {
        for (int i = -half; i <= half; ++i) {
            if (i != 0 || j != 0) add(i, j);
        }
    }
    std::vector<std::array<int, 3>> triangles;
    for (int j = -half; j < half; ++j) {
        for (int i = -half; i < half; ++i) {
            const int a = number[index(i, j)], b = number[index(i + 1, j)];
            const int c = number[index(i + 1, j + 1)], d = number[index(i, j + 1)];
            // The remainder is -1 for negative odd sums, hence the test against 0 and not 1.
            if (alternate && (i + j) % 2 != 0) {
                triangles.push_back({a, b, d});
                triangles.push_back({b, c, d});
            } else {
                triangles.push_back({a, b, c});
                triangles.push_back({a, c, d});
            }
        }
    }
    return make_mesh(points, triangles);
}

}  // namespace tolm_models
