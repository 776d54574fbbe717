/*
 * Builds a DXF drawing as text, in pairs of a group code line and a value line. The drawing
 * methods append their entities to entities_ at once, and on the way register the layer and widen
 * the extents. str() puts the file together at the end, because the header and the layer table
 * come before the entities and depend on all of them. It changes nothing in the drawing, so more
 * can be added and str() called again.
 */
#include "dxf/dxf_writer.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace dxf {

namespace {

// A number as DXF wants it: plain decimal, enough digits to keep survey coordinates.
std::string number(double v) {
    // "nan" or "inf" would not read as a number, so 0 is written instead.
    if (!std::isfinite(v)) v = 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    std::string s = buffer;
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    // The format always writes a decimal point, so stripping zeros cannot eat into the whole part:
    // 100.000000 becomes "100." and then "100", 12.500000 becomes "12.5".
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.0000001 rounds to -0.000000 and would end as "-0".
    if (s == "-0") s = "0";
    return s;
}

// Every pair goes through here. The value must not hold a line break, or all the pairs after it
// would be read out of step.
void group(std::string& out, int code, const std::string& value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%3d\n", code);
    out += buffer;
    out += value;
    out += '\n';
}

void group(std::string& out, int code, double value) { group(out, code, number(value)); }
void group_int(std::string& out, int code, int value) { group(out, code, std::to_string(value)); }

// The y and z codes lie 10 and 20 above the x code: base 11 writes 11, 21 and 31.
void coordinates(std::string& out, int base, const Point3& p) {
    group(out, base, p.x);
    group(out, base + 10, p.y);
    group(out, base + 20, p.z);
}

// One line of text in a DXF group: control characters and bytes beyond ASCII would break the
// line structure or the code page, so they become '?'.
std::string printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) out.push_back(c < 32 || c > 126 ? '?' : static_cast<char>(c));
    return out;
}

}  // namespace

// Maps a wanted name to the one written, so "Road 1" becomes "ROAD_1". Layers and entities must
// both pass through it, or an entity would name a layer the table does not hold. Different names
// can meet in one layer: "road-a" and "ROAD-A" do.
std::string layer_name(const std::string& wanted) {
    std::string out;
    for (unsigned char c : wanted) {
        if (std::isalnum(c) || c == '$' || c == '-' || c == '_') out.push_back(static_cast<char>(std::toupper(c)));
        else out.push_back('_');
    }
    return out.empty() ? "0" : out;
}

// Sets the colour of a layer whether or not it is already in use; the last call wins.
void Drawing::add_layer(const std::string& name, int colour) {
    const std::string n = layer_name(name);
    for (Layer& l : layers_) {
        if (l.name == n) {
            l.colour = colour;
            return;
        }
    }
    layers_.push_back({n, colour});
}

// Makes sure that an entity's layer will be in the table. A layer already there keeps its colour;
// a new one gets 7 until add_layer says otherwise.
void Drawing::use_layer(const std::string& name) {
    const std::string n = layer_name(name);
    for (const Layer& l : layers_)
        if (l.name == n) return;
    layers_.push_back({n, 7});
}

void Drawing::add_comment(const std::string& text) { comments_.push_back(printable(text)); }

// One coordinate that is not finite leaves the whole point out, since a NaN would spoil the
// comparisons. The first good point sets both corners, so the origin is not drawn into the
// extents.
void Drawing::extend(const Point3& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
    if (!any_) {
        min_ = max_ = p;
        any_ = true;
        return;
    }
    min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y), std::min(min_.z, p.z)};
    max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y), std::max(max_.z, p.z)};
}

void Drawing::line(const std::string& layer, Point3 a, Point3 b) {
    use_layer(layer);
    group(entities_, 0, "LINE");
    group(entities_, 8, layer_name(layer));
    coordinates(entities_, 10, a);
    coordinates(entities_, 11, b);
    extend(a);
    extend(b);
}

void Drawing::polyline(const std::string& layer, const std::vector<Point3>& points, bool closed,
                       bool three_d) {
    // Fewer than two points draw nothing and do not register the layer either.
    if (points.size() < 2) return;
    use_layer(layer);
    const std::string l = layer_name(layer);
    group(entities_, 0, "POLYLINE");
    group(entities_, 8, l);
    group_int(entities_, 66, 1);
    // The polyline's own point carries only an elevation: that of the first point for a flat
    // polyline, 0 for one in three dimensions.
    coordinates(entities_, 10, {0, 0, three_d ? 0 : points.front().z});
    // The flags add up: a closed polyline in three dimensions gets 1 + 8 = 9.
    group_int(entities_, 70, (closed ? 1 : 0) | (three_d ? 8 : 0));
    for (const Point3& p : points) {
        group(entities_, 0, "VERTEX");
        group(entities_, 8, l);
        // A flat polyline has one elevation, so its vertices all take the first point's z.
        coordinates(entities_, 10, three_d ? p : Point3{p.x, p.y, points.front().z});
        if (three_d) group_int(entities_, 70, 32);
        extend(p);
    }
    // The vertices are entities of their own, and SEQEND tells the reader where the list stops.
    group(entities_, 0, "SEQEND");
    group(entities_, 8, l);
}

void Drawing::text(const std::string& layer, Point3 at, double height, const std::string& text,
                   double angle, double width_factor) {
    const std::string t = printable(text);
    // Written as !(height > 0) so that a NaN height is turned away as well.
    if (t.empty() || !(height > 0)) return;
    use_layer(layer);
    group(entities_, 0, "TEXT");
    group(entities_, 8, layer_name(layer));
    coordinates(entities_, 10, at);
    group(entities_, 40, height);
    group(entities_, 1, t);
    if (angle != 0) group(entities_, 50, angle);
    // A factor of 1 is the default and is left out, as is angle 0 above; zero or negative factors
    // are ignored.
    if (width_factor != 1 && width_factor > 0) group(entities_, 41, width_factor);
    group(entities_, 7, "STANDARD");
    // Only the insertion point counts towards the extents, not the length of the text.
    extend(at);
}

void Drawing::point(const std::string& layer, Point3 at) {
    use_layer(layer);
    group(entities_, 0, "POINT");
    group(entities_, 8, layer_name(layer));
    dxf::coordinates(entities_, 10, at);
    extend(at);
}

void Drawing::face(const std::string& layer, Point3 a, Point3 b, Point3 c) {
    use_layer(layer);
    group(entities_, 0, "3DFACE");
    group(entities_, 8, layer_name(layer));
    coordinates(entities_, 10, a);
    coordinates(entities_, 11, b);
    coordinates(entities_, 12, c);
    coordinates(entities_, 13, c);  // a triangle repeats its last corner
    extend(a);
    extend(b);
    extend(c);
}

std::string Drawing::str() const {
    std::string out;
    for (const std::string& c : comments_) group(out, 999, c);
    // A drawing without any finite point gets extents of zero.
    const Point3 lo = any_ ? min_ : Point3{}, hi = any_ ? max_ : Point3{};
    group(out, 0, "SECTION");
    group(out, 2, "HEADER");
    group(out, 9, "$ACADVER");
    group(out, 1, "AC1009");
    group(out, 9, "$INSBASE");
    coordinates(out, 10, {});
    group(out, 9, "$EXTMIN");
    coordinates(out, 10, lo);
    group(out, 9, "$EXTMAX");
    coordinates(out, 10, hi);
    group(out, 9, "$LIMMIN");
    group(out, 10, lo.x);
    group(out, 20, lo.y);
    group(out, 9, "$LIMMAX");
    group(out, 10, hi.x);
    group(out, 20, hi.y);
    group(out, 0, "ENDSEC");

    group(out, 0, "SECTION");
    group(out, 2, "TABLES");
    group(out, 0, "TABLE");
    group(out, 2, "LTYPE");
    group_int(out, 70, 1);
    group(out, 0, "LTYPE");
    group(out, 2, "CONTINUOUS");
    group_int(out, 70, 0);
    group(out, 3, "Solid line");
    group_int(out, 72, 65);
    group_int(out, 73, 0);
    group(out, 40, 0.0);
    group(out, 0, "ENDTAB");
    // A copy, as layer "0" is added to the output only. It goes in before the table is written, so
    // that the count below includes it.
    std::vector<Layer> layers = layers_;
    if (std::none_of(layers.begin(), layers.end(), [](const Layer& l) { return l.name == "0"; })) {
        layers.insert(layers.begin(), {"0", 7});
    }
    group(out, 0, "TABLE");
    group(out, 2, "LAYER");
    group_int(out, 70, static_cast<int>(layers.size()));
    for (const Layer& l : layers) {
        group(out, 0, "LAYER");
        group(out, 2, l.name);
        group_int(out, 70, 0);
        group_int(out, 62, l.colour);
        // Refers to the line type defined in the table above, just as TEXT entities refer to the
        // STANDARD style below.
        group(out, 6, "CONTINUOUS");
    }
    group(out, 0, "ENDTAB");
    group(out, 0, "TABLE");
    group(out, 2, "STYLE");
    group_int(out, 70, 1);
    group(out, 0, "STYLE");
    group(out, 2, "STANDARD");
    group_int(out, 70, 0);
    group(out, 40, 0.0);
    group(out, 41, 1.0);
    group(out, 50, 0.0);
    group_int(out, 71, 0);
    group(out, 42, 0.2);
    group(out, 3, "txt");
    group(out, 4, "");
    group(out, 0, "ENDTAB");
    group(out, 0, "ENDSEC");

    group(out, 0, "SECTION");
    group(out, 2, "BLOCKS");
    group(out, 0, "ENDSEC");
    group(out, 0, "SECTION");
    group(out, 2, "ENTITIES");
    // Already in finished groups, so it goes in unchanged.
    out += entities_;
    group(out, 0, "ENDSEC");
    group(out, 0, "EOF");
    return out;
}

}  // namespace dxf
