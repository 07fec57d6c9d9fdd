#include "pagelens/QtPorts.h"

#include "shared/text/BrixoError.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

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

bool toFile(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
}

// The printer or the file a job goes to, as the user chose it.
QString destination(const QPrinter &printer)
{
    return toFile(printer) ? QDir::toNativeSeparators(printer.outputFileName()) : printer.printerName();
}

// What 印刷設定 chose, on another printer. An empty file name is not set:
// Qt would take it for the system's printer.
void copySettings(const QPrinter &from, QPrinter &to)
{
    to.setOutputFormat(from.outputFormat());
    if (from.outputFormat() == QPrinter::NativeFormat)
        to.setPrinterName(from.printerName());
    if (!from.outputFileName().isEmpty())
        to.setOutputFileName(from.outputFileName());
    to.setPageLayout(from.pageLayout());
    to.setCopyCount(from.copyCount());
    to.setCollateCopies(from.collateCopies());
    to.setColorMode(from.colorMode());
    to.setDuplex(from.duplex());
    to.setPageOrder(from.pageOrder());
    to.setFullPage(from.fullPage());
}

} // namespace

QString PrintFailureReason(const QPrinter &printer)
{
    if (toFile(printer)) {
        const QString file = printer.outputFileName();
        if (file.isEmpty())
            return QStringLiteral("プリンターが設定されていません。「印刷設定」でプリンターか「PDF ファイルに出力」を"
                                  "選んでください。");
        const QFileInfo info(file);
        if (!info.absoluteDir().exists())
            return QStringLiteral("出力先のフォルダーがありません：") +
                   QDir::toNativeSeparators(info.absolutePath());
        return QStringLiteral("出力先のファイルに書き込めません。");
    }
    if (QPrinterInfo::printerInfo(printer.printerName()).isNull())
        return QStringLiteral("このプリンターは見つかりません。「印刷設定」で別のプリンターを選んでください。");
    return QStringLiteral("プリンターが印刷を受け付けません。");
}

TQtPrintPort::TQtPrintPort() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

TQtPrintPort::~TQtPrintPort() = default;

void TQtPrintPort::fail(const QString &what)
{
    const QString to = destination(*printer_);
    const QString reason = PrintFailureReason(*printer_);
    const QString text = what + (to.isEmpty() ? reason : to + QStringLiteral("\r\n") + reason);
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    copySettings(*printer_, *fresh);
    printer_ = std::move(fresh);
    throw TBrixoError(text);
}

void TQtPrintPort::printPicture(const QImage &picture, const TPrintOptions &options)
{
    QPrinter &printer = *printer_;
    printer.setDocName(QStringLiteral("Pagelens"));
    QPainter painter;
    if (!painter.begin(&printer))
        fail(QStringLiteral("印刷を開始できません："));
    const QRectF page(0, 0, printer.width(), printer.height());
    const QSizeF dpi(picture.dotsPerMeterX() * 0.0254, picture.dotsPerMeterY() * 0.0254);
    // A picture without a resolution of its own says 96 DPI in Qt; take it as none.
    const bool ownDpi = picture.dotsPerMeterX() > 0 && picture.dotsPerMeterX() != 3780;
    const QRectF target = TargetRect(picture.size(), ownDpi ? dpi : QSizeF(), page, printer.resolution(),
                                     options.mode, options.width, options.height);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, printable(picture));
    if (!painter.end())
        fail(QStringLiteral("印刷できませんでした："));
}
