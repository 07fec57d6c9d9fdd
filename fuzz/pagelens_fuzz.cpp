// The viewer's TIFF page loader over arbitrary bytes: page count and the
// first pages, within a small memory limit. A document that opens has a
// page; a page that loads is an image within the limit.
#include "pagelens/ImageDoc.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TImageLimits limits;
    limits.maxPageBytes = qint64(16) << 20;
    try {
        const TImageDoc doc =
            TImageDoc::FromTiffBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), limits);
        if (!doc.isOpen() || !doc.isTiff() || doc.pageCount() < 1)
            __builtin_trap();
        for (int n = 1; n <= qMin(doc.pageCount(), 4); ++n) {
            try {
                const QImage page = doc.loadPage(n);
                if (page.isNull() || page.sizeInBytes() > limits.maxPageBytes)
                    __builtin_trap();
                (void)page.pixel(0, 0);
            } catch (const TImageError &) {
            }
        }
    } catch (const TImageError &) {
    }
    return 0;
}
