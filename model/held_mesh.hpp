#pragma once
// A stage's own copy of the model's points and triangles, for a stage that reads and changes
// the mesh many times over without adding to it: records are read and written as GETTRI,
// PUTTRI, GETPNT and PUTPNT do (the same range rules, the header's counts raised the same
// way), and put_back() writes them all to the files when the stage is done. The mesh
// operations take it in place of the files (ModelFiles).
#include <vector>

#include "model/model_files.hpp"
#include "model/triangle_buffer.hpp"

namespace model {

class HeldMesh {
public:
    // Takes every record of the open point and triangle files.
    HeldMesh();

    // GTRIRC: triangle TB(1) into TB(2..7), unless TB(1) is outside 1..NTRI or not in the file.
    void read(TriangleBuffer& TB) const {
        const int N = TB(1);
        if (N < 1 || N > model_header().NTRI || static_cast<std::size_t>(N) > triangles_.size()) return;
        const TriangleRecord& t = triangles_[static_cast<std::size_t>(N - 1)];
        TB(2) = t.V1;
        TB(3) = t.V2;
        TB(4) = t.V3;
        TB(5) = t.N1;
        TB(6) = t.N2;
        TB(7) = t.N3;
    }
    // PTRIRC: TB(2..7) as triangle TB(1).
    void write(const TriangleBuffer& TB) {
        const int N = TB(1);
        if (N < 1 || N > highest_number) [[unlikely]] detail::refuse_number(N, 281, "PUTTRI");
        if (static_cast<std::size_t>(N) > triangles_.size()) triangles_.resize(static_cast<std::size_t>(N));
        triangles_[static_cast<std::size_t>(N - 1)] = TriangleRecord{TB(2), TB(3), TB(4), TB(5), TB(6), TB(7)};
        TMHEAD& head = model_header();
        head.NTRI = detail::raise_count(head.NTRI, N);
    }
    // GETPNT and PUTPNT.
    void read(int N, PointRecord& point) const {
        if (N < 1 || N > model_header().NPNT || static_cast<std::size_t>(N) > points_.size()) return;
        point = points_[static_cast<std::size_t>(N - 1)];
    }
    void write(int N, const PointRecord& point) {
        if (N < 1 || N > highest_number) [[unlikely]] detail::refuse_number(N, 280, "PUTPNT");
        if (static_cast<std::size_t>(N) > points_.size()) points_.resize(static_cast<std::size_t>(N));
        points_[static_cast<std::size_t>(N - 1)] = point;
        TMHEAD& head = model_header();
        head.NPNT = detail::raise_count(head.NPNT, N);
    }
    int triangles() const { return model_header().NTRI; }

    // Writes every record held to the files.
    void put_back() const;

private:
    std::vector<TriangleRecord> triangles_;
    std::vector<PointRecord> points_;
};

}  // namespace model
