#pragma once

// The bytes of a 24-bit BMP header, for tests that build images cut short
// or claiming more pixels than they hold.
#include <cstdint>
#include <string>

namespace quelt::testing {

// `value` as `size` little-endian bytes at the end of `bytes`.
inline void PutLittleEndian(std::string& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

// A 24-bit BMP header for `width` x `height` pixels, with no pixels after it.
inline std::string BmpHeader(int width, int height) {
    const uint32_t data = static_cast<uint32_t>((width * 3 + 3) / 4 * 4 * height);
    std::string bmp = "BM";
    for (const uint32_t field : {54u + data, 0u, 54u, 40u, uint32_t(width), uint32_t(height)})
        PutLittleEndian(bmp, field, 4);
    PutLittleEndian(bmp, 1, 2);
    PutLittleEndian(bmp, 24, 2);
    for (const uint32_t field : {0u, data, 2835u, 2835u, 0u, 0u}) PutLittleEndian(bmp, field, 4);
    return bmp;
}

}  // namespace quelt::testing
