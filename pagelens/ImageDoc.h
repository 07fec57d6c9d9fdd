#pragma once
// The viewer's image documents: multi-page TIFF through libtiff, and the
// single-image formats (PNG, JPEG, BMP, GIF, ICO) through Qt's readers.
// Black-and-white pages stay 1-bit images (Format_Mono) from file to screen.
#include "shared/text/BrixoError.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

class TImageError : public TBrixoError {
public:
    using TBrixoError::TBrixoError;
};

// Pixel formats from black and white (0) to true colour (5): what the TIFF
// compression is chosen by.
enum class TPixelFormat {
    BlackWhite = 0,
    HighColour = 1, // 15 or 16 bits per pixel
    Palette = 2,
    Grey = 3,
    Grey16 = 4,
    TrueColour = 5,
};

TPixelFormat PixelFormatOf(const QImage &image);

// How much one decoded page may take; a file whose tags claim more is
// refused before anything is allocated.
struct TImageLimits {
    qint64 maxPageBytes = qint64(512) << 20;
};

class TImageDoc {
public:
    TImageDoc();
    ~TImageDoc();
    TImageDoc(TImageDoc &&) noexcept;
    TImageDoc &operator=(TImageDoc &&) noexcept;

    // Whether a file of this name is one the viewer reads (by its extension).
    static bool CanRead(const QString &path);
    // The open dialog's filter: every readable format.
    static QString ReadFilter();

    // Throws TImageError with a message for the user.
    static TImageDoc Open(const QString &path, const TImageLimits &limits = {});
    // A TIFF file held in memory (the fuzz target).
    static TImageDoc FromTiffBytes(const QByteArray &bytes, const TImageLimits &limits = {});

    bool isOpen() const;
    bool isTiff() const;
    QString path() const;
    int pageCount() const;
    // Page n (1-based). Throws TImageError.
    QImage loadPage(int n) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
