#include "support/tolm_models.hpp"

#include <array>
#include <map>
#include <utility>

namespace tolm_models {

model_check::Mesh make_mesh(const std::vector<XYZ>& points,
                            const std::vector<std::array<int, 3>>& triangles) {
    model_check::Mesh m;
    for (const XYZ& p : points) m.points.push_back({p.x, p.y, p.z, 0, 0});
    std::map<std::pair<int, int>, int> directed;  // edge a->b of a counter-clockwise triangle
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        auto v = triangles[i];
        const XYZ& a = points[std::size_t(v[0] - 1)];
        const XYZ& b = points[std::size_t(v[1] - 1)];
        const XYZ& c = points[std::size_t(v[2] - 1)];
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0) std::swap(v[1], v[2]);
        m.triangles.push_back({int16_t(v[0]), int16_t(v[1]), int16_t(v[2]), 0, 0, 0});
        for (int k = 0; k < 3; ++k) directed[{v[std::size_t(k)], v[std::size_t((k + 1) % 3)]}] = int(i) + 1;
    }
    for (std::size_t i = 0; i < m.triangles.size(); ++i) {
        auto& t = m.triangles[i];
        const int v[3] = {t.V1, t.V2, t.V3};
        int16_t* n[3] = {&t.N1, &t.N2, &t.N3};
        for (int k = 0; k < 3; ++k) {
            const int a = v[k], b = v[(k + 1) % 3];
            const auto across = directed.find({b, a});
            if (across != directed.end()) {
                *n[k] = int16_t(across->second);
            } else {
                // Outer edge a->b has the interior on its left: clockwise the chain runs b->a.
                m.points[std::size_t(b - 1)].PNEXT = int16_t(a);
                m.bstart = b;
            }
            auto& p = m.points[std::size_t(a - 1)];
            if (p.PTRI == 0) p.PTRI = int16_t(i + 1);
        }
    }
    return m;
}

model_check::Mesh grid_mesh(int n, float spacing, const std::function<float(float, float)>& elevation,
                            bool alternate) {
    const int half = n / 2;
    std::vector<XYZ> points;
    std::vector<int> number(std::size_t(n * n), 0);
    auto index = [&](int i, int j) { return std::size_t((j + half) * n + (i + half)); };
    auto add = [&](int i, int j) {
        const float x = float(i) * spacing, y = float(j) * spacing;
        points.push_back({x, y, elevation(x, y)});
        number[index(i, j)] = int(points.size());
    };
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
