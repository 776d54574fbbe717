/*
 * Moves a model's point and triangle records between the files and memory, and handles the writes
 * that the inline write functions turn away. The constructor loads what the two files hold,
 * write_beyond adds records and raises the counts in the shared model header, and put_back stores
 * the records again.
 */
#include "model/held_mesh.hpp"

#include <cstring>

#include "suite/files.hpp"

namespace model {

HeldMesh::HeldMesh() {
    const TMHEAD& head = model_header();
    suite::DirectFile<TriangleRecord> triangles(head.TRIHDL);
    triangles_.resize(static_cast<std::size_t>(triangles.count()));
    for (std::size_t n = 0; n < triangles_.size(); ++n) {
        TriangleRecord t;
        triangles.read(static_cast<int>(n) + 1, t);
        triangles_[n] = Words{t.V1, t.V2, t.V3, t.N1, t.N2, t.N3};
    }
    suite::DirectFile<PointRecord> points(head.PNTHDL);
    points_.resize(static_cast<std::size_t>(points.count()));
    for (std::size_t n = 0; n < points_.size(); ++n) points.read(static_cast<int>(n) + 1, points_[n]);
    // A record is readable only when it is both held and within the header's count: a count of 120
    // with 100 records held gives 100.
    readable_triangles_ = readable(head.NTRI, triangles_.size());
    readable_points_ = readable(head.NPNT, points_.size());
}

void HeldMesh::write_beyond(const TriangleBuffer& TB) {
    const int N = TB(1);
    if (N < 1 || N > highest_number) detail::refuse_number(N, 281, "PUTTRI");
    // N may be held already yet lie past the header's count, and then the size stays. Growing
    // leaves any skipped records as zeros.
    if (static_cast<std::size_t>(N) > triangles_.size()) triangles_.resize(static_cast<std::size_t>(N));
    std::memcpy(triangles_[static_cast<std::size_t>(N - 1)].data(), &TB.word[1], sizeof(Words));
    TMHEAD& head = model_header();
    head.NTRI = detail::raise_count(head.NTRI, N);
    // Without this the record just added would still read as absent.
    readable_triangles_ = readable(head.NTRI, triangles_.size());
}

void HeldMesh::write_beyond(int N, const PointRecord& point) {
    if (N < 1 || N > highest_number) detail::refuse_number(N, 280, "PUTPNT");
    if (static_cast<std::size_t>(N) > points_.size()) points_.resize(static_cast<std::size_t>(N));
    points_[static_cast<std::size_t>(N - 1)] = point;
    TMHEAD& head = model_header();
    head.NPNT = detail::raise_count(head.NPNT, N);
    readable_points_ = readable(head.NPNT, points_.size());
}

void HeldMesh::put_back() const {
    const TMHEAD& head = model_header();
    suite::DirectFile<TriangleRecord> triangles(head.TRIHDL);
    for (std::size_t n = 0; n < triangles_.size(); ++n) {
        const Words& w = triangles_[n];
        triangles.write(static_cast<int>(n) + 1, TriangleRecord{w[0], w[1], w[2], w[3], w[4], w[5]});
    }
    suite::DirectFile<PointRecord> points(head.PNTHDL);
    for (std::size_t n = 0; n < points_.size(); ++n) points.write(static_cast<int>(n) + 1, points_[n]);
}

}  // namespace model
