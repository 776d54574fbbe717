#pragma once
// Binary record layouts, one codec per layout. A record type lists its stored fields once, in
// file order, in a static `fields` function; the same list encodes, decodes and measures the
// record, so the writer and the reader of a layout cannot disagree:
//
//     struct TriangleRecord {
//         int16_t V1, V2, V3, N1, N2, N3;
//         static constexpr std::size_t size = 12;
//         template <class Self, class Codec> static void fields(Self& r, Codec& c) {
//             c(r.V1); c(r.V2); c(r.V3); c(r.N1); c(r.N2); c(r.N3);
//         }
//     };
//
// Fields are little-endian: 16- and 32-bit integers, singles and doubles as stored, a logical as
// 4 bytes (255 0 0 0 for true; a reader tests only the first byte), a text blank padded or cut to
// its width.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace suite {

namespace codec {

inline void put_u16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void put_u32(uint8_t* p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, 4);
    } else {
        for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}
inline void put_u64(uint8_t* p, uint64_t v) {
    put_u32(p, static_cast<uint32_t>(v));
    put_u32(p + 4, static_cast<uint32_t>(v >> 32));
}
inline uint16_t get_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t get_u32(const uint8_t* p) {
    uint32_t v;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, 4);
    } else {
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    }
    return v;
}
inline uint64_t get_u64(const uint8_t* p) {
    return static_cast<uint64_t>(get_u32(p)) | (static_cast<uint64_t>(get_u32(p + 4)) << 32);
}

// Writes the fields of a record into a buffer of the record's size.
class Encoder {
public:
    explicit Encoder(uint8_t* out) : p_(out) {}
    void operator()(int16_t v) { put_u16(take(2), static_cast<uint16_t>(v)); }
    void operator()(int32_t v) { put_u32(take(4), static_cast<uint32_t>(v)); }
    void operator()(float v) { put_u32(take(4), std::bit_cast<uint32_t>(v)); }
    void operator()(double v) { put_u64(take(8), std::bit_cast<uint64_t>(v)); }
    void flag(bool v) { put_u32(take(4), v ? 255u : 0u); }
    void text(const std::string& s, std::size_t width) {
        uint8_t* p = take(width);
        const std::size_t n = s.size() < width ? s.size() : width;
        std::memcpy(p, s.data(), n);
        std::memset(p + n, ' ', width - n);
    }
    std::size_t written() const { return used_; }

private:
    uint8_t* take(std::size_t n) {
        uint8_t* here = p_ + used_;
        used_ += n;
        return here;
    }
    uint8_t* p_;
    std::size_t used_ = 0;
};

// Reads the fields of a record from a buffer of the record's size.
class Decoder {
public:
    explicit Decoder(const uint8_t* in) : p_(in) {}
    void operator()(int16_t& v) { v = static_cast<int16_t>(get_u16(take(2))); }
    void operator()(int32_t& v) { v = static_cast<int32_t>(get_u32(take(4))); }
    void operator()(float& v) { v = std::bit_cast<float>(get_u32(take(4))); }
    void operator()(double& v) { v = std::bit_cast<double>(get_u64(take(8))); }
    void flag(bool& v) { v = *take(4) != 0; }
    void text(std::string& s, std::size_t width) {
        const uint8_t* p = take(width);
        s.assign(reinterpret_cast<const char*>(p), width);
    }

private:
    const uint8_t* take(std::size_t n) {
        const uint8_t* here = p_ + used_;
        used_ += n;
        return here;
    }
    const uint8_t* p_;
    std::size_t used_ = 0;
};

// Counts the bytes a record's fields take.
class Measure {
public:
    template <class T> constexpr void operator()(const T&) { bytes += sizeof(T); }
    constexpr void flag(const bool&) { bytes += 4; }
    constexpr void text(const std::string&, std::size_t width) { bytes += width; }
    std::size_t bytes = 0;
};

}  // namespace codec

template <class R>
concept BinaryRecord = requires { { R::size } -> std::convertible_to<std::size_t>; };

// Bytes the field list of R takes; a test compares it with R::size for every layout.
template <BinaryRecord R> std::size_t measured_size() {
    codec::Measure m;
    const R r{};
    R::fields(r, m);
    return m.bytes;
}

template <BinaryRecord R> void encode(const R& record, uint8_t* out) {
    codec::Encoder e(out);
    R::fields(record, e);
}

template <BinaryRecord R> void decode(const uint8_t* in, R& record) {
    codec::Decoder d(in);
    R::fields(record, d);
}

}  // namespace suite
