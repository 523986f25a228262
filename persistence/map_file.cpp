#include "map_file.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <type_traits>

namespace quelt {
namespace {

void PutInt16(uint8_t* out, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    out[0] = static_cast<uint8_t>(bits & 0xFF);
    out[1] = static_cast<uint8_t>(bits >> 8);
}

int16_t GetInt16(const uint8_t* in) {
    return static_cast<int16_t>(static_cast<uint16_t>(in[0] | (in[1] << 8)));
}

// On a little-endian host a cell's memory is its file record, so whole
// records are copied as they are.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool RecordIsCell = sizeof(MapCell) == CellRecordSize && std::is_trivially_copyable_v<MapCell>;
#else
constexpr bool RecordIsCell = false;
#endif

}  // namespace

std::vector<uint8_t> EncodeMap(const Map& map) {
    std::vector<uint8_t> bytes(map.Cells().size() * CellRecordSize);
    uint8_t* out = bytes.data();
    for (const MapCell& cell : map.Cells()) {
        PutInt16(out, cell.TileX);
        PutInt16(out + 2, cell.TileY);
        PutInt16(out + 4, cell.Used);
        out += CellRecordSize;
    }
    return bytes;
}

void DecodeMap(Map& map, const uint8_t* data, std::size_t size) {
    std::vector<MapCell>& cells = map.Cells();
    const std::size_t whole = std::min(size / CellRecordSize, cells.size());
    const uint8_t* in = data + whole * CellRecordSize;
    if constexpr (RecordIsCell) {
        if (whole > 0) std::memcpy(cells.data(), data, whole * CellRecordSize);
    } else {
        for (std::size_t i = 0; i < whole; ++i)
            cells[i] = MapCell{GetInt16(data + i * CellRecordSize), GetInt16(data + i * CellRecordSize + 2),
                               GetInt16(data + i * CellRecordSize + 4)};
    }
    // A partial last record replaces only the bytes it has: a 7-byte input
    // replaces cell 0 and only the low byte of cell 1's TileX.
    const std::size_t rest = size - whole * CellRecordSize;
    if (whole == cells.size() || rest == 0) return;
    uint8_t record[CellRecordSize];
    MapCell& cell = cells[whole];
    PutInt16(record, cell.TileX);
    PutInt16(record + 2, cell.TileY);
    PutInt16(record + 4, cell.Used);
    std::copy_n(in, rest, record);
    cell = MapCell{GetInt16(record), GetInt16(record + 2), GetInt16(record + 4)};
}

Status ReadMap(Map& map, std::istream& in) {
    std::vector<uint8_t> bytes(map.Cells().size() * CellRecordSize);
    in.seekg(0);
    if (!in) return Status::Error("the map file could not be positioned for reading");
    // Read in blocks, so that a read error keeps the blocks that arrived
    // before it (a stream reports nothing of a block that failed).
    constexpr std::size_t Block = 4096;
    std::size_t got = 0;
    while (got < bytes.size() && in) {
        const std::size_t want = std::min(Block, bytes.size() - got);
        in.read(reinterpret_cast<char*>(bytes.data() + got), static_cast<std::streamsize>(want));
        got += static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0));
    }
    DecodeMap(map, bytes.data(), got);
    // End of file before the map was full is fine; anything else is an error.
    if (in.bad()) return Status::Error("the map file could not be read");
    return Status::Ok();
}

}  // namespace quelt
