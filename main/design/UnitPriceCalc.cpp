/*
 * Builds the price window in code and hands its logic to a TPriceCalcController. The window shows
 * a waiting text, starts the calculation once after it first appears, lets the controller switch
 * its buttons while the calculation runs, and will not close until the run has stopped. Its place
 * on screen is read from an ini file when it is built and written back when it closes.
 * PrintTextLines is a free helper that prints lines from the top of each page and breaks pages as
 * they fill.
 */
#include "main/design/UnitPriceCalc.h"

#include "platform/QuickPdf.h"
#include "shared/status/ScreenContext.h"
#include "shared/widgets/FormPlace.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// BrixoW.ini [frmPriceCalc]
constexpr settings::PlaceKey kPriceCalcPlaceKey{"frmPriceCalc", 10, 10, 850, 364, false, false};

} // namespace

TfrmPriceCalc::TfrmPriceCalc(QWidget *owner, TPriceCalcContext context, platform::IniFile *placeIni)
    : QDialog(owner, Qt::Tool), ini_(placeIni)
{
    setObjectName(QStringLiteral("frmPriceCalc"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    memResult = new QPlainTextEdit(this);
    memResult->setObjectName(QStringLiteral("memResult"));
    memResult->setReadOnly(true);
    memResult->setLineWrapMode(QPlainTextEdit::NoWrap);
    memResult->setPlainText(QStringLiteral("計算中！！　しばらく待ち下さい。。。。"));
    layout->addWidget(memResult, 1);
    auto *buttons = new QHBoxLayout;
    // Each button starts disabled and not auto-default, so Enter does not press one; SetRunning
    // turns them on later.
    const auto button = [this, buttons](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setEnabled(false);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnStop = button("btnStop", QStringLiteral("価 格 計 算 中 止(&Q)"));
    buttons->addStretch();
    btnPrint = button("btnPrint", QStringLiteral("印刷(&P)"));
    btnCopy = button("btnCopy", QStringLiteral("コピー(&C)"));
    btnClose = button("btnClose", QStringLiteral("閉じる(&Q)"));
    layout->addLayout(buttons);
    setWindowTitle(TPriceCalcController::kCaptionPrefix);

    // The controller is made after all the buttons exist, since the connections below need them.
    ctrl_ = std::make_unique<TPriceCalcController>(std::move(context), *this);
    connect(btnStop, &QPushButton::clicked, ctrl_.get(), &TPriceCalcController::btnStopClick);
    connect(btnCopy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(memResult->toPlainText()); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmPriceCalc::btnPrintClick);
    // The stored place is applied once, before the first show; it is written back only in done.
    ReadFormPlace(*this, ini(), FormPlaceOf(kPriceCalcPlaceKey));
}

TfrmPriceCalc::~TfrmPriceCalc() = default;

platform::IniFile *TfrmPriceCalc::ini() const
{
    return screencontext::BrixoWIniOr(ini_);
}

void TfrmPriceCalc::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // started_ keeps the calculation to the first show, so hiding and showing the window again
    // does not restart it. The single shot makes Calculate run from the event loop after showEvent
    // has returned, not inside it.
    if (started_)
        return;
    started_ = true;
    QTimer::singleShot(100, ctrl_.get(), &TPriceCalcController::Calculate);
}

void TfrmPriceCalc::done(int result)
{
    // Closing waits for the calculation in hand: its answer has nowhere to go.
    if (ctrl_->Running()) {
        ctrl_->btnStopClick();
        return;
    }
    // The place is saved only when an ini file is at hand.
    if (platform::IniFile *file = ini())
        SaveFormPlace(*this, *file, FormPlaceOf(kPriceCalcPlaceKey));
    QDialog::done(result);
}

void TfrmPriceCalc::SetCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void TfrmPriceCalc::SetResultText(const QString &text)
{
    memResult->setPlainText(text);
}

void TfrmPriceCalc::AppendResultText(const QString &text)
{
    memResult->appendPlainText(text);
}

void TfrmPriceCalc::SetRunning(bool running)
{
    btnStop->setEnabled(running);
    for (QPushButton *b : {btnPrint, btnCopy, btnClose})
        b->setEnabled(!running);
}

void TfrmPriceCalc::ScrollResultToEnd()
{
    memResult->verticalScrollBar()->setValue(memResult->verticalScrollBar()->maximum());
}

bool TfrmPriceCalc::PrintResult(QPrinter &printer)
{
    // Orientation is set here as well as in btnPrintClick, so a printer passed in directly also
    // follows the controller's choice.
    printer.setPageOrientation(ctrl_->PrintLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QFont font(platform::TQuickPdf::MapFontName(QStringLiteral("ＭＳ ゴシック")));
    font.setPointSize(12);
    // True only when PrintTextLines reports at least one page, that is, when the painter could
    // start on the printer.
    return PrintTextLines(printer, ctrl_->PrintLines(memResult->toPlainText()), font) > 0;
}

void TfrmPriceCalc::btnPrintClick()
{
    QPrinter printer;
    printer.setPageOrientation(ctrl_->PrintLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    // A cancelled print dialog prints nothing.
    if (screencontext::UiOr(nullptr).runDialog(dialog) != QDialog::Accepted)
        return;
    PrintResult(printer);
}

// Each line is drawn with y as its baseline, starting at the font's ascent and stepping by
// lineSpacing. A line whose descent would pass the page bottom goes to a new page. Example: ascent
// 10, descent 3, spacing 15, height 40 gives baselines 10 and 25; then 40+3 > 40, so the third
// line starts a new page at 10. The result is 0 when the painter cannot begin, otherwise the page
// count, which is 1 even for no lines.
int PrintTextLines(QPrinter &printer, const QStringList &lines, const QFont &font)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    // The font is rebuilt for the printer device, so its metrics and the page height are in the
    // same units.
    painter.setFont(QFont(font, painter.device()));
    const QFontMetrics metrics = painter.fontMetrics();
    const int pageHeight = painter.viewport().height();
    int pages = 1;
    int y = metrics.ascent();
    for (const QString &line : lines) {
        if (y + metrics.descent() > pageHeight) {
            printer.newPage();
            ++pages;
            y = metrics.ascent();
        }
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
    painter.end();
    return pages;
}
