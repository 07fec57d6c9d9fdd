/*
 * Builds the drawing check window and the host that keeps one instance of it. The top row holds
 * the order code label, the display switch, a hidden stay-on-top box, 印刷 and 閉じる. Below them, a
 * stack holds a PDF pane and a browser view made the first time a page is shown. The window is the
 * view of its TDispDrawController. The controller decides what to show, and the window's view
 * methods switch the stack's page, load content and print. The window's place is read from the ini
 * file on its first show and saved on close.
 */
#include "main/design/UnitDispDraw.h"

#include "main/design/PdfPane.h"
#include "shared/status/ScreenContext.h"
#include "shared/web/WebProfile.h"
#include "shared/widgets/ElidedLabel.h"
#include "shared/widgets/FormPlace.h"
#include "shared/widgets/ModalGuest.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// BrixoW.ini [frmDispDraw]
constexpr settings::PlaceKey kDispDrawPlaceKey{"frmDispDraw", 0, 0, 800, 600, false, false};
// Made once from the key; reading and saving the window's place both use it.
const TFormPlace kDispDrawPlace = FormPlaceOf(kDispDrawPlaceKey);

} // namespace

TfrmDispDraw::TfrmDispDraw(bool onTop, TDispDrawContext context, platform::IniFile *ini)
    : QWidget(nullptr, Qt::Window), ini_(ini), ctrl_(std::move(context), *this)
{
    setObjectName(QStringLiteral("frmDispDraw"));
    setWindowTitle(QStringLiteral("確認用設計図面"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (onTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(6, 4, 6, 4);
    lbSinacd = new TElidedLabel(this);
    lbSinacd->setObjectName(QStringLiteral("lbSinacd"));
    lbSinacd->setMinimumWidth(120);
    lbChageDisp = new QToolButton(this);
    lbChageDisp->setObjectName(QStringLiteral("lbChageDisp"));
    lbChageDisp->setText(QStringLiteral("図面表示方法切替"));
    lbChageDisp->setAutoRaise(true);
    lbChageDisp->setCursor(Qt::PointingHandCursor);
    btnPrint = new QPushButton(QStringLiteral("印刷"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnClose = new QPushButton(QStringLiteral("閉じる"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    cbxStayTop = new QCheckBox(this);
    cbxStayTop->setObjectName(QStringLiteral("cbxStayTop"));
    cbxStayTop->setChecked(onTop);
    // The box stays hidden. SetStayOnTop still keeps its check in step with the window flag.
    cbxStayTop->setVisible(false);
    top->addWidget(lbSinacd, 1);
    top->addWidget(lbChageDisp);
    top->addWidget(cbxStayTop);
    top->addWidget(btnPrint);
    top->addWidget(btnClose);
    layout->addLayout(top);

    stack_ = new QStackedWidget(this);
    pdfView_ = new TPdfPane(stack_);
    stack_->addWidget(pdfView_);
    layout->addWidget(stack_, 1);

    connect(btnPrint, &QPushButton::clicked, this, [this] { ctrl_.btnPrintClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(lbChageDisp, &QToolButton::clicked, this, [this] { ctrl_.lbChageDispClick(); });
    connect(cbxStayTop, &QCheckBox::clicked, this, [this](bool checked) {
        // clicked is sent only by user clicks, never by setChecked. The placeLoaded_ gate also
        // drops anything before the first show has read the place.
        if (placeLoaded_)
            ctrl_.cbxStayTopClick(checked);
    });
}

TfrmDispDraw::~TfrmDispDraw() = default;

QPdfDocument *TfrmDispDraw::Document() const
{
    return pdfView_->Document();
}

platform::IniFile *TfrmDispDraw::ini() const
{
    return screencontext::BrixoWIniOr(ini_);
}

void TfrmDispDraw::showEvent(QShowEvent *event)
{
    if (!placeLoaded_) {
        // The place is read only once. Later shows, such as the show() in SetStayOnTop, keep the
        // window where the user left it.
        ReadFormPlace(*this, ini(), kDispDrawPlace);
        placeLoaded_ = true;
    }
    QWidget::showEvent(event);
}

void TfrmDispDraw::closeEvent(QCloseEvent *event)
{
    // A window closed before it was ever shown does not overwrite the saved place with its
    // construction size. ini() may be null, and then nothing is saved.
    if (platform::IniFile *file = ini(); file && placeLoaded_)
        SaveFormPlace(*this, *file, kDispDrawPlace);
    // Both views are emptied before the base close deletes the window (WA_DeleteOnClose).
    ShowNothing();
    QWidget::closeEvent(event);
}

QWebEngineView *TfrmDispDraw::pageView()
{
    // The browser view is made lazily, so a window that only ever shows PDFs never creates a web
    // view.
    if (!webView_) {
        webView_ = new QWebEngineView(stack_);
        webView_->setObjectName(QStringLiteral("WebBrowser"));
        // On the program's profile, as every browser view of the program.
        webView_->setPage(new TBrixoWebPage(webView_));
        stack_->addWidget(webView_);
        // Loading() reports true between these two signals.
        connect(webView_, &QWebEngineView::loadStarted, this, [this] { loading_ = true; });
        connect(webView_, &QWebEngineView::loadFinished, this, [this] { loading_ = false; });
    }
    return webView_;
}

void TfrmDispDraw::SetCodeLabel(const QString &code)
{
    lbSinacd->SetFullText(code);
}

bool TfrmDispDraw::ShowPdf(const QString &path)
{
    // The PDF pane becomes current before the load, so it stays current even when Load fails and
    // false is returned.
    stack_->setCurrentWidget(pdfView_);
    return pdfView_->Load(path);
}

void TfrmDispDraw::ShowPage(const QString &url)
{
    QWebEngineView *view = pageView();
    stack_->setCurrentWidget(view);
    // fromUserInput accepts local file paths and addresses without a scheme as well as full URLs.
    view->load(QUrl::fromUserInput(url));
}

void TfrmDispDraw::ShowNothing()
{
    pdfView_->Clear();
    // The page is replaced by a blank one instead of being destroyed, so the lazily made view is
    // reused by the next ShowPage.
    if (webView_)
        webView_->load(QUrl(QStringLiteral("about:blank")));
    stack_->setCurrentWidget(pdfView_);
}

bool TfrmDispDraw::StayOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TfrmDispDraw::SetStayOnTop(bool onTop)
{
    cbxStayTop->setChecked(onTop);
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing window flags on a shown window hides it in Qt, so show() brings it back.
    show();
}

void TfrmDispDraw::PrintPdf()
{
    pdfView_->Print();
}

void TfrmDispDraw::PrintPreviewPage()
{
    // With no page ever shown there is nothing to preview.
    if (!webView_)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, this);
    QWebEngineView *view = webView_;
    // QWebEngineView::print works asynchronously. The local loop waits for printFinished, so the
    // preview draws only after the page has been printed into target.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [view](QPrinter *target) {
        QEventLoop loop;
        QObject::connect(view, &QWebEngineView::printFinished, &loop, &QEventLoop::quit);
        view->print(target);
        loop.exec();
    });
    screencontext::UiOr(nullptr).runDialog(preview);
}

TDrawingWindowHost::TDrawingWindowHost(TDispDrawContext context, platform::IniFile *ini)
    : ctx_(std::move(context)), ini_(ini)
{
}

TDrawingWindowHost::~TDrawingWindowHost()
{
    // Deleting a null QPointer is a no-op. This happens when the user has already closed the
    // window, which deleted it.
    delete window_.data();
}

bool TDrawingWindowHost::ShowDrawing(const QString &pdfPath, const QString &orderCode)
{
    if (!window_)
        window_ = new TfrmDispDraw(false, ctx_, ini_);
    TfrmDispDraw *w = window_;
    // The code label is set before the window shows. The drawing is loaded only after the window
    // is visible and admitted.
    w->Controller().SetSinacd(orderCode);
    if (w->isMinimized())
        w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
    // A drawing asked for from a modal dialog stays usable while it waits.
    AdmitToActiveModal(*w);
    w->Controller().ShowDrawing(pdfPath);
    // The result is true whatever the controller does with the path.
    return true;
}

void TDrawingWindowHost::Blank()
{
    if (window_)
        window_->Controller().Blank();
}

void TDrawingWindowHost::Close()
{
    if (window_)
        window_->close();
}

bool TDrawingWindowHost::IsOpen() const
{
    // A window that is deleted, or alive but hidden, both count as not open.
    return window_ && window_->isVisible();
}
