#pragma once
// An incremental Delaunay triangulation of plan positions, with exact predicates. It starts
// from a convex polygon and grows by inserting vertices inside it: the triangles whose
// circumcircle holds the new vertex make a cavity, which is replaced by the fan of triangles
// from the new vertex to the cavity's edge. Finding the cavity and replacing it are separate
// steps, so a caller can look at the new vertex's neighbours before committing to it.
#include <array>
#include <cstdint>
#include <vector>

#include "thinsurvey/predicates.hpp"

namespace thinsurvey {

struct Vertex {
    Plan plan;
    double z = 0;
};

struct Triangle {
    std::array<int32_t, 3> v{};  // vertices, counter-clockwise
    std::array<int32_t, 3> n{};  // neighbour across v[i]-v[i+1]; -1 on the outer edge
};

// The positions of a point set's convex hull, counter-clockwise, without points that lie on
// a hull edge between two others. Fewer than three when all points lie on one line.
std::vector<int> convex_hull(const std::vector<Plan>& points);

class Triangulation {
public:
    Triangulation() = default;  // no triangles
    // The Delaunay triangulation of a convex polygon given counter-clockwise, no three
    // vertices on one line.
    explicit Triangulation(const std::vector<Vertex>& polygon);

    // The Delaunay triangulation of a point set: its hull, then every other point in order.
    // Points at the position of an earlier one are left out; `vertex_of`, when given, receives
    // for each point the vertex that stands at its position. Empty when all lie on one line.
    static Triangulation of_points(const std::vector<Vertex>& points, std::vector<int>* vertex_of = nullptr);

    struct Location {
        enum Kind { inside, on_vertex, outside } kind = outside;
        int triangle = -1;  // inside (or on an edge of) this triangle, or one that holds the vertex
        int vertex = -1;    // for on_vertex
    };
    // Walks from triangle `start` towards p.
    Location locate(Plan p, int start) const;

    struct CavityEdge {
        int a, b;           // the edge, counter-clockwise around the cavity
        int outside;        // triangle across it, -1 on the outer edge
        int outside_edge;   // the edge's index in that triangle
    };
    struct Cavity {
        std::vector<int> triangles;
        std::vector<CavityEdge> edges;
    };
    // The triangles whose circumcircle holds p, starting from `triangle`, which holds p.
    void find_cavity(Plan p, int triangle, Cavity& cavity) const;

    // Adds a vertex that is not yet in any triangle; returns its number.
    int add_vertex(const Vertex& vertex);
    // Replaces the cavity (found for vertex v's position) with the fan around v; `created`
    // receives the new triangles. The cavity's triangle numbers are reused first.
    void insert(int v, const Cavity& cavity, std::vector<int>& created);
    // locate, find_cavity and insert in one; false when p is outside or on a vertex.
    bool insert_vertex(int v, int start_triangle);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const Vertex& vertex(int v) const { return vertices_[std::size_t(v)]; }
    const Triangle& triangle(int t) const { return triangles_[std::size_t(t)]; }
    bool alive(int t) const { return live_[std::size_t(t)] != 0; }
    // Raised every time a triangle number is given to a new triangle.
    uint32_t version(int t) const { return versions_[std::size_t(t)]; }
    int triangle_slots() const { return int(triangles_.size()); }
    int any_triangle() const;
    bool empty() const { return triangles_.empty(); }
    std::vector<int> live_triangles() const;

private:
    int new_triangle();
    void flip(int t, int edge);
    void make_delaunay();

    std::vector<Vertex> vertices_;
    std::vector<Triangle> triangles_;
    std::vector<uint8_t> live_;
    std::vector<uint32_t> versions_;
    std::vector<int> free_;
    mutable std::vector<uint32_t> marks_;  // find_cavity's visited marks
    mutable uint32_t mark_ = 0;
};

// Elevation at p of the plane through triangle t of `tri`.
double plane_z(const Triangulation& tri, int t, Plan p);

}  // namespace thinsurvey
