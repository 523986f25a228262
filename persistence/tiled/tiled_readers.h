#pragma once

#include <QByteArray>

#include "core/status.h"
#include "tiled_document.h"

namespace quelt::tiled {

// What the readers take in at most, so that a hostile file cannot make them
// hold far more than its own size: elements (XML) or values (JSON) nested
// deeper than MaxNesting, or more than MaxElements of them, are refused while
// reading, before they are kept. A 93 x 65 map as Tiled writes it nests
// about six deep and has a few thousand elements, with every tile as an XML
// <tile> element seven thousand. An XML element with more than
// MaxAttributes attributes is refused before it is read (Tiled writes at
// most about twenty), which keeps reading in time linear in the file's size.
constexpr int MaxNesting = 64;
constexpr long long MaxElements = 1000000;
constexpr int MaxAttributes = 64;

// Read what a TMX (XML) or TMJ (JSON) map file says, or an external tileset
// file (.tsx XML, .tsj JSON), without judging it. Malformed XML or JSON is an
// error naming the place where it went wrong. A tileset read from a file
// keeps the firstgid and file name that `tileset` already holds.
Status ReadTmx(const QByteArray& bytes, MapFacts& facts);
Status ReadTmj(const QByteArray& bytes, MapFacts& facts);
Status ReadTsx(const QByteArray& bytes, TilesetFacts& tileset);
Status ReadTsj(const QByteArray& bytes, TilesetFacts& tileset);

}  // namespace quelt::tiled
