#pragma once
// Writing pictures: TIFF pages with the compression their pixel format
// calls for, the other formats through Qt's writers, and the viewer's save
// that keeps every page of a multi-page file.
#include "pagelens/ImageDoc.h"

#include <QImage>
#include <QString>

enum class TTiffCompression { Jpeg, CcittGroup3, PackBits };

// True colour: JPEG; black and white: CCITT Group 3 one-dimensional;
// everything else: PackBits.
TTiffCompression TiffCompressionFor(TPixelFormat format);

// Whether a file of this name is one the viewer writes, and the save
// dialog's filter.
bool CanWriteImage(const QString &path);
bool IsTiffName(const QString &path);
QString WriteFilter();

// A TIFF file written page by page. Throws TImageError.
class TTiffWriter {
public:
    explicit TTiffWriter(const QString &path);
    ~TTiffWriter();
    TTiffWriter(const TTiffWriter &) = delete;
    TTiffWriter &operator=(const TTiffWriter &) = delete;

    void appendPage(const QImage &image);
    // Closes the file; a failure throws.
    void finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

struct TSaveRequest {
    QString target;
    QImage picture;     // the page shown, maybe edited
    int shownPage = 1;  // its number in the source
    QString pageSource; // the multi-page file it came from, or empty
    int pageCount = 1;
};

// Writes into a temporary file beside the target and renames it over the
// target only when complete, so a failure leaves the target as it was and
// the target may be the source itself. A black-and-white page of a TIFF with
// several pages is written with all the source's other pages in their
// places; any other picture is written alone. Throws TImageError.
void SaveImagePages(const TSaveRequest &request);
