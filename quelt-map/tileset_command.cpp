// quelt-map tileset: the editor's tileset, 32 x 32 tiles packed from the
// top-left corner, made from a tileset sheet as people download them.
#include <cstdio>
#include <optional>
#include <system_error>

#include <QColor>

#include "cli_files.h"
#include "commands.h"
#include "persistence/tiled/converted_tsx.h"
#include "persistence/tiled/count_text.h"
#include "persistence/tiled/tiled_readers.h"
#include "persistence/tiled/tileset_conversion.h"
#include "persistence/tiled/tsx_terrain_reader.h"
#include "platform/image_encoding.h"
#include "platform/image_reading.h"
#include "platform/input_file.h"
#include "views/whole_map.h"

namespace quelt::cli {
namespace {

// The count must not be negative, since the cast would turn -1 into a huge number.
std::string Count(long long count) { return tiled::CountText(static_cast<unsigned long long>(count)); }

// A whole number of pixels from an option, or a usage error.
bool PixelOption(const std::string& text, const char* option, int lowest, int& value) {
    const auto number = WholeNumber(text);
    // Both ends are allowed: with a lowest of 1, the values 1 and 4096 pass, while 0 and 4097 are
    // refused. The message is printed here, so a caller only has to return UsageError.
    if (!number || *number < lowest || *number > 4096) {
        Usage(std::string("--") + option + " takes a whole number of pixels from " + std::to_string(lowest) +
              " to 4096, not '" + text + "'");
        return false;
    }
    value = static_cast<int>(*number);
    return true;
}

// A colour from --background: opaque, since the tileset is a BMP without
// transparency and its pixels are drawn over this colour.
int BackgroundOption(const std::string& text, QRgb& background) {
    // QColor also takes names such as "red" and the form #AARRGGBB, so #80c0c0c0 counts as valid
    // here and is stopped by the alpha test below.
    const QColor colour = QColor::fromString(QString::fromStdString(text));
    if (!colour.isValid()) return Usage("--background takes a colour such as #c0c0c0, not '" + Shown(text) + "'");
    if (colour.alpha() != 255)
        return Usage("--background takes an opaque colour (the tileset has no transparency), not '" + Shown(text) +
                     "'");
    background = colour.rgb();
    return Done;
}

// The columns that a Tiled tileset says it has, when it says so: gids count
// tiles in the tileset's own columns, so one that says otherwise would have
// its maps' tiles land elsewhere.
Status CheckColumns(const tiled::TilesetFacts& facts, int columns) {
    // Three cases are told apart: no number of columns given, which passes, one given that could
    // not be read as a number, and one that is compared with the image. A file that says 10
    // columns for an image of 8 is refused.
    if (!facts.columnsGiven) return Status::Ok();
    if (!facts.columns) return Status::Error("its number of columns is no whole number");
    if (*facts.columns != columns)
        return Status::Error("it says " + std::to_string(*facts.columns) + " columns, but its image holds " +
                             Count(columns));
    return Status::Ok();
}

// QColor's name() leaves out the alpha, so the text is #rrggbb.
std::string ColourText(QRgb colour) { return QColor(colour).name().toStdString(); }

// The .tsx written beside a tileset made from a .tsx: "out.bmp" -> "out.tsx".
std::string TsxBeside(const std::string& bmp) { return bmp.substr(0, bmp.size() - 3) + "tsx"; }

}  // namespace

// Works in three stages: options and paths are checked, then the sheet is read, converted and
// encoded in memory, and only then are the outputs written. Failures in the first two stages
// therefore leave the output files untouched. A Tiled file supplies the layout and the sheet's
// path itself, while an image sheet is its own input and takes its layout from the options. The
// reports on stdout come last, once the writes have succeeded.
int RunTileset(const Invocation& invocation) {
    const std::string& input = invocation.files[0];
    const std::string& output = invocation.files[1];
    // TsxBeside depends on this check: it cuts exactly three characters off the output's name.
    if (Extension(output) != "bmp") return Usage("tileset writes a .bmp tileset, not '" + output + "'");
    const std::string format = Extension(input);
    const bool tiledFile = format == "tsx" || format == "tsj";
    if (!tiledFile && format != "png" && format != "bmp" && format != "gif")
        return Usage("tileset reads a .png, .bmp or .gif sheet or a Tiled .tsx or .tsj, not '" + input + "'");
    if (const int refused = RefuseOutputOverInputs("tileset", output, {input}); refused != Done) return refused;

    // Filled in below, from the options for an image sheet or by LayoutOfTileset for a Tiled file.
    // Nothing reads it before that.
    TileGrid layout{0, 0, 1, 0, 0};
    if (tiledFile) {
        if (invocation.Has("tile-size") || invocation.Has("margin") || invocation.Has("spacing"))
            return Usage(input +
                         " gives its own tile size, margin and spacing; --tile-size, --margin and "
                         "--spacing are for an image sheet");
    } else {
        if (invocation.Value("tile-size").empty())
            return Usage("tileset needs --tile-size for the image sheet '" + input + "'");
        if (!PixelOption(invocation.Value("tile-size"), "tile-size", 1, layout.tileWidth)) return UsageError;
        // The one option sets both sides, so an image sheet is always cut into square tiles.
        layout.tileHeight = layout.tileWidth;
        if (!invocation.Value("margin").empty() && !PixelOption(invocation.Value("margin"), "margin", 0, layout.margin))
            return UsageError;
        if (!invocation.Value("spacing").empty() &&
            !PixelOption(invocation.Value("spacing"), "spacing", 0, layout.spacing))
            return UsageError;
    }
    QRgb background = CanvasGrey;
    if (!invocation.Value("background").empty())
        if (const int refused = BackgroundOption(invocation.Value("background"), background); refused != Done)
            return refused;

    // A Tiled tileset names its image relative to its own folder.
    std::string sheetPath = input;
    tiled::TilesetFacts facts;
    // Stays without a value unless the Tiled file names a transparent colour; ConvertSheet is
    // given it either way.
    std::optional<QRgb> colourKey;
    // Kept beyond the first reading, because ConvertedTsx builds the new .tsx from these same
    // bytes.
    QByteArray tiledBytes;
    // A .tsx gets a .tsx beside the output, with its Wang sets for terrain
    // painting; an image sheet has none to give.
    const bool writesTsx = format == "tsx";
    const std::string tsxPath = writesTsx ? TsxBeside(output) : std::string();
    if (writesTsx) {
        // The second output needs its own check: converting set.tsx to set.bmp in the same folder
        // would put the new .tsx over the input, though the .bmp itself clashes with nothing.
        if (const int refused = RefuseOutputOverInputs("tileset", tsxPath, {input}); refused != Done) return refused;
        if (const int refused = RefuseOutputOverOutput("tileset", tsxPath, output); refused != Done) return refused;
    }
    if (tiledFile) {
        if (Status status = ReadTiledFile(input, tiledBytes); !status)
            return Problem(input, "cannot be read: " + status.message());
        const Status read = format == "tsj" ? tiled::ReadTsj(tiledBytes, facts) : tiled::ReadTsx(tiledBytes, facts);
        if (!read) return Problem(input, "not converted: " + read.message());
        // Replaces the starting layout with the file's own, before the sheet's grid is checked
        // against it.
        if (Status status = tiled::LayoutOfTileset(facts, layout); !status)
            return Problem(input, "not converted: " + status.message());
        sheetPath = Beside(input, FileNameBytes(QString::fromStdString(facts.imageSource)));
        if (!facts.transparentColour.empty()) {
            QString key = QString::fromStdString(facts.transparentColour);
            // The colour may come with or without its #: ff00ff and #ff00ff both end up as seven
            // characters. The length test below refuses forms that QColor would also take, such as
            // #f0f or #80ff00ff.
            if (!key.startsWith('#')) key.prepend('#');
            const QColor colour = QColor::fromString(key);
            if (!colour.isValid() || key.size() != 7)
                return Problem(input, "not converted: its transparent colour '" + Shown(facts.transparentColour) +
                                          "' is no colour");
            colourKey = colour.rgb();
        }
        // The sheet's path is known only now that the Tiled file has been read, so the outputs are
        // checked a second time. Without this, a set.tsx that names out.bmp as its image could be
        // converted onto that very image.
        if (const int refused = RefuseOutputOverInputs("tileset", output, {sheetPath}); refused != Done) return refused;
        if (writesTsx)
            if (const int refused = RefuseOutputOverInputs("tileset", tsxPath, {sheetPath}); refused != Done)
                return refused;
    }

    // The grid is judged from the sheet's header, before its pixels are
    // decoded: a sheet whose tileset the editor could not load costs nothing.
    QImage sheet;
    // Remembers the verdict of the fits callback apart from the status of the read, so that the
    // failure below can be blamed on the right file: a bad grid on the input, an unreadable image
    // on the sheet. For a Tiled tileset these are two different files.
    Status grid = Status::Ok();
    const auto fits = [&](QSize size) {
        grid = tiled::CheckSheetGrid(size, layout);
        return grid;
    };
    if (Status status = ReadImageFile(sheetPath, sheet, fits); !status) {
        if (!grid) return Problem(input, "not converted: " + grid.message());
        return Problem(sheetPath, "cannot be read: " + ReadableReason(status).message());
    }
    tiled::ConvertedTileset converted;
    if (Status status = tiled::ConvertSheet(sheet, layout, background, converted, colourKey); !status)
        return Problem(input, "not converted: " + status.message());
    // The number of columns comes out of the conversion, so the comparison has to wait until here.
    // It still comes before any writing.
    if (tiledFile)
        if (Status status = CheckColumns(facts, converted.columns); !status)
            return Problem(input, "not converted: " + status.message());

    std::vector<uint8_t> bytes;
    if (Status status = EncodeImage(converted.image, "bmp", bytes); !status)
        return Problem(output, "cannot be encoded: " + status.message());
    QByteArray tsx;
    long long wangTilesLeftOut = 0;
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole output is
    // taken as the name. The .tsx names its image without a folder because the two files lie side
    // by side.
    const std::string imageName = output.substr(output.find_last_of('/') + 1);
    if (writesTsx) {
        if (Status status =
                tiled::ConvertedTsx(tiledBytes, {imageName, converted.columns, converted.rows}, tsx, wangTilesLeftOut);
            !status)
            return Problem(input, "not converted: " + status.message());
        // Written only as the editor can read it, and only when both
        // outputs can be written.
        if (tsx.size() > tiled::MaxTerrainFileBytes)
            return Problem(tsxPath, "not written: it would be " + Count(tsx.size()) + " bytes, more than the " +
                                        std::to_string(tiled::MaxTerrainFileBytes >> 20) +
                                        " MiB of a Tiles.tsx that the editor reads; nothing was written");
        // Tested before the .bmp is written, so that a .tsx path known to be unwritable does not
        // leave a new .bmp without its .tsx.
        if (Status status = CheckOutput(tsxPath); !status)
            return Problem(tsxPath, "cannot be written: " + status.message() + "; nothing was written");
    }
    // The .bmp goes first and a failure returns at once, so this run writes no .tsx for an image
    // that it could not write.
    if (const int status = WriteOutput(output, bytes); status != Done) return status;
    if (writesTsx) {
        if (const int status = WriteOutput(tsxPath, Bytes(tsx)); status != Done) return status;
        // This note and the next come after both files are written and leave the status at Done.
        if (wangTilesLeftOut > 0)
            Problem(tsxPath,
                    "left out " + Counted(static_cast<std::size_t>(wangTilesLeftOut), "Wang tile", "Wang tiles") +
                        " of " + input + " beyond the " +
                        Count(static_cast<long long>(converted.columns) * converted.rows) +
                        " tiles that its sheet holds (the editor refuses a Tiles.tsx that names a tile it lacks)");
        // Going through QString replaces the bytes that are no UTF-8, so the message can show the
        // altered name beside the real one.
        if (!IsUtf8(imageName))
            Problem(tsxPath, "names its image '" + QString::fromStdString(imageName).toStdString() + "', not '" +
                                 imageName + "': a name that is no UTF-8 cannot be held exactly in XML");
    }

    const std::string tile = std::to_string(layout.tileWidth);
    std::printf("%s: read %s x %s tiles of %s x %s pixels (margin %d, spacing %d) from a %s x %s pixel image\n",
                input.c_str(), Count(converted.columns).c_str(), Count(converted.rows).c_str(), tile.c_str(),
                tile.c_str(), layout.margin, layout.spacing, Count(sheet.width()).c_str(),
                Count(sheet.height()).c_str());
    // The strings made for the arguments live until the printf call has ended, which is what keeps
    // their c_str() pointers valid, the one inside the conditional included.
    std::printf(
        "%s: wrote %s x %s tiles of 32 x 32 pixels (%s), a %s x %s pixel 24-bit BMP\n", output.c_str(),
        Count(converted.columns).c_str(), Count(converted.rows).c_str(),
        converted.factor == 1 ? "as they were" : ("enlarged " + std::to_string(converted.factor) + " times").c_str(),
        Count(converted.image.width()).c_str(), Count(converted.image.height()).c_str());
    if (writesTsx)
        std::printf("%s: wrote the tileset's Tiled file for %s, with the Wang sets and tile probabilities of %s\n",
                    tsxPath.c_str(), output.c_str(), input.c_str());
    // Only exactly 1 takes the singular; 0 reads "0 pixels that were not opaque were".
    const bool one = converted.changedPixels == 1;
    std::printf("%s: %s %s drawn over the background %s\n", input.c_str(), Count(converted.changedPixels).c_str(),
                one ? "pixel that was not opaque was" : "pixels that were not opaque were",
                ColourText(background).c_str());
    return Done;
}

}  // namespace quelt::cli
