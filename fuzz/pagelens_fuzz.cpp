// The viewer's TIFF page loader over arbitrary bytes: page count and the
// first pages, within a small memory limit.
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
        for (int n = 1; n <= qMin(doc.pageCount(), 4); ++n) {
            try {
                const QImage page = doc.loadPage(n);
                (void)page.pixel(0, 0);
            } catch (const TImageError &) {
            }
        }
    } catch (const TImageError &) {
    }
    return 0;
}
