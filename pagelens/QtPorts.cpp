#include "pagelens/QtPorts.h"

#include "shared/text/BrixoError.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>

bool TQtClipboard::hasImage() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

QImage TQtClipboard::image() const
{
    return QGuiApplication::clipboard()->image();
}

void TQtClipboard::setImage(const QImage &image)
{
    QGuiApplication::clipboard()->setImage(image);
}

namespace {

// Qt's print engines keep a 1-bit picture at 1 bit only when its table is
// black, white; the other order would go out as a 24-bit (even JPEG) copy.
// Flipping the bits keeps it 1-bit.
QImage printable(const QImage &picture)
{
    if (picture.format() != QImage::Format_Mono && picture.format() != QImage::Format_MonoLSB)
        return picture;
    QImage mono = picture.convertToFormat(QImage::Format_Mono);
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    if (mono.colorTable() == QList<QRgb>{white, black}) {
        mono.invertPixels();
        mono.setColorTable({black, white});
    }
    return mono;
}

} // namespace

void TQtPrintPort::printPicture(const QImage &picture, const TPrintOptions &options)
{
    printer_.setDocName(QStringLiteral("Pagelens"));
    QPainter painter;
    const QString printer = printer_.printerName().isEmpty() ? printer_.outputFileName() : printer_.printerName();
    if (!painter.begin(&printer_))
        throw TBrixoError(QStringLiteral("印刷を開始できません：") + printer);
    const QRectF page(0, 0, printer_.width(), printer_.height());
    const QSizeF dpi(picture.dotsPerMeterX() * 0.0254, picture.dotsPerMeterY() * 0.0254);
    // A picture without a resolution of its own says 96 DPI in Qt; take it as none.
    const bool ownDpi = picture.dotsPerMeterX() > 0 && picture.dotsPerMeterX() != 3780;
    const QRectF target = TargetRect(picture.size(), ownDpi ? dpi : QSizeF(), page, printer_.resolution(),
                                     options.mode, options.width, options.height);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, printable(picture));
    if (!painter.end())
        throw TBrixoError(QStringLiteral("印刷できませんでした：") + printer);
}
