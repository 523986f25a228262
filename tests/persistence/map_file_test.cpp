/*
 * Checks how a map turns into bytes and back: 93 x 65 cells of three 16-bit fields, 93 * 65 * 6 =
 * 36270 bytes. Most tests stay in memory, where Write encodes a map and Read decodes bytes over a
 * starting map, which matters because bytes that the input lacks leave that map as it was. The
 * tests of saving go through real files, and a stream that breaks off stands for a failing device.
 */
#include "persistence/file_commands.h"
#include "persistence/map_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>

namespace quelt {
namespace {

// Takes ints so that values such as 0xFE need no cast in the tests, and keeps zero bytes, at which
// a plain string literal would end.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

std::string Write(const Map& map) {
    const std::vector<uint8_t> bytes = EncodeMap(map);
    return {bytes.begin(), bytes.end()};
}

// The map is taken by value, so the caller's copy stays as it was and can be compared with the
// result.
Map Read(const std::string& bytes, Map map = StandardMap()) {
    std::istringstream in(bytes, std::ios::binary);
    EXPECT_TRUE(ReadMap(map, in).ok());
    return map;
}

TEST(MapFile, FreshMapIs36270ZeroBytes) {
    const std::string bytes = Write(StandardMap());
    EXPECT_EQ(MapFileSize, 36270u);
    ASSERT_EQ(bytes.size(), 36270u);
    EXPECT_EQ(bytes, std::string(36270, '\0'));
}

TEST(MapFile, OneCellExampleByteForByte) {
    Map map = StandardMap();
    map.Cell(0, 0) = MapCell{32, 64, 1};
    const std::string bytes = Write(map);
    EXPECT_EQ(bytes.substr(0, 6), Bytes({0x20, 0x00, 0x40, 0x00, 0x01, 0x00}));
    EXPECT_EQ(bytes.substr(6), std::string(36264, '\0'));
}

TEST(MapFile, RecordsAreLittleEndianTwosComplementInStorageOrder) {
    Map map = StandardMap();
    map.Cell(5, 3) = MapCell{-2, 0x1234, -32768};
    map.Cell(92, 64) = MapCell{32767, -1, 2};
    const std::string bytes = Write(map);
    // Cells are stored row by row: column 5 of row 3 is record 5 + 3 * 93 = 284, at byte 1704. -2
    // is 0xFFFE and goes out as FE FF.
    EXPECT_EQ(bytes.substr((5 + 3 * 93) * 6, 6), Bytes({0xFE, 0xFF, 0x34, 0x12, 0x00, 0x80}));
    EXPECT_EQ(bytes.substr(36264), Bytes({0xFF, 0x7F, 0xFF, 0xFF, 0x02, 0x00}));
}

TEST(MapFile, RoundTripKeepsEveryFieldUnvalidated) {
    Map map = StandardMap();
    int n = 0;
    for (MapCell& cell : map.Cells()) {
        // The cast wraps once n * 37 passes 32767: n = 886 gives 32782, stored as -32754. The last
        // field runs through -1, 0, 1 and 2.
        cell = MapCell{static_cast<int16_t>(n * 37), static_cast<int16_t>(-n), static_cast<int16_t>(n % 4 - 1)};
        ++n;
    }
    map.Cell(3, 3) = MapCell{96, 64, 0};  // not used, but the tile fields must survive
    const Map back = Read(Write(map));
    EXPECT_EQ(back.Cells(), map.Cells());
    EXPECT_EQ(back.Cell(3, 3), (MapCell{96, 64, 0}));
}

TEST(MapFile, ShortFilesFillFromTheFirstByteAndKeepTheRest) {
    Map before = StandardMap();
    before.Fill(64, 32);

    const Map twelve = Read(Bytes({0x20, 0, 0x40, 0, 1, 0, 0x60, 0, 0, 0, 1, 0}), before);
    EXPECT_EQ(twelve.Cell(0, 0), (MapCell{32, 64, 1}));
    EXPECT_EQ(twelve.Cell(1, 0), (MapCell{96, 0, 1}));
    EXPECT_EQ(twelve.Cell(2, 0), (MapCell{64, 32, 1}));  // beyond the file: as it was

    EXPECT_EQ(Read("", before).Cells(), before.Cells());

    // A partial record replaces exactly the bytes the file has.
    const Map seven = Read(Bytes({0, 0, 0, 0, 0, 0, 0x05}), before);
    EXPECT_EQ(seven.Cell(1, 0), (MapCell{0x05, 32, 1}));  // 64 = 0x0040: low byte replaced
}

TEST(MapFile, BytesAfterTheMapAreIgnored) {
    Map map = StandardMap();
    map.Cell(92, 64) = MapCell{1, 2, 1};
    const Map back = Read(Write(map) + std::string(100, '\x7f'));
    EXPECT_EQ(back.Cells(), map.Cells());
}

TEST(MapFile, WritingOverALongerFileKeepsItsLengthAndTail) {
    const testing::TempDir dir;
    const auto path = dir / "longer.map";
    const std::string tail(1000, 'T');
    {
        // The braces close this stream, so the old content is on disk before SaveMapFile opens the
        // file.
        std::ofstream old(path, std::ios::binary);
        old << std::string(36270, 'X') << tail;
    }
    Map map = StandardMap();
    map.Cell(0, 0) = MapCell{32, 64, 1};
    ASSERT_TRUE(SaveMapFile(map, path.string()).ok());
    std::ifstream in(path, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(content.size(), 37270u);
    EXPECT_EQ(content.substr(0, 36270), Write(map));
    EXPECT_EQ(content.substr(36270), tail);
}

// A stream whose device fails after a few bytes, like a disk read error.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::string data) : data_(std::move(data)) {
        setg(data_.data(), data_.data(), data_.data() + data_.size());
    }

protected:
    // Called once the data is used up. The istream catches the exception and sets its bad bit,
    // which sets this apart from a short file, which just ends.
    int_type underflow() override { throw std::ios_base::failure("device error"); }
    // The base class refuses to seek, so this lets a reader move to a position in the data.
    pos_type seekpos(pos_type pos, std::ios_base::openmode) override {
        setg(data_.data(), data_.data() + pos, data_.data() + data_.size());
        return pos;
    }

private:
    std::string data_;
};

TEST(MapFile, ReadAndSaveErrorsAreReported) {
    Map map = StandardMap();
    // The device fails a third of the way into the map.
    FailingBuffer buffer(Bytes({0x20, 0, 0x40, 0, 1, 0}) + std::string(12000, '\0'));
    std::istream in(&buffer);
    EXPECT_FALSE(ReadMap(map, in).ok());
    EXPECT_EQ(map.Cell(0, 0), (MapCell{32, 64, 1}));  // what arrived before the error stays

    const testing::TempDir dir;
    EXPECT_FALSE(SaveMapFile(map, (dir / "missing" / "x.map").string()).ok());
    // On Linux this device opens normally and fails on writing as a full disk does, so the error
    // comes later than with the missing folder above.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(SaveMapFile(map, "/dev/full").ok());
    }
}

}  // namespace
}  // namespace quelt
