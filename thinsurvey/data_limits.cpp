#include "thinsurvey/data_limits.hpp"

#include "model/model_files.hpp"

namespace thinsurvey {

BoundaryTest::BoundaryTest(const model::TMBND& boundary, double centre_x, double centre_y)
    : XB(boundary.XB), YB(boundary.YB), NB(boundary.NB), cx(centre_x), cy(centre_y) {
    // ORGBND shifts the polygon by the model centre of the header; the tests are made about
    // the survey's centre, where single precision is finest.
    model::TMHEAD& head = model::model_header();
    const model::TMHEAD kept = head;
    head.X0 = cx;
    head.Y0 = cy;
    edges = model::ORGBND(XB, YB, NB);
    head = kept;
}

bool BoundaryTest::inside(double x, double y) const {
    return model::INSIDE(static_cast<float>(x - cx), static_cast<float>(y - cy), XB, YB, edges, NB);
}

std::vector<BreakLine> clip_lines(const std::vector<BreakLine>& lines, const Extent& window) {
    std::vector<BreakLine> out;
    for (const BreakLine& line : lines) {
        const auto& v = line.vertices;
        const std::size_t n = v.size();
        std::size_t outside = n;
        for (std::size_t i = 0; i < n && outside == n; ++i) {
            if (!window.contains(v[i].x, v[i].y)) outside = i;
        }
        if (outside == n) {
            out.push_back(line);
            continue;
        }
        // Walk the segments from a vertex outside the window, so that no piece is cut in two
        // where a closed line comes round to its start.
        const std::size_t segments = line.closed ? n : n - 1;
        const std::size_t first = line.closed ? outside : 0;
        BreakLine piece;
        piece.contour = line.contour;
        auto finish = [&] {
            if (piece.vertices.size() >= 2) out.push_back(piece);
            piece.vertices.clear();
        };
        for (std::size_t s = 0; s < segments; ++s) {
            const LineVertex& p = v[(first + s) % n];
            const LineVertex& q = v[(first + s + 1) % n];
            // Liang-Barsky: the part t0..t1 of p + t (q - p) inside the window.
            double t0 = 0, t1 = 1;
            const double dx = q.x - p.x, dy = q.y - p.y;
            bool visible = true;
            auto edge = [&](double num, double den) {
                if (den == 0) {
                    if (num < 0) visible = false;
                    return;
                }
                const double t = num / den;
                if (den < 0) {
                    if (t > t1) visible = false;
                    else if (t > t0) t0 = t;
                } else {
                    if (t < t0) visible = false;
                    else if (t < t1) t1 = t;
                }
            };
            edge(p.x - window.xmin, -dx);
            edge(window.xmax - p.x, dx);
            edge(p.y - window.ymin, -dy);
            edge(window.ymax - p.y, dy);
            if (!visible || t0 >= t1) {
                finish();
                continue;
            }
            auto at = [&](double t) {
                if (t == 0) return p;
                if (t == 1) return q;
                return LineVertex{p.x + t * dx, p.y + t * dy, p.z + t * (q.z - p.z)};
            };
            if (piece.vertices.empty() || t0 > 0) {
                finish();
                piece.vertices.push_back(at(t0));
            }
            piece.vertices.push_back(at(t1));
            if (t1 < 1) finish();
        }
        finish();
    }
    return out;
}

}  // namespace thinsurvey
