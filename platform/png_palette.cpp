/*
 * Scans an image in eight bands of rows at once, each gathering its distinct colours and the AND
 * of its alphas, then merges the bands on the calling thread into one sorted palette, or none. The
 * same hash table serves the scan, the merge and the encoder's later lookup of pixels. Each worker
 * writes only to its own band's record, so no lock is needed, and the merge starts once all have
 * ended.
 */
#include "png_palette.h"

#include <algorithm>

#include "platform/run_in_bands.h"

namespace quelt {
namespace {

constexpr int MaxPaletteSize = 256;
constexpr int Bands = 8;

struct BandColours {
    QRgb alpha = 0xFF000000u;  // the AND of every pixel's alpha bits
    bool tooMany = false;
    std::vector<QRgb> colours;
};

// Rows [first, last): the AND of their alphas and, until there are more
// than 256, their distinct colours. Neighbouring pixels of a tile image
// mostly repeat, so a pixel like the one before is not looked up again.
void ScanRows(const QImage& image, int first, int last, BandColours& band) {
    PaletteIndex seen({});
    QRgb alpha = 0xFF000000u;
    bool tooMany = false;
    const int width = image.width();
    for (int y = first; y < last; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) alpha &= row[x];
        // The rows left still count for the alpha, which decides between RGB and RGBA when there
        // is no palette.
        if (tooMany) continue;
        QRgb previous = row[0];
        tooMany = seen.Find(previous) < 0 && !seen.Add(previous);
        for (int x = 1; x < width && !tooMany; ++x) {
            const QRgb colour = row[x];
            if (colour != previous && seen.Find(colour) < 0 && !seen.Add(colour)) tooMany = true;
            previous = colour;
        }
    }
    band.alpha = alpha & 0xFF000000u;
    band.tooMany = tooMany;
    if (!tooMany) band.colours = seen.Colours();
}

}  // namespace

PaletteIndex::PaletteIndex(const std::vector<QRgb>& palette) {
    // A negative index marks a free slot and ends a probe in Find. At most 256 of the 1024 slots
    // fill up, so there is always one to stop at.
    index_.fill(-1);
    for (QRgb colour : palette) Add(colour);
}

bool PaletteIndex::Add(QRgb colour) {
    if (size_ == MaxPaletteSize) return false;
    unsigned slot = Hash(colour);
    while (index_[slot] >= 0) slot = (slot + 1) % Slots;
    colour_[slot] = colour;
    index_[slot] = static_cast<int16_t>(size_);
    entries_[static_cast<std::size_t>(size_++)] = colour;
    return true;
}

PngColours FindPngColours(const QImage& image) {
    std::vector<BandColours> bands(Bands);
    const int height = image.height();
    const bool scanned = RunInBands(Bands, [&](int i) {
        // Each band ends where the next begins: 10 rows give band 3 the rows 3 and 4 (30 / 8 to 40
        // / 8). A band without rows keeps full alpha and no colours, which changes nothing in the
        // merge.
        ScanRows(image, height * i / Bands, height * (i + 1) / Bands, bands[static_cast<std::size_t>(i)]);
        return true;
    });
    PngColours colours;
    for (const BandColours& band : bands) colours.opaque = colours.opaque && band.alpha == 0xFF000000u;
    // A failed band may still hold its initial opaque alpha, so the answer falls back to not
    // opaque, which loses no pixel's alpha.
    if (!scanned) return PngColours{false, {}, 0};

    PaletteIndex all({});
    for (const BandColours& band : bands) {
        if (band.tooMany) return colours;
        // Bands may share colours: two with 200 each, 150 of them in both, make 250 and still fit.
        for (QRgb colour : band.colours)
            if (all.Find(colour) < 0 && !all.Add(colour)) return colours;
    }
    colours.palette = all.Colours();
    const auto opaque = [](QRgb colour) { return qAlpha(colour) == 0xFF; };
    std::sort(colours.palette.begin(), colours.palette.end(),
              [&](QRgb a, QRgb b) { return opaque(a) != opaque(b) ? opaque(b) : a < b; });
    colours.translucent = static_cast<int>(
        std::count_if(colours.palette.begin(), colours.palette.end(), [&](QRgb colour) { return !opaque(colour); }));
    return colours;
}

}  // namespace quelt
