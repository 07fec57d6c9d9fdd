/*
 * Hosts a web search page inside a widget: a status strip with a bold label and a stretching
 * second label sits above a browser whose page reports navigations, caught links and right clicks
 * to a TOnlineKensakuController. The form builds its widgets first, then the controller, then
 * wires the page callbacks to it. The controller drives the form back through the view methods
 * below. Busy reflects whether the page is between loadStarted and loadFinished.
 */
#include "main/catalogue/UnitOnlineKensaku.h"

#include "shared/web/LinkCatchPage.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

void TSearchWebView::contextMenuEvent(QContextMenuEvent *event)
{
    // When a handler is set and returns true, the event is accepted and the default browser menu
    // is not shown; an unset handler or a false answer falls through to QWebEngineView's own menu.
    if (rightClick && rightClick()) {
        event->accept();
        return;
    }
    QWebEngineView::contextMenuEvent(event);
}

TfrmOnlineKensaku::TfrmOnlineKensaku(QWidget *parent, TOnlineKensakuHost &host, TOnlineKensakuContext context)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmOnlineKensaku"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    plStatus = new QFrame(this);
    plStatus->setObjectName(QStringLiteral("plStatus"));
    plStatus->setFrameShape(QFrame::StyledPanel);
    auto *status = new QHBoxLayout(plStatus);
    lbStatus = new QLabel(plStatus);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    QFont bold = lbStatus->font();
    bold.setBold(true);
    lbStatus->setFont(bold);
    lbStatus2 = new QLabel(plStatus);
    lbStatus2->setObjectName(QStringLiteral("lbStatus2"));
    status->addWidget(lbStatus);
    status->addWidget(lbStatus2, 1);
    layout->addWidget(plStatus);
    WebBrowser = new TSearchWebView(this);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    Page = new TLinkCatchPage(WebBrowser);
    WebBrowser->setPage(Page);
    layout->addWidget(WebBrowser, 1);
    // loading_ is true from loadStarted until loadFinished, whatever the load's outcome, and Busy
    // returns it.
    connect(Page, &QWebEnginePage::loadStarted, this, [this] { loading_ = true; });
    connect(Page, &QWebEnginePage::loadFinished, this, [this] { loading_ = false; });

    ctrl_ = std::make_unique<TOnlineKensakuController>(std::move(context), *this, host);
    TOnlineKensakuController *c = ctrl_.get();
    // The callbacks hold the raw controller pointer; the URL reaches BeforeNavigate fully encoded,
    // and its answer is what the page gets back.
    Page->OnNavigation = [c](const QUrl &url, QWebEnginePage::NavigationType, bool) {
        return c->BeforeNavigate(url.toString(QUrl::FullyEncoded));
    };
    Page->OnLink = [c](const TPageLink &link) { c->LinkCaught(link); };
    WebBrowser->rightClick = [c] { return c->RightClick(); };
}

TfrmOnlineKensaku::~TfrmOnlineKensaku()
{
    // ctrl_ is destroyed after this body but before QWidget deletes the child browser and page, so
    // the callbacks are cleared here to keep them from reaching a destroyed controller in between.
    Page->OnNavigation = nullptr;
    Page->OnLink = nullptr;
    WebBrowser->rightClick = nullptr;
}

void TfrmOnlineKensaku::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ctrl_->FormShow();
}

void TfrmOnlineKensaku::SetStatus(bool stripVisible, const QString &label, const QString &line)
{
    plStatus->setVisible(stripVisible);
    lbStatus->setText(label);
    lbStatus2->setText(line);
}

void TfrmOnlineKensaku::SetCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void TfrmOnlineKensaku::SetCaughtAddresses(const QStringList &markers)
{
    Page->SetCaughtAddresses(markers);
}

void TfrmOnlineKensaku::Navigate(const QUrl &url)
{
    WebBrowser->load(url);
}

bool TfrmOnlineKensaku::Busy() const
{
    return loading_;
}

void TfrmOnlineKensaku::FocusBrowser()
{
    WebBrowser->setFocus();
}
