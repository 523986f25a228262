#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

namespace quelt {

// What an image's colours allow a PNG to be: opaque or not, and its palette
// when it has at most 256 distinct colours.
struct PngColours {
    // Every pixel has alpha 255: no alpha channel is needed.
    bool opaque = true;
    // The distinct colours (straight alpha), or empty when there are more
    // than 256. Those with alpha below 255 come first, so that the PNG's
    // tRNS chunk lists only them; each group is in ascending order, so the
    // palette depends only on the set of colours.
    std::vector<QRgb> palette;
    // How many leading entries of `palette` have alpha below 255.
    int translucent = 0;
};

// The colours of an image in QImage::Format_ARGB32 or Format_RGB32, looked
// at in several bands at once. Throws std::bad_alloc only on the calling
// thread; a band that fails makes the result "more than 256 colours".
PngColours FindPngColours(const QImage& image);

// A colour's index in a palette of at most 256 colours, by open addressing
// in a table four times the palette's size (short probes, no allocation).
class PaletteIndex {
public:
    explicit PaletteIndex(const std::vector<QRgb>& palette);
    // Adds a colour not yet present; false when the table holds 256 already.
    bool Add(QRgb colour);
    // The index of a colour, or -1 when it is not in the palette.
    int Find(QRgb colour) const {
        for (unsigned slot = Hash(colour);; slot = (slot + 1) % Slots)
            if (index_[slot] < 0 || colour_[slot] == colour) return index_[slot];
    }
    int Size() const { return size_; }
    // The colours in the order they were added.
    std::vector<QRgb> Colours() const { return {entries_.begin(), entries_.begin() + size_}; }

private:
    static constexpr unsigned Slots = 1024;
    static unsigned Hash(QRgb colour) { return (colour * 0x9E3779B1u) >> 22; }

    std::array<QRgb, Slots> colour_{};
    std::array<int16_t, Slots> index_;
    std::array<QRgb, 256> entries_{};
    int size_ = 0;
};

}  // namespace quelt
