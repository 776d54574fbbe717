// LandXML 1.2 both ways: a model as one TIN surface (points by id in northing, easting,
// elevation order, faces counter-clockwise seen from above), and a TIN surface or a group of
// CgPoints read back. The suite's X is the easting and its Y the northing.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <pugixml.hpp>

#include "tin/geometry.hpp"
#include "tinconv/convert.hpp"
#include "toolkit/input_files.hpp"
#include "toolkit/messages.hpp"
#include "toolkit/output_files.hpp"

namespace tinconv {

namespace {

// The value goes into the root's xmlns on writing only; read_landxml compares local element names
// and never tests the namespace.
constexpr const char* NAMESPACE = "http://www.landxml.org/schema/LandXML-1.2";

// Fixed notation with four decimals, so no exponent appears: 1234.5 becomes "1234.5000".
std::string coordinate(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    return buffer;
}

// The element's name without a namespace prefix.
const char* local_name(const pugi::xml_node& n) {
    // The part after the last colon is compared, so "lx:Surface" and "Surface" both match
    // "Surface". The result points into the node's own name and lives only as long as the document
    // does.
    const char* name = n.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

// Direct children only, in document order; text and comment nodes are passed over. A null parent
// gives an empty list, because pugixml lets a null node be queried, and read_landxml relies on
// that when it chains lookups through optional elements.
std::vector<pugi::xml_node> children(const pugi::xml_node& parent, const char* name) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && std::strcmp(local_name(c), name) == 0) out.push_back(c);
    return out;
}

// The first match, or a null node when there is none, which can be passed on to children() without
// a test.
pugi::xml_node child(const pugi::xml_node& parent, const char* name) {
    const auto all = children(parent, name);
    return all.empty() ? pugi::xml_node() : all.front();
}

// In document order, walked without recursion: a document may nest elements millions deep.
void descendants(const pugi::xml_node& parent, const char* name, std::vector<pugi::xml_node>& out) {
    // An empty or null parent has a null first child, so the loop is never entered.
    pugi::xml_node c = parent.first_child();
    while (c && c != parent) {
        if (c.type() == pugi::node_element && std::strcmp(local_name(c), name) == 0) out.push_back(c);
        // Go down before going sideways, which gives document order. A matching element is entered
        // too, so matches nested in matches are also collected.
        if (c.type() == pugi::node_element && c.first_child()) {
            c = c.first_child();
            continue;
        }
        while (c != parent && !c.next_sibling()) c = c.parent();
        if (c != parent) c = c.next_sibling();
    }
}

// The numbers of a coordinate list ("N E Z N E Z ..."); false when a token is not a number.
bool numbers_of(const char* text, std::vector<double>& out) {
    // Splitting on white space means that line breaks and repeated blanks between numbers do not
    // matter.
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        double v = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
        // The whole token must be consumed, so "12.5m" fails although it starts with a number.
        // from_chars also accepts "inf" and "nan", which the isfinite test turns away. On failure,
        // out keeps the numbers read before the bad token.
        if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(v)) return false;
        out.push_back(v);
    }
    // An empty text also ends here, with nothing added, so callers must check the count as well.
    return true;
}

}  // namespace

std::string landxml_document(const tin::TinModel& m, Units units, const std::string& date,
                             const std::string& time) {
    pugi::xml_document doc;
    // The declaration has to be appended before the root, since nodes are saved in the order of
    // appending. pugixml supplies a default one only when the document has none.
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("LandXML");
    root.append_attribute("xmlns") = NAMESPACE;
    root.append_attribute("version") = "1.2";
    root.append_attribute("date") = date.c_str();
    root.append_attribute("time") = time.c_str();
    pugi::xml_node u = root.append_child("Units");
    // The choice only labels the document: no coordinate is converted, so the model must already
    // be in the units named.
    if (units == Units::metric) {
        pugi::xml_node metric = u.append_child("Metric");
        metric.append_attribute("areaUnit") = "squareMeter";
        metric.append_attribute("linearUnit") = "meter";
        metric.append_attribute("volumeUnit") = "cubicMeter";
        metric.append_attribute("temperatureUnit") = "celsius";
        metric.append_attribute("pressureUnit") = "milliBars";
    } else {
        pugi::xml_node imperial = u.append_child("Imperial");
        imperial.append_attribute("areaUnit") = "squareFoot";
        imperial.append_attribute("linearUnit") = "foot";
        imperial.append_attribute("volumeUnit") = "cubicFeet";
        imperial.append_attribute("temperatureUnit") = "fahrenheit";
        imperial.append_attribute("pressureUnit") = "inHG";
    }
    pugi::xml_node app = root.append_child("Application");
    app.append_attribute("name") = "tinconv";
    app.append_attribute("manufacturer") = "earthwork design suite";
    app.append_attribute("version") = toolkit::SUITE_VERSION;

    pugi::xml_node surface = root.append_child("Surfaces").append_child("Surface");
    surface.append_attribute("name") = toolkit::printable(m.name).c_str();
    pugi::xml_node def = surface.append_child("Definition");
    def.append_attribute("surfType") = "TIN";
    // The extent's elevations are relative to the model's origin, so Z0 is added to bring them to
    // the same footing as the elevations in the point list.
    const tin::Extent e = tin::extent(m);
    def.append_attribute("elevMin") = coordinate(m.header.Z0 + e.zmin).c_str();
    def.append_attribute("elevMax") = coordinate(m.header.Z0 + e.zmax).c_str();
    pugi::xml_node pnts = def.append_child("Pnts");
    // Ids run from 1 because the faces below refer to points by the model's own vertex numbers.
    // Renumbering or skipping a point here would break the faces.
    for (int n = 1; n <= static_cast<int>(m.points.size()); ++n) {
        pugi::xml_node p = pnts.append_child("P");
        p.append_attribute("id") = n;
        // Northing first: a point with x 1000, y 5000 and z 12.5 is written "5000.0000 1000.0000
        // 12.5000".
        const std::string text = coordinate(m.y(n)) + " " + coordinate(m.x(n)) + " " + coordinate(m.z(n));
        p.append_child(pugi::node_pcdata).set_value(text.c_str());
    }
    pugi::xml_node faces = def.append_child("Faces");
    for (const model::TriangleRecord& t : m.triangles) {
        // The records' vertex order is not used directly; counter_clockwise supplies the order in
        // which the three ids are written.
        const auto v = tin::counter_clockwise(m, t);
        const std::string text = std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]);
        faces.append_child("F").append_child(pugi::node_pcdata).set_value(text.c_str());
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

Surface read_landxml(const std::string& file, const std::string& wanted) {
    const std::string text = toolkit::read_text(file);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    // The parser's own description and byte offset go into the message, so that the user can find
    // the spot.
    if (!parsed) {
        throw toolkit::ToolError(file + ": not a well-formed XML document: " + parsed.description() +
                                 " at byte " + std::to_string(parsed.offset));
    }
    const pugi::xml_node root = doc.document_element();
    // Only the root's local name is tested, neither its version nor its namespace.
    if (std::strcmp(local_name(root), "LandXML") != 0) {
        throw toolkit::ToolError(file + ": not a LandXML document (its root is " + root.name() + ")");
    }
    Surface s;
    const auto point_of = [&](const std::vector<double>& v, std::size_t i) {
        // Swaps the first two numbers of the triple starting at i, the reverse of what
        // landxml_document writes. The caller guarantees that v holds at least i + 3 numbers.
        return SurfacePoint{v[i + 1], v[i], v[i + 2]};  // northing, easting, elevation
    };

    // Surfaces are gathered from every Surfaces group under the root, so a name is found whichever
    // group holds it.
    std::vector<pugi::xml_node> surfaces;
    for (const auto& group : children(root, "Surfaces"))
        for (const auto& one : children(group, "Surface")) surfaces.push_back(one);
    // A wanted name leads into this branch even when there is no surface, so that asking for a
    // missing one is an error and does not quietly return the CgPoints.
    if (!surfaces.empty() || !wanted.empty()) {
        pugi::xml_node chosen;
        // The first match is kept, so of two surfaces with the same name the earlier one is read.
        for (const auto& one : surfaces)
            if (!chosen && (wanted.empty() || wanted == one.attribute("name").value())) chosen = one;
        if (!chosen) throw toolkit::ToolError(file + ": no surface named '" + wanted + "'");
        s.name = chosen.attribute("name").value();
        // Definition and Pnts may be absent; the null nodes then give no points, and the test
        // after the break lines decides whether the surface is usable.
        const pugi::xml_node def = child(chosen, "Definition");
        const pugi::xml_node pnts = child(def, "Pnts");
        for (const auto& p : children(pnts, "P")) {
            std::vector<double> v;
            // An empty P parses without error but yields no numbers, so the count check is what
            // refuses it.
            if (!numbers_of(p.child_value(), v) || v.size() != 3) {
                throw toolkit::ToolError(file + ": surface " + s.name + ": point " + p.attribute("id").value() +
                                         " is not a northing, an easting and an elevation");
            }
            s.points.push_back(point_of(v, 0));
        }
        // Counts on through all Breaklines groups, including lines left out, so the number in a
        // message is the line's position in the surface.
        int number = 0;
        for (const auto& lines : children(child(chosen, "SourceData"), "Breaklines")) {
            for (const auto& line : children(lines, "Breakline")) {
                ++number;
                const pugi::xml_node list = child(line, "PntList3D");
                std::vector<double> v;
                if (!list) {
                    s.warnings.push_back("break line " + std::to_string(number) +
                                         " has no elevations (no PntList3D): left out");
                    continue;
                }
                // At least two whole triples: 9 numbers make three points, while 7 or 3 are
                // refused. Passing this test also keeps point_of within the list below.
                if (!numbers_of(list.child_value(), v) || v.size() % 3 != 0 || v.size() < 6) {
                    throw toolkit::ToolError(file + ": surface " + s.name + ": break line " +
                                             std::to_string(number) + " is not a list of two or more "
                                             "northing, easting and elevation triples");
                }
                std::vector<SurfacePoint> points;
                for (std::size_t i = 0; i < v.size(); i += 3) points.push_back(point_of(v, i));
                s.breaklines.push_back(std::move(points));
            }
        }
        // Break lines alone are enough, since they carry points of their own.
        if (s.points.empty() && s.breaklines.empty()) {
            throw toolkit::ToolError(file + ": surface " + s.name + " has no points");
        }
        return s;
    }

    std::vector<pugi::xml_node> points;
    // Only groups directly under the root are started from; groups nested in them are reached by
    // the walk, so their points are not collected twice.
    for (const auto& group : children(root, "CgPoints")) descendants(group, "CgPoint", points);
    if (points.empty()) throw toolkit::ToolError(file + ": holds neither a surface nor CgPoints");
    s.cg_points = true;
    // The name comes from the first group, even when points of several groups are merged.
    s.name = child(root, "CgPoints").attribute("name").value();
    for (const auto& p : points) {
        std::vector<double> v;
        const std::string text = p.child_value();
        // Both conditions are needed: a blank point without pntRef goes on and fails the count
        // check, and one with coordinates is read even if it has a pntRef.
        if (text.find_first_not_of(" \t\r\n") == std::string::npos && p.attribute("pntRef")) {
            continue;  // a reference to a point listed elsewhere
        }
        // The name serves the error message only and is not kept with the point.
        const std::string name = p.attribute("name") ? p.attribute("name").value() : "";
        if (!numbers_of(text.c_str(), v) || v.size() != 3) {
            throw toolkit::ToolError(file + ": CgPoint " + (name.empty() ? "" : name + " ") +
                                     "is not a northing, an easting and an elevation");
        }
        s.points.push_back(point_of(v, 0));
    }
    return s;
}

}  // namespace tinconv
