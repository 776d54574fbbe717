#include "model/held_mesh.hpp"

#include "suite/files.hpp"

namespace model {

HeldMesh::HeldMesh() {
    const TMHEAD& head = model_header();
    suite::DirectFile<TriangleRecord> triangles(head.TRIHDL);
    triangles_.resize(static_cast<std::size_t>(triangles.count()));
    for (std::size_t n = 0; n < triangles_.size(); ++n) triangles.read(static_cast<int>(n) + 1, triangles_[n]);
    suite::DirectFile<PointRecord> points(head.PNTHDL);
    points_.resize(static_cast<std::size_t>(points.count()));
    for (std::size_t n = 0; n < points_.size(); ++n) points.read(static_cast<int>(n) + 1, points_[n]);
}

void HeldMesh::put_back() const {
    const TMHEAD& head = model_header();
    suite::DirectFile<TriangleRecord> triangles(head.TRIHDL);
    for (std::size_t n = 0; n < triangles_.size(); ++n) triangles.write(static_cast<int>(n) + 1, triangles_[n]);
    suite::DirectFile<PointRecord> points(head.PNTHDL);
    for (std::size_t n = 0; n < points_.size(); ++n) points.write(static_cast<int>(n) + 1, points_[n]);
}

}  // namespace model
