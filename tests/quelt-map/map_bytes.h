#pragma once

// Map files written byte by byte, as the format says, for the tests that run
// quelt-map: a test of the program does not link the code it tests.
#include <cstdint>
#include <vector>

#include <QByteArray>

namespace quelt::testing {

struct Cell {
    int16_t x = 0, y = 0, used = 0;
};

// The cells in storage order, each as three little-endian 16-bit numbers.
inline QByteArray MapBytes(const std::vector<Cell>& cells) {
    QByteArray bytes;
    for (const Cell& cell : cells)
        for (const int16_t value : {cell.x, cell.y, cell.used}) {
            bytes += static_cast<char>(value & 0xFF);
            bytes += static_cast<char>((value >> 8) & 0xFF);
        }
    return bytes;
}

}  // namespace quelt::testing
