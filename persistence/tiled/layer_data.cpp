#include "layer_data.h"

#include <algorithm>

#include <QByteArrayView>

#include "count_text.h"
#include "decompress.h"

namespace quelt::tiled {
namespace {

Status CountMismatch(std::size_t found, std::size_t count) {
    return Status::Error("the tile layer data holds " + CountText(found) + " tiles, not " + CountText(count));
}

// An error about the entry at `index` of the layer data, naming its cell.
Status EntryError(std::size_t index, const Number& columns, const std::string& message) {
    if (!columns || *columns <= 0) return Status::Error("tile " + CountText(index + 1) + ": " + message);
    const auto width = static_cast<std::size_t>(*columns);
    return Status::Error("column " + std::to_string(index % width) + ", row " + std::to_string(index / width) + ": " +
                         message);
}

Status FromNumbers(const LayerData& data, std::size_t count, std::vector<uint32_t>& gids) {
    const std::vector<long long>& numbers = data.gids;
    if (numbers.size() != count) return CountMismatch(numbers.size(), count);
    gids.clear();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (data.badEntry && *data.badEntry == i)
            return EntryError(i, data.columns, "the tile layer data holds " + data.badEntryText + ", which is no gid");
        if (numbers[i] < 0 || numbers[i] > 0xFFFFFFFFLL)
            return EntryError(i, data.columns,
                              "the tile layer data holds " + std::to_string(numbers[i]) + ", which is no gid");
        gids.push_back(static_cast<uint32_t>(numbers[i]));
    }
    return Status::Ok();
}

bool CsvSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

QByteArrayView Trimmed(QByteArrayView text) {
    while (!text.isEmpty() && CsvSpace(text.front())) text = text.sliced(1);
    while (!text.isEmpty() && CsvSpace(text.back())) text = text.chopped(1);
    return text;
}

// A gid written in decimal digits only, as Tiled writes it.
bool ParseGid(QByteArrayView field, uint32_t& gid) {
    if (field.isEmpty()) return false;
    unsigned long long value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 0xFFFFFFFFULL) return false;
    }
    gid = static_cast<uint32_t>(value);
    return true;
}

// Read in place, field by field: a list of the fields would take many times
// the text's size.
Status FromCsv(const QByteArray& text, const Number& columns, std::size_t count, std::vector<uint32_t>& gids) {
    const QByteArrayView trimmed = Trimmed(text);
    const auto commas = static_cast<std::size_t>(std::count(trimmed.begin(), trimmed.end(), ','));
    // Tiled ends every row but the last with a comma; one more at the very end is harmless.
    const qsizetype lastComma = trimmed.lastIndexOf(',');
    const bool trailingComma = lastComma >= 0 && Trimmed(trimmed.sliced(lastComma + 1)).isEmpty();
    const std::size_t used = commas + 1 - (trailingComma ? 1 : 0);
    if (trimmed.isEmpty() || used != count) return CountMismatch(trimmed.isEmpty() ? 0 : used, count);
    gids.clear();
    gids.reserve(count);
    qsizetype from = 0;
    for (std::size_t i = 0; i < used; ++i) {
        const qsizetype comma = trimmed.indexOf(',', from);
        const QByteArrayView field = Trimmed(trimmed.sliced(from, (comma < 0 ? trimmed.size() : comma) - from));
        from = comma + 1;
        uint32_t gid = 0;
        if (!ParseGid(field, gid))
            return EntryError(i, columns,
                              "the CSV tile layer data holds \"" +
                                  field.first(std::min<qsizetype>(field.size(), 20)).toByteArray().toStdString() +
                                  "\", which is no gid");
        gids.push_back(gid);
    }
    return Status::Ok();
}

// The compression named in the file, or an error for one Tiled does not write.
Status CompressionOf(const std::string& name, Compression& compression) {
    if (name == "zlib") compression = Compression::Zlib;
    else if (name == "gzip") compression = Compression::Gzip;
    else if (name == "zstd") compression = Compression::Zstd;
    else return Status::Error("the tile layer data uses the compression \"" + name + "\", which Tiled does not write");
    return Status::Ok();
}

Status FromBase64(const LayerData& data, std::size_t count, std::vector<uint32_t>& gids) {
    Compression compression = Compression::Zlib;
    if (!data.compression.empty())
        if (Status status = CompressionOf(data.compression, compression); !status) return status;
    // Tiled puts spaces only around the text: it is decoded in place then,
    // and only text with spaces within is copied without them.
    const auto space = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    QByteArrayView trimmed(data.text);
    while (!trimmed.isEmpty() && space(trimmed.front())) trimmed = trimmed.sliced(1);
    while (!trimmed.isEmpty() && space(trimmed.back())) trimmed = trimmed.chopped(1);
    QByteArray text = QByteArray::fromRawData(trimmed.data(), trimmed.size());
    if (std::any_of(trimmed.begin(), trimmed.end(), space)) {
        text = trimmed.toByteArray();
        text.removeIf(space);
    }
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return Status::Error("the base64 tile layer data is not valid base64");

    const auto expected = static_cast<qsizetype>(count * 4);
    // Compressed data is inflated straight into the gids' memory, one gid
    // more than the layer has to tell a longer stream.
    qsizetype size = decoded.decoded.size();
    const unsigned char* in = reinterpret_cast<const unsigned char*>(decoded.decoded.constData());
    if (!data.compression.empty()) {
        gids.assign(count + 1, 0);
        if (Status status =
                Decompress(compression, decoded.decoded, reinterpret_cast<char*>(gids.data()), expected, size);
            !status)
            return Status::Error("the tile layer's " + status.message());
        in = reinterpret_cast<const unsigned char*>(gids.data());
    }
    if (size != expected) {
        if (size % 4 != 0)
            return Status::Error("the tile layer data is " + CountText(static_cast<std::size_t>(size)) +
                                 " bytes, no whole number of gids");
        return CountMismatch(static_cast<std::size_t>(size / 4), count);
    }
    if (data.compression.empty()) gids.resize(count);
    // Little-endian on every host; in place when inflated there, as each
    // gid is read before it is written.
    for (std::size_t i = 0; i < count; ++i, in += 4)
        gids[i] = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
    gids.resize(count);
    return Status::Ok();
}

}  // namespace

Status DecodeLayerData(const LayerData& data, std::size_t count, std::vector<uint32_t>& gids) {
    if (data.chunked) return Status::Error("the tile layer data comes in chunks, as in an infinite map");
    if (data.encoding == "csv") {
        if (!data.compression.empty()) return Status::Error("CSV tile layer data cannot be compressed");
        return FromCsv(data.text, data.columns, count, gids);
    }
    if (data.encoding == "base64") return FromBase64(data, count, gids);
    if (data.encoding.empty()) {
        if (!data.compression.empty()) return Status::Error("the tile layer data is compressed but not base64");
        return FromNumbers(data, count, gids);
    }
    return Status::Error("the tile layer data uses the encoding \"" + data.encoding + "\", which Tiled does not write");
}

}  // namespace quelt::tiled
