#include "tolm/stations.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/boundary_inside.hpp"
#include "model/single_trig.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "tolm/alignment.hpp"
#include "tolm/tolm_state.hpp"

namespace tolm {

namespace {

constexpr float no_hit = 9.9E20f;
constexpr int scratch_full = 304;
constexpr float selected_gap = 0.01f;  // selected stations this close after a cut one are used up

// Stations no longer advance: the generation has ended for the rest of the alignment.
bool generation_over() { return alignment().stations_ended; }

const StationSink* station_sink = nullptr;

}  // namespace

bool too_many_sections(float end_station) {
    const ALNREC& a = alignment();
    // Where the interval does not move the station on in single precision, the generation
    // ends after the first section (GNXSTA says so), however long the element.
    if (generation_over() || !(a.base + a.interval > a.cut)) return false;
    const double to = a.last_given ? std::min(double(end_station), double(a.last)) : double(end_station);
    const double from = a.cut;
    if (to < from) return false;
    // Counted in double precision: the span may be beyond any count a float could hold.
    const double sections = std::floor((to - from) / double(a.interval)) + 1.0 + a.nselected;
    return !(sections <= most_sections_per_element);
}

bool GNXSTA() {
    ALNREC& a = alignment();
    const float next = a.base + a.interval;
    const float before = a.cut;
    int chosen = -1;
    // The lowest selected station between the cut station and the next regular one.
    for (int i = 0; i < a.nselected; ++i) {
        const float s = a.selected[static_cast<std::size_t>(i)];
        if (s > a.cut && s < next &&
            (chosen < 0 || s < a.selected[static_cast<std::size_t>(chosen)])) {
            chosen = i;
        }
    }
    if (chosen >= 0) {
        a.cut = a.selected[static_cast<std::size_t>(chosen)];
        ELMSEL(a.cut + selected_gap);
    } else {
        a.cut = next;
        a.base = next;
    }
    // Far from zero a small interval can vanish in single precision: the station would never
    // move again, so no further section is cut.
    if (a.cut <= before) {
        a.stations_ended = true;
        suite::ERROR(242, "GNXSTA", " ", a.cut, 0);
    }
    return a.last_given && a.cut > a.last;
}

Frame station_frame(const Element& e, float station) {
    Frame f;
    f.curve = e.curve;
    if (!e.curve) {
        const float dx = e.x1 - e.x0, dy = e.y1 - e.y0;
        const float D = DIST2(e.x0, e.y0, e.x1, e.y1);
        f.ux = dx / D;
        f.uy = dy / D;
        const float t = (station - e.station0) / D;
        f.ax = e.x0 + t * dx;
        f.ay = e.y0 + t * dy;
        return f;
    }
    f.mx = e.mx;
    f.my = e.my;
    f.radius = e.radius;
    f.sense = e.sense;
    const float phi0 = model::atan2_single(e.y0 - e.my, e.x0 - e.mx);
    const float phi = phi0 + (station - e.station0) * e.sense / e.radius;
    f.ex = model::cos_single(phi);
    f.ey = model::sin_single(phi);
    f.ax = e.mx + e.radius * f.ex;
    f.ay = e.my + e.radius * f.ey;
    return f;
}

P2 across(const Frame& f, float offset) {
    if (!f.curve) return P2{f.ax + offset * f.uy, f.ay - offset * f.ux};
    // On a left curve the left side lies towards the centre, on a right curve away from it.
    const float r = f.radius + f.sense * offset;
    return P2{f.mx + r * f.ex, f.my + r * f.ey};
}

void set_station_sink(const StationSink* sink) { station_sink = sink; }

namespace {

// The stations of an element up to its end, each to the sink or the scratch file. Returns
// done: the last station has been passed.
bool cut_stations(const Element& e) {
    ALNREC& a = alignment();
    if (station_sink && station_sink->element) station_sink->element(e);
    while (!generation_over() && a.cut <= a.end_station) {
        if (station_sink && station_sink->station) {
            station_sink->station(e, a.cut);
        } else {
            const Frame f = station_frame(e, a.cut);
            const P2 l = across(f, -a.left), r = across(f, a.right);
            WRTXRS(a.cut, f.ax, f.ay, l.x, l.y, r.x, r.y);
        }
        if (GNXSTA()) return true;
    }
    return false;
}

}  // namespace

bool PRCLIN() {
    ALNREC& a = alignment();
    const Element e{false, a.station, a.x, a.y, a.end_station, a.end_x, a.end_y, 0, 0, 0, 0};
    if (cut_stations(e)) return true;
    const float D = DIST2(a.x, a.y, a.end_x, a.end_y);
    const float ux = (a.end_x - a.x) / D, uy = (a.end_y - a.y) / D;
    a.station = a.end_station;
    a.x = a.end_x;
    a.y = a.end_y;
    a.direction = model::atan2_single(uy, ux);
    return false;
}

bool PRCCRV(float radius, float delta, float sense) {
    ALNREC& a = alignment();
    const Element e{true, a.station, a.x, a.y, a.end_station, a.end_x, a.end_y,
                    a.radius_x, a.radius_y, radius, sense};
    if (cut_stations(e)) return true;
    a.station = a.end_station;
    a.x = a.end_x;
    a.y = a.end_y;
    a.direction = a.direction + sense * delta;
    a.radius_given = false;
    return false;
}

void WRTXRS(float station, float cx, float cy, float lx, float ly, float rx, float ry) {
    if (!CLPXRS(station, lx, ly, rx, ry)) return;
    // Many elements, each within its own limit, could still fill the disk.
    if (++units().scratch_lines > most_section_lines) suite::ERROR(scratch_full, "WRTXRS", " ", 0.0f, 0);
    suite::SequentialFile<XSLINE>(units().scratch).write({station, cx, cy, lx, ly, rx, ry});
}

bool CLPXRS(float station, float& lx, float& ly, float& rx, float& ry) {
    const TLBND& b = boundary();
    if (!b.usable) return true;
    const bool left_in = model::INSIDE(lx, ly, b.XB, b.YB, b.edges, b.NB);
    const bool right_in = model::INSIDE(rx, ry, b.XB, b.YB, b.edges, b.NB);
    if (left_in && right_in) return true;
    const P2 left{lx, ly}, right{rx, ry};
    float best_left = no_hit, best_right = no_hit;
    P2 new_left = left, new_right = right;
    int hits = 0;
    for (int i = 2; i <= b.NB; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const Hit2 h = CROSS2(right, left, P2{b.XB[k - 1], b.YB[k - 1]}, P2{b.XB[k], b.YB[k]});
        if (!h.hit) continue;
        ++hits;
        const float to_right = DIST2(h.p.x, h.p.y, right.x, right.y);
        if (!right_in && to_right < best_right) {
            best_right = to_right;
            new_right = h.p;
        }
        const float to_left = DIST2(h.p.x, h.p.y, left.x, left.y);
        if (!left_in && to_left < best_left) {
            best_left = to_left;
            new_left = h.p;
        }
    }
    if (hits == 0 || (hits == 1 && !left_in && !right_in)) {
        suite::ERROR(63, "CLPXRS", " ", station, 0);
        return false;
    }
    if (!left_in) {
        lx = new_left.x;
        ly = new_left.y;
        suite::ERROR(61, "CLPXRS", " ", station, 0);
    }
    if (!right_in) {
        rx = new_right.x;
        ry = new_right.y;
        suite::ERROR(62, "CLPXRS", " ", station, 0);
    }
    return true;
}

bool REDXRS() { return !suite::SequentialFile<XSLINE>(units().scratch).read(section_line()); }

void rewind_scratch() { suite::rewind_file(units().scratch); }

}  // namespace tolm
