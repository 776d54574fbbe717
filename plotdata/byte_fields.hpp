#pragma once
// Little-endian fields placed by byte offset in a record. Reads of a record that is too short
// give zero bytes for what is missing.
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace plotdata {

inline uint8_t byte_at(std::span<const uint8_t> b, int at) {
    const auto i = static_cast<std::size_t>(at);
    return at >= 0 && i < b.size() ? b[i] : uint8_t{0};
}

inline int16_t i16_at(std::span<const uint8_t> b, int at) {
    return static_cast<int16_t>(static_cast<uint16_t>(byte_at(b, at) | (byte_at(b, at + 1) << 8)));
}

inline float f32_at(std::span<const uint8_t> b, int at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(byte_at(b, at + i)) << (8 * i);
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}

// A logical: true when its first byte is not 0.
inline bool flag_at(std::span<const uint8_t> b, int at) { return byte_at(b, at) != 0; }

inline void put_i16(std::vector<uint8_t>& b, int at, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    b.at(static_cast<std::size_t>(at)) = static_cast<uint8_t>(u & 0xFF);
    b.at(static_cast<std::size_t>(at) + 1) = static_cast<uint8_t>(u >> 8);
}

inline void put_f32(std::vector<uint8_t>& b, int at, float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    for (int i = 0; i < 4; ++i) b.at(static_cast<std::size_t>(at + i)) = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
}

// A logical as written: 255 0 0 0 for true, 0 0 0 0 for false.
inline void put_flag(std::vector<uint8_t>& b, int at, bool v) {
    b.at(static_cast<std::size_t>(at)) = v ? 0xFF : 0;
    for (int i = 1; i < 4; ++i) b.at(static_cast<std::size_t>(at + i)) = 0;
}

}  // namespace plotdata
