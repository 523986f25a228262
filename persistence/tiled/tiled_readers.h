#pragma once

#include <QByteArray>

#include "core/status.h"
#include "tiled_document.h"

namespace quelt::tiled {

// Read what a TMX (XML) or TMJ (JSON) map file says, or an external tileset
// file (.tsx XML, .tsj JSON), without judging it. Malformed XML or JSON is an
// error naming the place where it went wrong. A tileset read from a file
// keeps the firstgid and file name that `tileset` already holds.
Status ReadTmx(const QByteArray& bytes, MapFacts& facts);
Status ReadTmj(const QByteArray& bytes, MapFacts& facts);
Status ReadTsx(const QByteArray& bytes, TilesetFacts& tileset);
Status ReadTsj(const QByteArray& bytes, TilesetFacts& tileset);

}  // namespace quelt::tiled
