/*
 * Writes pictures to disk: TIFF through libtiff, page by page with TTiffWriter, and PNG, JPEG and
 * BMP through QImageWriter. TTiffWriter opens the file in its constructor, and each appendPage
 * sets that page's tags, writes its rows and ends its directory. finish flushes and closes the
 * file, and any libtiff failure throws TImageError carrying the handle's last error.
 * SaveImagePages writes into a hidden temporary file beside the target, then renames it over the
 * target. A failure at any point leaves the temporary file to be removed by QTemporaryFile.
 */
#include "pagelens/ImageSave.h"
#include "pagelens/TiffHandle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <tiffio.h>
#include <vector>

namespace {

QString cannotSave(const QString &path, const QString &detail)
{
    // Builds the user's message from the target path, with the detail on a second line when there
    // is one.
    QString text = QStringLiteral("画像を保存できません：") + path;
    if (!detail.isEmpty())
        text += QStringLiteral("\n") + detail;
    return text;
}

QString suffixOf(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

// Gives Qt's format name for a lowercase suffix, or nullptr; TIFF also gives nullptr, since TIFF
// goes through TTiffWriter.
const char *qtFormatOf(const QString &suffix)
{
    if (suffix == QLatin1String("png"))
        return "png";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "jpeg";
    if (suffix == QLatin1String("bmp"))
        return "bmp";
    return nullptr;
}

void setResolution(TIFF *tif, const QImage &image)
{
    if (image.dotsPerMeterX() <= 0 || image.dotsPerMeterY() <= 0)
        return;
    // Dots per metre times 0.0254 gives dots per inch: 11811 gives about 300. When either axis is
    // unknown (zero or less), no resolution tags are written.
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(image.dotsPerMeterX() * 0.0254));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(image.dotsPerMeterY() * 0.0254));
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
}

} // namespace

// HighColour, Palette, Grey and Grey16 all take the default.
TTiffCompression TiffCompressionFor(TPixelFormat format)
{
    switch (format) {
    case TPixelFormat::TrueColour:
        return TTiffCompression::Jpeg;
    case TPixelFormat::BlackWhite:
        return TTiffCompression::CcittGroup3;
    default:
        return TTiffCompression::PackBits;
    }
}

bool IsTiffName(const QString &path)
{
    const QString s = suffixOf(path);
    return s == QLatin1String("tif") || s == QLatin1String("tiff");
}

bool CanWriteImage(const QString &path)
{
    return IsTiffName(path) || qtFormatOf(suffixOf(path)) != nullptr;
}

QString WriteFilter()
{
    return QStringLiteral("TIFF|*.tif;*.tiff|PNG|*.png|JPEG|*.jpg;*.jpeg|BMP|*.bmp");
}

struct TTiffWriter::Impl {
    QString path;
    TTiffHandle tiff;

    // Every libtiff failure goes through here, so the message always names the user's path.
    [[noreturn]] void fail() const { throw TImageError(cannotSave(path, tiff.lastError())); }

    void writeRows(TIFF *tif, const QImage &image, int rowBytes)
    {
        for (int y = 0; y < image.height(); ++y) {
            // libtiff may encode in place; the image's rows stay untouched.
            std::vector<uchar> row(image.constScanLine(y), image.constScanLine(y) + rowBytes);
            // Scanlines go in order from the top, one call per row.
            if (TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) < 0)
                fail();
        }
    }
};

TTiffWriter::TTiffWriter(const QString &path) : d(std::make_unique<Impl>())
{
    d->path = path;
    // A failed open throws at once, so a constructed writer always holds an open handle.
    d->tiff = TTiffHandle::OpenFile(path, "w", qint64(1) << 30);
    if (!d->tiff)
        d->fail();
}

TTiffWriter::~TTiffWriter() = default;

void TTiffWriter::appendPage(const QImage &source)
{
    TIFF *tif = d->tiff.get();
    const TPixelFormat format = PixelFormatOf(source);
    const TTiffCompression compression = TiffCompressionFor(format);
    QImage image;
    uint16_t photometric = PHOTOMETRIC_RGB, bits = 8, samples = 3;
    switch (format) {
    case TPixelFormat::BlackWhite: {
        // Other 1-bit formats are converted so that rows are MSB-first, as FILLORDER_MSB2LSB
        // declares.
        image = source.format() == QImage::Format_Mono ? source : source.convertToFormat(QImage::Format_Mono);
        bits = 1;
        samples = 1;
        // Set bits are black when entry 0 of the table is the lighter one.
        const QRgb zero = image.colorCount() > 0 ? image.color(0) : qRgb(255, 255, 255);
        const QRgb one = image.colorCount() > 1 ? image.color(1) : qRgb(0, 0, 0);
        // A missing entry 0 counts as white and a missing entry 1 as black; for {white, black},
        // 255 >= 0 gives MINISWHITE, where bit 1 is black.
        photometric = qGray(zero) >= qGray(one) ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK;
        break;
    }
    case TPixelFormat::Palette:
        // Palette pages are written as they are, one 8-bit index per pixel.
        image = source;
        photometric = PHOTOMETRIC_PALETTE;
        samples = 1;
        break;
    case TPixelFormat::Grey:
        // Grey pages are written as 8-bit grey, one sample per pixel.
        image = source.convertToFormat(QImage::Format_Grayscale8);
        photometric = PHOTOMETRIC_MINISBLACK;
        samples = 1;
        break;
    case TPixelFormat::Grey16:
        image = source;
        photometric = PHOTOMETRIC_MINISBLACK;
        bits = 16;
        samples = 1;
        break;
    // TrueColour and HighColour become three 8-bit RGB samples.
    default:
        image = source.convertToFormat(QImage::Format_RGB888);
        break;
    }
    // Width, bit depth and sample count must be set before TIFFDefaultStripSize, which works out
    // the row size from them.
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, uint32_t(FILETYPE_PAGE));
    switch (compression) {
    case TTiffCompression::CcittGroup3:
        TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_CCITTFAX3));
        // Zero options means Group 3 one-dimensional coding.
        TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, uint32_t(0));
        TIFFSetField(tif, TIFFTAG_FILLORDER, uint16_t(FILLORDER_MSB2LSB));
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
        break;
    case TTiffCompression::Jpeg:
        TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_JPEG));
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 90);
        // Sixty-four rows per strip is a multiple of the 8 or 16 rows that JPEG-in-TIFF strips
        // require.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(64));
        break;
    case TTiffCompression::PackBits:
        TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_PACKBITS));
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
        break;
    }
    // TIFF colour maps hold 16-bit values, 2^bits entries each; multiplying by 257 maps 255 to
    // 65535, and unused entries stay 0.
    if (photometric == PHOTOMETRIC_PALETTE) {
        std::vector<uint16_t> r(256), g(256), b(256);
        for (int i = 0; i < image.colorCount() && i < 256; ++i) {
            const QRgb c = image.color(i);
            r[i] = uint16_t(qRed(c) * 257);
            g[i] = uint16_t(qGreen(c) * 257);
            b[i] = uint16_t(qBlue(c) * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    }
    setResolution(tif, image);
    // The row size is rounded up to whole bytes, without QImage's padding: a 1-bit row 1001 pixels
    // wide gives 126 bytes.
    d->writeRows(tif, image, int((qint64(image.width()) * bits * samples + 7) / 8));
    // Writing the directory ends the page; the next appendPage starts a new one and sets all its
    // tags again.
    if (!TIFFWriteDirectory(tif))
        d->fail();
}

void TTiffWriter::finish()
{
    // A failure in either the flush or the close throws.
    if (!TIFFFlush(d->tiff.get()) || !d->tiff.close())
        d->fail();
}

void SaveImagePages(const TSaveRequest &request)
{
    const QString &target = request.target;
    // Both checks run before any file is created.
    if (!CanWriteImage(target))
        throw TImageError(cannotSave(target, QStringLiteral("この形式では保存できません")));
    if (request.picture.isNull())
        throw TImageError(cannotSave(target, QString()));
    const QFileInfo info(target);
    // Placing the file in the target's directory keeps the rename on one file system. The leading
    // dot hides it, and XXXXXX becomes a unique suffix.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throw TImageError(cannotSave(target, temp.errorString()));
    // Opening creates the file and reserves its name; it is closed again so libtiff or
    // QImageWriter can open it by path.
    temp.close();
    const QString tempPath = temp.fileName();

    if (IsTiffName(target)) {
        TTiffWriter writer(tempPath);
        // Only a black-and-white picture with a multi-page source gets the other pages; any other
        // picture is written as a single page.
        const bool allPages = PixelFormatOf(request.picture) == TPixelFormat::BlackWhite && request.pageCount > 1 &&
                              !request.pageSource.isEmpty();
        if (allPages) {
            // Pages go one at a time: only one page of the source is held at once.
            const TImageDoc source = TImageDoc::Open(request.pageSource);
            // At most the pages the source really has are written.
            const int count = qMin(request.pageCount, source.pageCount());
            for (int n = 1; n <= count; ++n)
                writer.appendPage(n == request.shownPage ? request.picture : source.loadPage(n));
        } else {
            writer.appendPage(request.picture);
        }
        writer.finish();
    } else {
        // The format is given explicitly because the temporary name's random suffix says nothing
        // about it.
        QImageWriter writer(tempPath, qtFormatOf(suffixOf(target)));
        if (!writer.write(request.picture))
            throw TImageError(cannotSave(target, writer.errorString()));
    }
    // Keep the target's permissions when it exists; a new file gets the
    // usual ones rather than the temporary file's owner-only mode.
    const QFile::Permissions perms = info.exists() ? QFile(target).permissions()
                                                   : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                         QFile::ReadOther;
    QFile::setPermissions(tempPath, perms);
    // The target keeps its old content until this rename replaces it.
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(target).constData()) != 0)
        throw TImageError(cannotSave(target, QString::fromLocal8Bit(std::strerror(errno))));
    // After the rename, the temporary object must not remove anything; on every earlier throw,
    // auto-removal was still on and deleted the partial file.
    temp.setAutoRemove(false);
}
