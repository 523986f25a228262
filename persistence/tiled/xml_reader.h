#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include "core/status.h"

namespace quelt::tiled {

// The one XML reader of every Tiled file the editor and quelt-map read: maps
// (TMX), tilesets (TSX), the terrain sets of Tiles.tsx and the tileset a
// conversion copies its Wang sets from.
//
// Qt's XML reader with the nesting and the number of elements bounded: it
// keeps every open element on a stack of its own, so unclosed or deeply
// nested elements would take memory far beyond the file's size. Past a
// bound it stops with an error, and every loop over it ends. Readers use
// only readNext, readNextStartElement and skipCurrentElement of it to move
// on. Before Qt sees the bytes, a scan finds what is refused (a NUL byte, an
// element with more than MaxAttributes attributes, a DOCTYPE with
// declarations of its own, and bytes that are not UTF-8 in a file that
// declares no other encoding); Qt reads up to there, and the refusal is its
// error, at that line, unless the XML is malformed before. A declared
// encoding other than UTF-8, ASCII or Latin-1 is refused too.
class XmlReader : public QXmlStreamReader {
public:
    explicit XmlReader(const QByteArray& bytes);
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    TokenType readNext();
    bool readNextStartElement();
    void skipCurrentElement();
    // Reads on to the end, so that anything broken after the root shows too.
    void finish();

    // The error as a message: "the XML is refused at line N: ..." for what
    // the reader refuses, "the XML is malformed at line N, column M: ..."
    // for what Qt finds broken.
    Status errorStatus() const;

private:
    QBuffer buffer_;
    int depth_ = 0;
    long long elements_ = 0;
    QString refusal_;
};

}  // namespace quelt::tiled
