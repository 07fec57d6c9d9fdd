#include "main/design/PdfPane.h"

#include "platform/UserInterface.h"
#include "shared/status/ScreenContext.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPdfPageRenderer>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace {

// A band's pixels at most; a full A3 page at 1200 dpi is over a gigabyte.
constexpr qint64 kBandBytes = qint64(32) << 20;
// Rows each band repeats of the next: opaque bands that overlap show no
// seam between them when the printed file is scaled.
constexpr int kBandOverlap = 2;

QString pageFailure(int page)
{
    return QStringLiteral("%1ページ目を印刷できませんでした。印刷を中止しました。").arg(page + 1);
}

// The band over white paper: what the page leaves transparent is white, and
// the printer gets an image without an alpha channel.
void onWhite(QImage &band)
{
    if (band.format() != QImage::Format_ARGB32)
        band.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < band.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(band.scanLine(y));
        for (int x = 0; x < band.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            if (a == 255)
                continue;
            const auto over = [a](int c) { return 255 - ((255 - c) * a + 127) / 255; };
            line[x] = a == 0 ? 0xffffffffu : qRgb(over(qRed(p)), over(qGreen(p)), over(qBlue(p)));
        }
    }
    band.reinterpretAsFormat(QImage::Format_RGB32);
}

} // namespace

TPdfPane::TPdfPane(QWidget *parent) : QPdfView(parent), document_(new QPdfDocument(this))
{
    setObjectName(QStringLiteral("PdfView"));
    // The view's renderer never frees the thread it renders in; the
    // documents are a few pages, so they render in the window's own thread.
    if (auto *renderer = findChild<QPdfPageRenderer *>())
        renderer->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
    // Fitted into the view, a page leaves the margins' height over: a
    // scroll bar that came and went with it would resize the view, refit the
    // page and drop its picture, over and over (a blank sheet, a busy loop).
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setDocument(document_);
    setPageMode(QPdfView::PageMode::MultiPage);
    setZoomMode(QPdfView::ZoomMode::FitInView);
}

TPdfPane::~TPdfPane()
{
    // The document goes first: closed under a view half gone, it would tell
    // that view of its closing.
    setDocument(nullptr);
    delete document_;
}

bool TPdfPane::Load(const QString &file)
{
    const QString local = file.startsWith(QLatin1String("file:")) ? QUrl(file).toLocalFile() : file;
    document_->close();
    return document_->load(local) == QPdfDocument::Error::None && document_->pageCount() > 0;
}

void TPdfPane::Clear()
{
    document_->close();
}

void TPdfPane::Print()
{
    if (document_->pageCount() < 1)
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, window());
    dialog.setMinMax(1, document_->pageCount());
    platform::UserInterface &ui = screencontext::UiOr(nullptr);
    if (ui.runDialog(dialog) != QDialog::Accepted)
        return;
    QString error;
    PrintPdfDocument(*document_, printer, &error);
    if (error.isEmpty())
        return;
    platform::MessageRequest request;
    request.kind = platform::MessageKind::Error;
    request.text = error;
    ui.showMessage(request);
}

int PrintPdfDocument(QPdfDocument &document, QPrinter &printer, QString *error, const TPdfBandRender &render)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
    };
    const auto band = [&](int page, const QSize &size, const QRect &clip) {
        QPdfDocumentRenderOptions options;
        options.setScaledSize(size);
        options.setScaledClipRect(clip);
        return render ? render(page, clip.size(), options) : document.render(page, clip.size(), options);
    };
    const int count = document.pageCount();
    if (count < 1)
        return 0;
    int from = 0;
    int to = count - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = qBound(0, printer.fromPage() - 1, count - 1);
        to = qBound(from, printer.toPage() - 1, count - 1);
    }
    // A page that does not render at all stops the job before any paper.
    for (int page = from; page <= to; ++page) {
        if (band(page, QSize(8, 8), QRect(0, 0, 8, 8)).isNull()) {
            fail(pageFailure(page));
            return 0;
        }
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        fail(QStringLiteral("印刷を開始できませんでした。"));
        return 0;
    }
    int printed = 0;
    for (int page = from; page <= to; ++page) {
        const QRect area = painter.viewport();
        QSizeF fitted = document.pagePointSize(page);
        fitted.scale(area.size(), Qt::KeepAspectRatio);
        const QSize size = fitted.toSize();
        const QPoint origin(area.x() + (area.width() - size.width()) / 2, area.y());
        const int rows = int(qBound(qint64(1), kBandBytes / (qint64(qMax(size.width(), 1)) * 4), qint64(size.height())));
        for (int y = 0; y < size.height(); y += rows) {
            const QRect clip(0, y, size.width(), qMin(rows + kBandOverlap, size.height() - y));
            QImage image = band(page, size, clip);
            if (image.isNull() || image.size() != clip.size()) {
                // What was drawn of this page is not a printed page; a
                // printer that can withdraw the job does.
                printer.abort();
                painter.end();
                fail(pageFailure(page));
                return printed;
            }
            if (y == 0 && printed > 0)
                printer.newPage();
            onWhite(image);
            painter.drawImage(origin + clip.topLeft(), image);
        }
        ++printed;
    }
    painter.end();
    return printed;
}
