#pragma once
// The records of TERRAIN's scratch files, each with its layout (see suite/record_codec.hpp).
#include <cstddef>
#include <cstdint>

namespace terrain {

// The raw point file "SCRATCH": one input point as read (bias applied), 26 bytes.
struct RawPoint {
    double X = 0, Y = 0, Z = 0;
    int16_t number = 0;  // input sequence number

    static constexpr std::size_t size = 26;
    template <class Self, class Codec> static void fields(Self& r, Codec& c) {
        c(r.X); c(r.Y); c(r.Z); c(r.number);
    }
};

// The line lists "SCRTC3" and "SCRTC4" (line number, input sequence number) and the correction
// files "CONLST" and "PTHLST" (line number, point number), 4 bytes.
struct LinePoint {
    int16_t line = 0;
    int16_t point = 0;

    static constexpr std::size_t size = 4;
    template <class Self, class Codec> static void fields(Self& r, Codec& c) {
        c(r.line); c(r.point);
    }
};

// The number map "SCRTC5": record n holds the point number of input point n, 2 bytes. The map is
// held in memory; the file is only created and removed.
struct NumberMapEntry {
    int16_t point = 0;

    static constexpr std::size_t size = 2;
    template <class Self, class Codec> static void fields(Self& r, Codec& c) { c(r.point); }
};

// A work point on its way through the sort, 22 bytes in the sort files "SCRTC1" and "SCRTC2". The
// sort runs in memory; the files are only created and removed.
struct SortRecord {
    float X = 0, Y = 0, Z = 0, ANGLE = 0, RADSQ = 0;
    int16_t number = 0;

    static constexpr std::size_t size = 22;
    template <class Self, class Codec> static void fields(Self& r, Codec& c) {
        c(r.X); c(r.Y); c(r.Z); c(r.ANGLE); c(r.RADSQ); c(r.number);
    }
};

}  // namespace terrain
