#include "quantities/section_areas.hpp"

#include <algorithm>

namespace quantities {

namespace {

// Walks a line from left to right: the line's elevation over a stretch (a, b) that no point of
// the line divides, asked for stretches in order.
class LineWalk {
public:
    explicit LineWalk(const Line& line) : x_(line.offset), y_(line.elevation) {}

    // The segment under (a, b): its end lies beyond a; every offset is a stretch end, so it
    // reaches at least to b.
    void move_to(double a) {
        while (j_ + 2 < x_.size() && x_[j_ + 1] <= a) ++j_;
    }
    double at(double t) const {
        const double x0 = x_[j_], x1 = x_[j_ + 1];
        if (t == x0 || x1 == x0) return y_[j_];
        if (t == x1) return y_[j_ + 1];
        return y_[j_] + (y_[j_ + 1] - y_[j_]) * (t - x0) / (x1 - x0);
    }

private:
    const std::vector<double>& x_;
    const std::vector<double>& y_;
    std::size_t j_ = 0;
};

// The same for a difference: the piece under (a, b).
class PieceWalk {
public:
    explicit PieceWalk(const Difference& d) : d_(d) {}
    void move_to(double a) {
        while (k_ + 1 < d_.size() && d_[k_].b <= a) ++k_;
    }
    double at(double t) const {
        const Piece& p = d_[k_];
        if (t == p.a) return p.da;
        if (t == p.b) return p.db;
        return p.da + (p.db - p.da) * (t - p.a) / (p.b - p.a);
    }

private:
    const Difference& d_;
    std::size_t k_ = 0;
};

bool has_width(const Line& line) {
    return line.offset.size() >= 2 && line.offset.front() < line.offset.back();
}

// Every offset of the lists within [lo, hi], and lo and hi, in order, once each.
std::vector<double> stretch_ends(double lo, double hi, const std::vector<const std::vector<double>*>& lists) {
    std::vector<double> ends{lo, hi};
    for (const std::vector<double>* list : lists) {
        for (double x : *list) {
            if (x > lo && x < hi) ends.push_back(x);
        }
    }
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    return ends;
}

// Calls f(a, b, u(a), u(b), v(a), v(b)) for each stretch from lo to hi between the offsets of
// the lists, in order; nothing when lo is not below hi. Each walk gives the values of a line or
// a difference on a stretch.
template <class U, class V, class F>
void over_stretches(double lo, double hi, const std::vector<const std::vector<double>*>& lists, U& u, V& v, F&& f) {
    if (!(lo < hi)) return;
    const std::vector<double> ends = stretch_ends(lo, hi, lists);
    for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
        const double a = ends[i], b = ends[i + 1];
        u.move_to(a);
        v.move_to(a);
        f(a, b, u.at(a), u.at(b), v.at(a), v.at(b));
    }
}

// The integral of offset times a depth linear from da at a to db at b.
double moment(double a, double b, double da, double db) {
    return (b - a) / 6 * (da * (2 * a + b) + db * (a + 2 * b));
}

// Adds a piece on which the depth keeps one sign (or is zero).
void add_one_sign(Areas& r, double a, double b, double da, double db) {
    if (da == 0 && db == 0) return;
    const double area = (b - a) * (da + db) / 2;
    if (da >= 0 && db >= 0) {
        r.fill += area;
        r.fill_width += b - a;
        r.fill_moment += moment(a, b, da, db);
    } else {
        r.cut -= area;
        r.cut_width += b - a;
        r.cut_moment -= moment(a, b, da, db);
    }
}

}  // namespace

Line mean_line(const Line& p, const Line& q) {
    Line m;
    if (!has_width(p) || !has_width(q)) return m;
    auto add = [&m](double x, double y) {
        if (!m.offset.empty() && m.offset.back() == x && m.elevation.back() == y) return;
        m.offset.push_back(x);
        m.elevation.push_back(y);
    };
    LineWalk u(p), v(q);
    over_stretches(std::max(p.offset.front(), q.offset.front()), std::min(p.offset.back(), q.offset.back()),
                   {&p.offset, &q.offset}, u, v, [&](double a, double b, double ua, double ub, double va, double vb) {
                       add(a, (ua + va) / 2);
                       add(b, (ub + vb) / 2);
                   });
    return m;
}

Difference difference(const Line& existing, const Line& finish) {
    Difference d;
    if (!has_width(existing) || !has_width(finish)) return d;
    LineWalk e(existing), f(finish);
    over_stretches(std::max(existing.offset.front(), finish.offset.front()),
                   std::min(existing.offset.back(), finish.offset.back()), {&existing.offset, &finish.offset}, e, f,
                   [&](double a, double b, double ea, double eb, double fa, double fb) {
                       d.push_back({a, b, fa - ea, fb - eb});
                   });
    return d;
}

Difference difference_on_ground(const Line& existing, const Line& finish) {
    Difference d;
    if (!has_width(existing)) return d;
    if (!has_width(finish)) return {{existing.offset.front(), existing.offset.back(), 0, 0}};
    LineWalk e(existing), f(finish);
    over_stretches(existing.offset.front(), existing.offset.back(), {&existing.offset, &finish.offset}, e, f,
                   [&](double a, double b, double ea, double eb, double fa, double fb) {
                       const bool design = finish.offset.front() <= a && b <= finish.offset.back();
                       d.push_back(design ? Piece{a, b, fa - ea, fb - eb} : Piece{a, b, 0, 0});
                   });
    return d;
}

Difference mean(const Difference& p, const Difference& q) {
    Difference d;
    if (p.empty() || q.empty()) return d;
    std::vector<double> pa, qa;
    for (const Piece& x : p) pa.push_back(x.a);
    for (const Piece& x : q) qa.push_back(x.a);
    PieceWalk u(p), v(q);
    over_stretches(std::max(p.front().a, q.front().a), std::min(p.back().b, q.back().b), {&pa, &qa}, u, v,
                   [&](double a, double b, double ua, double ub, double va, double vb) {
                       d.push_back({a, b, (ua + va) / 2, (ub + vb) / 2});
                   });
    return d;
}

Areas areas(const Difference& d) {
    Areas r;
    for (const Piece& p : d) {
        if ((p.da > 0 && p.db < 0) || (p.da < 0 && p.db > 0)) {
            // The lines cross inside the piece: cut on one side of the crossing, fill on the other.
            const double x = p.a + (p.b - p.a) * p.da / (p.da - p.db);
            add_one_sign(r, p.a, x, p.da, 0);
            add_one_sign(r, x, p.b, 0, p.db);
        } else {
            add_one_sign(r, p.a, p.b, p.da, p.db);
        }
        if (!r.centre && p.a <= 0 && 0 <= p.b) {
            r.centre = p.da + (p.db - p.da) * (0 - p.a) / (p.b - p.a);
        }
    }
    return r;
}

}  // namespace quantities
