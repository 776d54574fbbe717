#pragma once
// A stage's own copy of the model's points and triangles, for a stage that reads and changes
// the mesh many times over without adding to it: records are read and written as GETTRI,
// PUTTRI, GETPNT and PUTPNT do (the same range rules, the header's counts raised the same
// way), and put_back() writes them all to the files when the stage is done. The mesh
// operations take it in place of the files (ModelFiles).
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "model/model_files.hpp"
#include "model/triangle_buffer.hpp"

namespace model {

class HeldMesh {
public:
    // A triangle as its six words V1 V2 V3 N1 N2 N3: the buffer's slots 2 to 7.
    using Words = std::array<int16_t, 6>;

    // Takes every record of the open point and triangle files.
    HeldMesh();

    // GTRIRC: triangle TB(1) into TB(2..7), unless TB(1) is outside 1..NTRI or not in the file.
    void read(TriangleBuffer& TB) const {
        const int N = TB(1);
        if (static_cast<unsigned>(N - 1) >= readable_triangles_) return;
        std::memcpy(&TB.word[1], triangles_[static_cast<std::size_t>(N - 1)].data(), sizeof(Words));
    }
    // PTRIRC: TB(2..7) as triangle TB(1).
    void write(const TriangleBuffer& TB) {
        const int N = TB(1);
        if (static_cast<unsigned>(N - 1) >= readable_triangles_) [[unlikely]] {
            write_beyond(TB);
            return;
        }
        // Word by word: the buffer has just been changed a word at a time, and a wider copy
        // would wait for those stores.
        Words& w = triangles_[static_cast<std::size_t>(N - 1)];
        for (std::size_t k = 0; k < w.size(); ++k) w[k] = TB.word[k + 1];
    }
    // Point N, or a record of zeros where GETPNT would leave a new record as it was.
    const PointRecord& point(int N) const {
        if (static_cast<unsigned>(N - 1) >= readable_points_) return none_;
        return points_[static_cast<std::size_t>(N - 1)];
    }
    // GETPNT and PUTPNT.
    void read(int N, PointRecord& point) const {
        if (static_cast<unsigned>(N - 1) >= readable_points_) return;
        point = points_[static_cast<std::size_t>(N - 1)];
    }
    void write(int N, const PointRecord& point) {
        if (static_cast<unsigned>(N - 1) >= readable_points_) [[unlikely]] {
            write_beyond(N, point);
            return;
        }
        points_[static_cast<std::size_t>(N - 1)] = point;
    }
    // PUTPNT of point N with its PTRI changed to T, the rest as GETPNT reads it.
    void set_triangle_of_point(int N, int16_t T) {
        if (static_cast<unsigned>(N - 1) >= readable_points_) [[unlikely]] {
            PointRecord point;
            read(N, point);
            point.PTRI = T;
            write_beyond(N, point);
            return;
        }
        points_[static_cast<std::size_t>(N - 1)].PTRI = T;
    }
    int triangles() const { return model_header().NTRI; }

    // Writes every record held to the files.
    void put_back() const;

    // Triangle N's words in place, or a record of zeros where GTRIRC would leave a new buffer
    // as it was: for a stage that reads the mesh many times over.
    const Words& words(int N) const {
        if (static_cast<unsigned>(N - 1) >= readable_triangles_) return no_words_;
        return triangles_[static_cast<std::size_t>(N - 1)];
    }

    // The same, to change in place; null for a triangle that cannot be read.
    Words* words_to_change(int N) {
        if (static_cast<unsigned>(N - 1) >= readable_triangles_) return nullptr;
        return &triangles_[static_cast<std::size_t>(N - 1)];
    }

private:
    std::vector<Words> triangles_;
    std::vector<PointRecord> points_;
    // Records 1 to this many can be read: within the header's count and held.
    unsigned readable_triangles_ = 0;
    unsigned readable_points_ = 0;
    static constexpr PointRecord none_{};
    static constexpr Words no_words_{};

    static unsigned readable(int count, std::size_t held) {
        return count < 1 ? 0u : static_cast<unsigned>(std::min(static_cast<std::size_t>(count), held));
    }
    // A record past those that can be read: refused as PUTTRI and PUTPNT refuse it, or added
    // with the count raised.
    void write_beyond(const TriangleBuffer& TB);
    void write_beyond(int N, const PointRecord& point);
};

}  // namespace model
