/*
 * Encodes an image by format name, PNG through EncodePng and BMP through Qt, and reports failure
 * as an error with `bytes` empty.
 */
#include "image_encoding.h"

#include <new>

#include <QBuffer>

#include "platform/png_encoding.h"

namespace quelt {

Status EncodeImage(const QImage& image, const std::string& format, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (image.isNull()) return Status::Error("there is no image to encode");
    try {
        if (format == "png") {
            bytes = EncodePng(image);
        } else if (format == "bmp") {
            QByteArray encoded;
            QBuffer buffer(&encoded);
            buffer.open(QIODevice::WriteOnly);
            // Qt writes a 24-bit image as a 24-bit BMP, which every viewer opens.
            if (image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
                bytes.assign(encoded.begin(), encoded.end());
        } else {
            return Status::Error("unknown image format \"" + format + "\"");
        }
    } catch (const std::bad_alloc&) {
        // The exception may come after `bytes` was filled in part.
        bytes.clear();
        return Status::Error("out of memory");
    }
    // A BMP save that fails assigns nothing, so `bytes` is still empty from the clear at the top
    // and ends here.
    if (bytes.empty()) return Status::Error("the image could not be encoded");
    return Status::Ok();
}

}  // namespace quelt
