/*
 * Opens TIFF files or in-memory TIFF bytes through libtiff, and other single-image formats through
 * QImageReader, then decodes any page into a QImage within a byte limit. Open and FromTiffBytes
 * count the pages once. loadPage seeks the page, reads its tags and picks a decoder. Stripped
 * single-sample bilevel and 8-bit pages are read row by row straight into the image; every other
 * TIFF page goes through libtiff's RGBA reader. Non-TIFF pages use a fresh reader each time.
 */
#include "pagelens/ImageDoc.h"
#include "pagelens/TiffHandle.h"

#include <QFileInfo>
#include <QImageReader>

#include <cstring>
#include <tiffio.h>

namespace {

const QStringList &tiffSuffixes()
{
    static const QStringList s{QStringLiteral("tif"), QStringLiteral("tiff")};
    return s;
}

// The single-image formats, in the open dialog's order.
const QStringList &readerSuffixes()
{
    static const QStringList s{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                               QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("ico")};
    return s;
}

QString unreadable(const QString &path, const QString &detail)
{
    QString text = QStringLiteral("画像を読み込めません：") + path;
    if (!detail.isEmpty())
        text += QStringLiteral("\n") + detail;
    return text;
}

void checkSize(const QString &path, qint64 width, qint64 height, int bitsPerPixel, const TImageLimits &limits)
{
    if (width <= 0 || height <= 0)
        throw TImageError(unreadable(path, QStringLiteral("画像の大きさが不正です")));
    // Rows are rounded up to 32 bits, as QImage lays them out. A 2480-pixel bilevel row needs
    // (2480 + 31) / 32 * 4 = 312 bytes, and that times the height must stay within maxPageBytes.
    const qint64 bytesPerLine = (width * bitsPerPixel + 31) / 32 * 4;
    if (width > 0x7FFFFFF || height > 0x7FFFFFF || bytesPerLine * height > limits.maxPageBytes)
        throw TImageError(unreadable(
            path, QStringLiteral("画像が大きすぎます（%1 × %2）").arg(width).arg(height)));
}

// A failed row read returns a null image, which loadPage turns into an error carrying libtiff's
// message.
QImage readBilevel(TIFF *tif, const QString &path, int width, int height, uint16_t photometric,
                   const TImageLimits &limits)
{
    checkSize(path, width, height, 1, limits);
    const tmsize_t lineBytes = TIFFScanlineSize(tif);
    QImage image(width, height, QImage::Format_Mono);
    // The decoded row must fit in the image row, or writing into scanLine would run past it.
    if (image.isNull() || lineBytes <= 0 || lineBytes > image.bytesPerLine())
        throw TImageError(unreadable(path, QString()));
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    // For MINISWHITE a 0 bit is white and a 1 bit is black, and the other way round otherwise.
    image.setColorTable(photometric == PHOTOMETRIC_MINISWHITE ? QList<QRgb>{white, black} : QList<QRgb>{black, white});
    // Decoded straight into the image's rows: no second copy of a large page.
    for (int y = 0; y < height; ++y)
        if (TIFFReadScanline(tif, image.scanLine(y), uint32_t(y), 0) < 0)
            return {};
    return image;
}

QImage readEightBit(TIFF *tif, const QString &path, int width, int height, uint16_t photometric,
                    const TImageLimits &limits)
{
    checkSize(path, width, height, 8, limits);
    QImage image(width, height, photometric == PHOTOMETRIC_PALETTE ? QImage::Format_Indexed8 : QImage::Format_Grayscale8);
    // An 8-bit single-sample row is exactly width bytes, so any other scanline size is refused.
    if (image.isNull() || TIFFScanlineSize(tif) != width)
        throw TImageError(unreadable(path, QString()));
    if (photometric == PHOTOMETRIC_PALETTE) {
        uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
        // The colour map holds 16 bits per channel, and the high byte becomes the 8-bit value, so
        // 0xFF00 gives 255. 256 entries are read, one per 8-bit index.
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b))
            return {};
        QList<QRgb> table(256);
        for (int i = 0; i < 256; ++i)
            table[i] = qRgb(r[i] >> 8, g[i] >> 8, b[i] >> 8);
        image.setColorTable(table);
    }
    for (int y = 0; y < height; ++y)
        if (TIFFReadScanline(tif, image.scanLine(y), uint32_t(y), 0) < 0)
            return {};
    // MINISWHITE grey stores 0 as white, so the pixels are inverted after reading.
    if (photometric == PHOTOMETRIC_MINISWHITE)
        image.invertPixels();
    return image;
}

QImage readRgba(TIFF *tif, const QString &path, int width, int height, bool alpha, const TImageLimits &limits)
{
    checkSize(path, width, height, 32, limits);
    char message[1024] = {};
    // When the page's layout cannot be read as RGBA, libtiff writes its reason into message.
    if (!TIFFRGBAImageOK(tif, message))
        throw TImageError(unreadable(path, QString::fromUtf8(message)));
    QImage image(width, height, QImage::Format_RGBA8888);
    // The raster is written as one packed block, so the rows may have no padding.
    if (image.isNull() || image.bytesPerLine() != width * 4)
        throw TImageError(unreadable(path, QString()));
    // The raster's words hold R in the low byte: RGBA8888 in memory order.
    if (!TIFFReadRGBAImageOriented(tif, uint32_t(width), uint32_t(height), reinterpret_cast<uint32_t *>(image.bits()),
                                   ORIENTATION_TOPLEFT, 0))
        return {};
    // Without extra samples the alpha is ignored. The same bytes are relabelled as RGBX without a
    // copy.
    if (!alpha)
        image.reinterpretAsFormat(QImage::Format_RGBX8888);
    return image;
}

void applyResolution(TIFF *tif, QImage &image)
{
    float x = 0, y = 0;
    uint16_t unit = RESUNIT_INCH;
    // The unit stays inch when the tag gives none.
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    // A missing or out-of-range X resolution leaves the image's own default. A bad Y resolution
    // copies X.
    if (!TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) || !(x > 0 && x < 1e6))
        return;
    if (!TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y) || !(y > 0 && y < 1e6))
        y = x;
    // Per-inch values scale by 100 / 2.54, so 200 dpi gives 7874 dots per metre. Any unit other
    // than centimetre or inch leaves the image unchanged.
    const double perMetre = unit == RESUNIT_CENTIMETER ? 100.0 : unit == RESUNIT_INCH ? 100.0 / 2.54 : 0.0;
    if (perMetre == 0.0)
        return;
    image.setDotsPerMeterX(int(x * perMetre + 0.5));
    image.setDotsPerMeterY(int(y * perMetre + 0.5));
}

} // namespace

TPixelFormat PixelFormatOf(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return TPixelFormat::BlackWhite;
    case QImage::Format_Indexed8:
        return TPixelFormat::Palette;
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8:
        return TPixelFormat::Grey;
    case QImage::Format_Grayscale16:
        return TPixelFormat::Grey16;
    case QImage::Format_RGB16:
    case QImage::Format_RGB555:
    case QImage::Format_RGB444:
    case QImage::Format_ARGB4444_Premultiplied:
        return TPixelFormat::HighColour;
    // Formats not listed above, 32-bit and 24-bit among them, count as TrueColour.
    default:
        return TPixelFormat::TrueColour;
    }
}

// tiff stays empty for a non-TIFF document, and loadPage uses that to choose the QImageReader
// path.
struct TImageDoc::Impl {
    QString path;
    TImageLimits limits;
    TTiffHandle tiff;
    QByteArray bytes; // the file's bytes, for a document held in memory
    int pages = 0;
};

// A document is move-only through its Impl pointer. A default-constructed or moved-from one has no
// Impl, is not open and reports zero pages.
TImageDoc::TImageDoc() = default;
TImageDoc::~TImageDoc() = default;
TImageDoc::TImageDoc(TImageDoc &&) noexcept = default;
TImageDoc &TImageDoc::operator=(TImageDoc &&) noexcept = default;

// Only the suffix decides, without regard to case, and the file's content is not read.
bool TImageDoc::CanRead(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return tiffSuffixes().contains(suffix) || readerSuffixes().contains(suffix);
}

QString TImageDoc::ReadFilter()
{
    // Caption and pattern alternate, separated by '|'.
    return QStringLiteral("すべての画像|*.tif;*.tiff;*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.ico|TIFF|*.tif;*.tiff|PNG|*.png|"
                          "JPEG|*.jpg;*.jpeg|BMP|*.bmp|GIF|*.gif|アイコン|*.ico");
}

TImageDoc TImageDoc::Open(const QString &path, const TImageLimits &limits)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        throw TImageError(QStringLiteral("画像ファイルを開けません：") + path);
    if (!CanRead(path))
        throw TImageError(QStringLiteral("この形式の画像は読み込めません：") + path);
    TImageDoc doc;
    doc.d = std::make_unique<Impl>();
    doc.d->path = path;
    doc.d->limits = limits;
    // A TIFF file stays open for the document's whole life. Other formats are only checked and
    // counted here.
    if (tiffSuffixes().contains(info.suffix().toLower())) {
        doc.d->tiff = TTiffHandle::OpenFile(path, "r", limits.maxPageBytes);
        if (!doc.d->tiff)
            throw TImageError(unreadable(path, doc.d->tiff.lastError()));
        doc.d->pages = TIFFNumberOfDirectories(doc.d->tiff.get());
    } else {
        QImageReader reader(path);
        // setAllocationLimit takes megabytes, so the byte limit is shifted down by 20 bits: 256
        // MiB gives 256.
        reader.setAllocationLimit(int(limits.maxPageBytes >> 20));
        if (!reader.canRead())
            throw TImageError(unreadable(path, reader.errorString()));
        // A reader that reports zero images or an unknown count still yields one page.
        doc.d->pages = qMax(1, reader.imageCount());
    }
    if (doc.d->pages < 1)
        throw TImageError(unreadable(path, doc.d->tiff.lastError()));
    return doc;
}

TImageDoc TImageDoc::FromTiffBytes(const QByteArray &bytes, const TImageLimits &limits)
{
    TImageDoc doc;
    doc.d = std::make_unique<Impl>();
    doc.d->limits = limits;
    doc.d->bytes = bytes;
    doc.d->tiff = TTiffHandle::OpenMemory(doc.d->bytes, limits.maxPageBytes);
    if (!doc.d->tiff)
        throw TImageError(unreadable(QString(), doc.d->tiff.lastError()));
    doc.d->pages = TIFFNumberOfDirectories(doc.d->tiff.get());
    if (doc.d->pages < 1)
        throw TImageError(unreadable(QString(), doc.d->tiff.lastError()));
    return doc;
}

bool TImageDoc::isOpen() const
{
    return d && d->pages > 0;
}

bool TImageDoc::isTiff() const
{
    return d && bool(d->tiff);
}

QString TImageDoc::path() const
{
    return d ? d->path : QString();
}

int TImageDoc::pageCount() const
{
    return d ? d->pages : 0;
}

QImage TImageDoc::loadPage(int n) const
{
    // Pages count from 1 up to pageCount.
    if (!isOpen() || n < 1 || n > d->pages)
        throw TImageError(unreadable(path(), QStringLiteral("ページ %1 はありません").arg(n)));
    if (!d->tiff) {
        QImageReader reader(d->path);
        reader.setAllocationLimit(int(d->limits.maxPageBytes >> 20));
        // When the reader cannot jump, the earlier images are read in order and discarded.
        if (n > 1 && !reader.jumpToImage(n - 1))
            for (int i = 1; i < n; ++i)
                reader.read();
        QImage image = reader.read();
        if (image.isNull())
            throw TImageError(unreadable(d->path, reader.errorString()));
        return image;
    }
    TIFF *tif = d->tiff.get();
    // Any earlier error is cleared first, so the message reported belongs to this page.
    d->tiff.clearError();
    if (!TIFFSetDirectory(tif, tdir_t(n - 1)))
        throw TImageError(unreadable(d->path, d->tiff.lastError()));
    uint32_t width = 0, height = 0;
    // When tags are missing, the page is taken as bilevel MINISWHITE.
    uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISWHITE;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    // Without a photometric tag, three or more samples are taken as RGB and fewer as MINISWHITE.
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric))
        photometric = samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISWHITE;
    const bool grey = photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK;
    // The row decoders need a stripped, single-sample page. A 1-bit MINISWHITE fax page takes the
    // first branch, while tiled pages, 16-bit grey and RGB go to the RGBA reader.
    const bool strips = !TIFFIsTiled(tif) && samples == 1;
    QImage image;
    if (strips && bits == 1 && grey)
        image = readBilevel(tif, d->path, int(width), int(height), photometric, d->limits);
    else if (strips && bits == 8 && (grey || photometric == PHOTOMETRIC_PALETTE))
        image = readEightBit(tif, d->path, int(width), int(height), photometric, d->limits);
    else {
        uint16_t extra = 0;
        uint16_t *extraKinds = nullptr;
        // Any extra sample marks the page as having alpha.
        TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extra, &extraKinds);
        image = readRgba(tif, d->path, int(width), int(height), extra > 0, d->limits);
    }
    if (image.isNull())
        throw TImageError(unreadable(d->path, d->tiff.lastError()));
    // The resolution comes from the current page's tags and is applied on every decode path.
    applyResolution(tif, image);
    return image;
}
