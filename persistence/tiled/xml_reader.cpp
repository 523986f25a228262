#include "xml_reader.h"

#include "count_text.h"
#include "tiled_readers.h"

namespace quelt::tiled {
namespace {

// Where, scanning the raw bytes, the XML first holds what the reader takes
// no further: a NUL byte (so no UTF-8 or other ASCII-based text, as Tiled
// writes), a start tag with more than MaxAttributes attributes, or a
// DOCTYPE with declarations of its own. Qt compares every attribute of an
// element with every other, and every element with each attribute default
// that a DOCTYPE declares, so either would take time growing with the square
// of the file's size; they must be refused before Qt reads them. The scan
// follows comments, CDATA sections, processing instructions and quoted
// values, so that it counts exactly the attributes of each start tag.
struct MarkupRefusal {
    qsizetype offset = -1;  // of the '<' (or NUL) refused, -1 for none
    QString message;
};

bool StartsAt(const QByteArray& bytes, qsizetype at, QByteArrayView text) {
    return QByteArrayView(bytes).sliced(at).startsWith(text);
}

MarkupRefusal FindRefusedMarkup(const QByteArray& bytes) {
    const qsizetype size = bytes.size();
    const qsizetype nul = bytes.indexOf('\0');
    const qsizetype end = nul < 0 ? size : nul;
    const auto found = [&bytes, end](const char* text, qsizetype from) {
        const qsizetype at = bytes.indexOf(text, from);
        return at < 0 || at >= end ? end : at;
    };
    qsizetype at = found("<", 0);
    while (at < end) {
        qsizetype next = end;
        if (StartsAt(bytes, at, "<!--")) {
            next = found("-->", at + 4) + 3;
        } else if (StartsAt(bytes, at, "<![CDATA[")) {
            next = found("]]>", at + 9) + 3;
        } else if (StartsAt(bytes, at, "<?")) {
            next = found("?>", at + 2) + 2;
        } else {
            // A start tag, an end tag or a declaration such as <!DOCTYPE>.
            const bool declaration = StartsAt(bytes, at, "<!");
            int attributes = 0;
            for (qsizetype i = at + 1; i < end; ++i) {
                const char c = bytes[i];
                if (c == '"' || c == '\'') {
                    i = found(c == '"' ? "\"" : "'", i + 1);
                } else if (c == '>') {
                    next = i + 1;
                    break;
                } else if (declaration && c == '[') {
                    return {at,
                            "the document type declares entities or attributes of its own (<!DOCTYPE ... [...]>), "
                            "which Tiled does not write"};
                } else if (!declaration && c == '=' && ++attributes > MaxAttributes) {
                    return {at, "an element has more than " + QString::number(MaxAttributes) + " attributes"};
                }
            }
        }
        at = next >= end ? end : found("<", next);
    }
    if (nul >= 0) return {nul, "the file holds a NUL byte, which no UTF-8 XML has (Tiled writes UTF-8)"};
    return {};
}

// The encoding that the XML declaration names, empty when it names none.
QByteArray DeclaredEncoding(const QByteArray& bytes) {
    if (!bytes.startsWith("<?xml")) return {};
    const qsizetype close = bytes.indexOf("?>");
    if (close < 0) return {};
    const QByteArray declaration = bytes.left(close);
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0) return {};
    qsizetype i = at + 8;
    while (i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '=')) ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return {};
    const char quote = declaration[i];
    const qsizetype end = declaration.indexOf(quote, i + 1);
    return end < 0 ? QByteArray() : declaration.mid(i + 1, end - i - 1);
}

// The offset of the first byte of `bytes` (below `end`) that does not belong
// to well-formed UTF-8, or -1.
qsizetype FirstNonUtf8(const QByteArray& bytes, qsizetype end) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < end;) {
        const unsigned char c = data[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) length = 2;
        else if (c >= 0xE0 && c <= 0xEF) length = 3, low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
        else if (c >= 0xF0 && c <= 0xF4) length = 4, low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
        else return i;
        if (i + length > end) return i;
        if (data[i + 1] < low || data[i + 1] > high) return i;
        for (int k = 2; k < length; ++k)
            if (data[i + k] < 0x80 || data[i + k] > 0xBF) return i;
        i += length;
    }
    return -1;
}

// The text encodings read: those in which every byte below 128 is the ASCII
// character, as FindRefusedMarkup takes them.
bool AsciiBasedEncoding(QStringView name) {
    for (const char* known : {"UTF-8", "UTF8", "US-ASCII", "ASCII", "ISO-8859-1", "LATIN1"})
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

XmlReader::XmlReader(const QByteArray& bytes) {
    MarkupRefusal refusal = FindRefusedMarkup(bytes);
    // Text in no declared encoding is UTF-8: a byte that is not is refused
    // at its own line, before Qt decodes it (Qt tells such a fault at the
    // line its decoding block began).
    const QByteArray declared = DeclaredEncoding(bytes);
    if (declared.isEmpty() || declared.compare("UTF-8", Qt::CaseInsensitive) == 0 ||
        declared.compare("UTF8", Qt::CaseInsensitive) == 0) {
        const qsizetype end = refusal.offset < 0 ? bytes.size() : refusal.offset;
        const qsizetype bad = FirstNonUtf8(bytes, end);
        if (bad >= 0) refusal = {bad, "a byte is not UTF-8 (Tiled writes UTF-8)"};
    }
    refusal_ = refusal.message;
    // Read through a device, so that Qt decodes the text a block at a time
    // rather than the whole file into a copy of twice its size.
    buffer_.setData(refusal.offset < 0 ? bytes : bytes.left(refusal.offset));
    buffer_.open(QIODevice::ReadOnly);
    setDevice(&buffer_);
    // Namespaces are no part of Tiled's formats; resolving them looks
    // through every declaration in scope for each prefixed name.
    setNamespaceProcessing(false);
}

XmlReader::~XmlReader() { setDevice(nullptr); }

QXmlStreamReader::TokenType XmlReader::readNext() {
    const TokenType token = QXmlStreamReader::readNext();
    if (token == StartElement) {
        if (++depth_ > MaxNesting)
            raiseError("elements are nested more than " + QString::number(MaxNesting) + " deep");
        else if (++elements_ > MaxElements)
            raiseError("there are more than " + QString::fromStdString(CountText(MaxElements)) + " elements");
    } else if (token == EndElement) {
        --depth_;
    } else if (token == StartDocument && !documentEncoding().isEmpty() && !AsciiBasedEncoding(documentEncoding())) {
        raiseError("the XML is in the encoding " + documentEncoding().left(40).toString() +
                   "; only UTF-8 (as Tiled writes) is read");
    }
    const bool cutShort = token == EndDocument || error() == PrematureEndOfDocumentError;
    if (!refusal_.isEmpty() && cutShort) raiseError(refusal_);
    return tokenType();
}

bool XmlReader::readNextStartElement() {
    while (readNext() != Invalid) {
        if (isEndElement() || isEndDocument()) return false;
        if (isStartElement()) return true;
    }
    return false;
}

void XmlReader::skipCurrentElement() {
    for (int depth = 1; depth > 0 && readNext() != Invalid;) {
        if (isEndElement()) --depth;
        else if (isStartElement()) ++depth;
    }
}

void XmlReader::finish() {
    while (!atEnd()) readNext();
}

Status XmlReader::errorStatus() const {
    if (error() == QXmlStreamReader::CustomError)
        return Status::Error("the XML is refused at line " + std::to_string(lineNumber()) + ": " +
                             errorString().toStdString());
    return Status::Error("the XML is malformed at line " + std::to_string(lineNumber()) + ", column " +
                         std::to_string(columnNumber()) + ": " + errorString().toStdString());
}

}  // namespace quelt::tiled
