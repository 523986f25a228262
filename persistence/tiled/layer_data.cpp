#include "layer_data.h"

#include <QList>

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

Status FromCsv(const QByteArray& text, const Number& columns, std::size_t count, std::vector<uint32_t>& gids) {
    const QByteArray trimmed = text.trimmed();
    const QList<QByteArray> fields = trimmed.split(',');
    // Tiled ends every row but the last with a comma; one more at the very end is harmless.
    const qsizetype used = !fields.isEmpty() && fields.back().trimmed().isEmpty() ? fields.size() - 1 : fields.size();
    if (trimmed.isEmpty() || static_cast<std::size_t>(used) != count)
        return CountMismatch(trimmed.isEmpty() ? 0 : static_cast<std::size_t>(used), count);
    gids.clear();
    for (qsizetype i = 0; i < used; ++i) {
        const QByteArray field = fields[i].trimmed();
        bool ok = false;
        const qulonglong gid = field.toULongLong(&ok, 10);
        if (!ok || gid > 0xFFFFFFFFULL || field.startsWith('+'))
            return EntryError(
                static_cast<std::size_t>(i), columns,
                "the CSV tile layer data holds \"" + field.left(20).toStdString() + "\", which is no gid");
        gids.push_back(static_cast<uint32_t>(gid));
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
    QByteArray text = data.text;
    text.removeIf([](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return Status::Error("the base64 tile layer data is not valid base64");

    const auto expected = static_cast<qsizetype>(count * 4);
    QByteArray bytes = *decoded;
    if (!data.compression.empty())
        if (Status status = Decompress(compression, *decoded, expected, bytes); !status)
            return Status::Error("the tile layer's " + status.message());
    if (bytes.size() != expected) {
        if (bytes.size() % 4 != 0)
            return Status::Error("the tile layer data is " + CountText(static_cast<std::size_t>(bytes.size())) +
                                 " bytes, no whole number of gids");
        return CountMismatch(static_cast<std::size_t>(bytes.size() / 4), count);
    }
    gids.resize(count);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (std::size_t i = 0; i < count; ++i, in += 4)
        gids[i] = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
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
