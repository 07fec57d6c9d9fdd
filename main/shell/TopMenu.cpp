/*
 * Builds the top menu form: a splitter holds the product list browser on the left and, on the
 * right, the shortcut row above the news browser and its tool bar. The form's clicks, link catches
 * and navigation requests go to a TTopMenuController. The constructor creates it before any
 * widget, because the build steps wire lambdas to it and ask it which buttons to show. The
 * controller drives the form back through the TTopMenuView overrides at the end. Both browsers use
 * a TLinkCatchPage whose OnNavigation and OnLink hooks hand addresses to the controller.
 */
#include "main/shell/TopMenu.h"

#include "main/shell/PopFields.h"
#include "shared/web/LinkCatchPage.h"
#include "shared/web/ZorBrowserHost.h"
#include "shared/widgets/EditValidators.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

namespace {

// The coloured header strip used by the three panels.
QLabel *panelHeader(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("background: #2f4f7f; color: white; font-weight: bold; padding: 3px 6px;"));
    return label;
}

QToolButton *toolButton(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    return button;
}

// Index 0 is the normal tool bar background and 1 the highlighted one; the blink in full view
// switches between them.
const QString kPanelStyles[] = {QStringLiteral("#plButton { background: #dfe6f0; }"),
                                QStringLiteral("#plButton { background: #ffd24d; }")};

} // namespace

TfrmBrixoTop::TfrmBrixoTop(QWidget *parent, TTopMenuContext context) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmBrixoTop"));
    setWindowTitle(QStringLiteral("ブリクソ トップメニュー"));
    // The controller must exist before the build functions run, since they query it for visibility
    // and capture it. The form passes itself as the private TTopMenuView base, which is reachable
    // here inside the class.
    ctrl_ = std::make_unique<TTopMenuController>(std::move(context), static_cast<TTopMenuView &>(*this));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(buildLeft());
    auto *rightSide = new QWidget(splitter);
    auto *rightColumn = new QVBoxLayout(rightSide);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(buildCenterTop());
    rightColumn->addWidget(buildRight(), 1);
    splitter->addWidget(rightSide);
    // The left panel and the right side share the width 2:3.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    row->addWidget(splitter);
    SetButtonPanelStyle(0);
}

// Members are destroyed before the QWidget base deletes the child browsers and pages. Clearing the
// hooks first keeps a late navigation or link from calling into the destroyed controller through
// the captured pointer.
TfrmBrixoTop::~TfrmBrixoTop()
{
    PartsListPage->OnNavigation = nullptr;
    PartsListPage->OnLink = nullptr;
    NewsPage->OnNavigation = nullptr;
    NewsPage->OnLink = nullptr;
}

QWidget *TfrmBrixoTop::buildLeft()
{
    plLeft = new QWidget(this);
    plLeft->setObjectName(QStringLiteral("plLeft"));
    auto *column = new QVBoxLayout(plLeft);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    LMDSimpleLabel2 = panelHeader(QStringLiteral("商品一覧"), plLeft);
    LMDSimpleLabel2->setObjectName(QStringLiteral("LMDSimpleLabel2"));
    LMDSimpleLabel2->setCursor(Qt::PointingHandCursor);
    // The header acts as a link through eventFilter, which opens navigator node 0.
    LMDSimpleLabel2->installEventFilter(this);
    column->addWidget(LMDSimpleLabel2);
    column->addWidget(new QLabel(QStringLiteral("（以下をクリックすると画像で確認できます）"), plLeft));
    PartsListBrowser = new QWebEngineView(plLeft);
    PartsListBrowser->setObjectName(QStringLiteral("PartsListBrowser"));
    PartsListPage = new TLinkCatchPage(PartsListBrowser);
    PartsListBrowser->setPage(PartsListPage);
    // Same-document "#BRIXO:" links never ask the browser: the page's
    // script takes them.
    PartsListPage->SetCaughtAddresses(QStringList{QString::fromLatin1(kBrixoLinkMarker).toLower()});
    TTopMenuController *c = ctrl_.get();
    // Subframe navigations always proceed. For the main frame the controller decides: it acts on a
    // node route itself and allows only a Load route.
    PartsListPage->OnNavigation = [c](const QUrl &url, QWebEnginePage::NavigationType, bool mainFrame) {
        return !mainFrame || c->PartsListNavigation(url);
    };
    // Every caught link is routed, so node links take effect here too. Only a Load route that does
    // not ask for a new window is loaded in this browser; a new-window link with a Load route is
    // dropped.
    PartsListPage->OnLink = [this, c](const TPageLink &link) {
        const QUrl url(link.Address);
        if (c->PartsListNavigation(url) && !link.NewWindow)
            PartsListBrowser->load(url);
    };
    column->addWidget(PartsListBrowser, 1);
    return plLeft;
}

QWidget *TfrmBrixoTop::buildCenterTop()
{
    plCenterTop = new QWidget(this);
    plCenterTop->setObjectName(QStringLiteral("plCenterTop"));
    auto *column = new QVBoxLayout(plCenterTop);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(panelHeader(QStringLiteral("お勧め便利機能"), plCenterTop));
    auto *row = new QHBoxLayout;
    auto *priceColumn = new QVBoxLayout;
    priceColumn->addWidget(new QLabel(QStringLiteral("■価格表参照（ナビコードを入力）"), plCenterTop));
    // The recent menu is refilled from the controller's stored codes each time it opens.
    TPopField price = MakePopField(plCenterTop, QStringLiteral("edtKakakuPage"), QStringLiteral("sbtnGoKakakuPage"),
                                   QStringLiteral("価格表表示"), QStringLiteral("MRUList_Kakaku"),
                                   [this] { return ctrl_->RecentCodes(); });
    edtKakakuPage = price.Edit;
    sbtnGoKakakuPage = price.Button;
    MRUList_Kakaku = price.Recent;
    // Input is limited to kTopNaviCodeMaxLength characters and the field is passed to
    // MakeUpperCaseField.
    edtKakakuPage->setMaxLength(kTopNaviCodeMaxLength);
    edtKakakuPage->setStatusTip(QStringLiteral("ナビコードを入力します"));
    MakeUpperCaseField(edtKakakuPage);
    // Return and the button share one path, and the result is ignored. The field keeps its text,
    // and the controller warns itself when no table is found.
    connect(edtKakakuPage, &QLineEdit::returnPressed, this, [this] { ctrl_->GoKakakuPage(edtKakakuPage->text()); });
    connect(sbtnGoKakakuPage, &QToolButton::clicked, this, [this] { ctrl_->GoKakakuPage(edtKakakuPage->text()); });
    // A pick from the recent list goes into the field and opens its table.
    connect(MRUList_Kakaku, &QMenu::triggered, this, [this](QAction *action) {
        edtKakakuPage->setText(action->text());
        ctrl_->GoKakakuPage(action->text());
    });
    priceColumn->addWidget(price.Row);
    row->addLayout(priceColumn);

    sbtnB1K1Check = new QPushButton(QStringLiteral("設計済み型式確認\n（B1・K1型式確認）"), plCenterTop);
    sbtnB1K1Check->setObjectName(QStringLiteral("sbtnB1K1Check"));
    sbtnB1K1Check->setStatusTip(QStringLiteral("「B1-～」・「K1-～」の型式検索"));
    // Each shortcut is shown only when the controller reports that its screen may be opened; this
    // is decided once, at build time.
    sbtnB1K1Check->setVisible(ctrl_->HasB1K1Check());
    connect(sbtnB1K1Check, &QPushButton::clicked, this, [this] { ctrl_->OpenB1K1Check(); });
    sbtnConvStd = new QPushButton(QStringLiteral("標準部品から\n加工部品へ変換"), plCenterTop);
    sbtnConvStd->setObjectName(QStringLiteral("sbtnConvStd"));
    sbtnConvStd->setStatusTip(
        QStringLiteral("標準部品の型式を加工部品の型式に置き換えて設計や、類似検索ができます"));
    sbtnConvStd->setVisible(ctrl_->HasConvStd());
    connect(sbtnConvStd, &QPushButton::clicked, this, [this] { ctrl_->OpenConvStd(); });
    sbtnGoPELT = new QPushButton(QStringLiteral("ブラケット設計"), plCenterTop);
    sbtnGoPELT->setObjectName(QStringLiteral("sbtnGoPELT"));
    sbtnGoPELT->setVisible(ctrl_->HasPelt());
    connect(sbtnGoPELT, &QPushButton::clicked, this, [this] { ctrl_->OpenPelt(); });
    // The three shortcuts come first, then a stretch, so the estimate block sits at the right end.
    for (QPushButton *button : {sbtnB1K1Check, sbtnConvStd, sbtnGoPELT})
        row->addWidget(button);
    row->addStretch();
    auto *estimateColumn = new QVBoxLayout;
    lbErno = new QLabel(QStringLiteral("見積書表示（管理者用）"), plCenterTop);
    lbErno->setObjectName(QStringLiteral("lbErno"));
    // The estimate number starts as "BPM" and takes at most 12 characters.
    edtErno = new QLineEdit(QStringLiteral("BPM"), plCenterTop);
    edtErno->setObjectName(QStringLiteral("edtErno"));
    edtErno->setMaxLength(12);
    sbtnErDisp = new QPushButton(QStringLiteral("表示"), plCenterTop);
    sbtnErDisp->setObjectName(QStringLiteral("sbtnErDisp"));
    // The controller ignores an empty number.
    connect(sbtnErDisp, &QPushButton::clicked, this, [this] { ctrl_->sbtnErDispClick(edtErno->text()); });
    auto *estimateRow = new QHBoxLayout;
    estimateRow->addWidget(edtErno);
    estimateRow->addWidget(sbtnErDisp);
    estimateColumn->addWidget(lbErno);
    estimateColumn->addLayout(estimateRow);
    row->addLayout(estimateColumn);
    // The estimate block starts hidden; FormShow shows it on each showing when the user is an
    // administrator.
    SetAdminVisible(false);
    column->addLayout(row);
    return plCenterTop;
}

QWidget *TfrmBrixoTop::buildRight()
{
    plRight = new QWidget(this);
    plRight->setObjectName(QStringLiteral("plRight"));
    auto *column = new QVBoxLayout(plRight);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(panelHeader(QStringLiteral("新着情報"), plRight));
    plButton = new QWidget(plRight);
    plButton->setObjectName(QStringLiteral("plButton"));
    // A plain QWidget paints no style-sheet background without WA_StyledBackground, so without it
    // the blink would not be seen.
    plButton->setAttribute(Qt::WA_StyledBackground);
    auto *tools = new QHBoxLayout(plButton);
    tools->setContentsMargins(4, 2, 4, 2);
    btnZengamen = new QPushButton(QStringLiteral("全画面表示"), plButton);
    btnZengamen->setObjectName(QStringLiteral("btnZengamen"));
    connect(btnZengamen, &QPushButton::clicked, this, [this] { ctrl_->btnZengamenClick(); });
    tools->addWidget(btnZengamen);
    tools->addStretch();
    goBack = toolButton("goBack", QStringLiteral("戻る"), plButton);
    goForward = toolButton("goForward", QStringLiteral("進む"), plButton);
    btnStop = toolButton("btnStop", QStringLiteral("中止"), plButton);
    btnRefresh = toolButton("btnRefresh", QStringLiteral("更新"), plButton);
    btnHome = toolButton("btnHome", QStringLiteral("ホーム"), plButton);
    for (QToolButton *button : {goBack, goForward, btnStop, btnRefresh, btnHome})
        tools->addWidget(button);
    column->addWidget(plButton);

    NewsBrowser = new QWebEngineView(plRight);
    NewsBrowser->setObjectName(QStringLiteral("NewsBrowser"));
    NewsPage = new TLinkCatchPage(NewsBrowser);
    NewsBrowser->setPage(NewsPage);
    TTopMenuController *c = ctrl_.get();
    // The same rule as the product list: subframes proceed, main-frame requests go through the
    // controller's news routing.
    NewsPage->OnNavigation = [c](const QUrl &url, QWebEnginePage::NavigationType, bool mainFrame) {
        return !mainFrame || c->NewsNavigation(url);
    };
    // Only the links that ask for a window of their own are taken.
    NewsPage->OnLink = [c](const TPageLink &link) { c->NewsNewWindow(QUrl(link.Address)); };
    connect(goBack, &QToolButton::clicked, NewsBrowser, &QWebEngineView::back);
    connect(goForward, &QToolButton::clicked, NewsBrowser, &QWebEngineView::forward);
    connect(btnStop, &QToolButton::clicked, NewsBrowser, &QWebEngineView::stop);
    // Refresh loads the current address again rather than calling reload.
    connect(btnRefresh, &QToolButton::clicked, this, [this] { NewsBrowser->load(NewsBrowser->url()); });
    connect(btnHome, &QToolButton::clicked, this, [this] { ctrl_->HomeClick(); });
    // The back and forward buttons are rechecked after each address change and each finished load.
    // The call below sets them for the still-empty history.
    connect(NewsBrowser, &QWebEngineView::urlChanged, this, &TfrmBrixoTop::updateHistoryButtons);
    connect(NewsBrowser, &QWebEngineView::loadFinished, this, &TfrmBrixoTop::updateHistoryButtons);
    updateHistoryButtons();
    column->addWidget(NewsBrowser, 1);
    return plRight;
}

void TfrmBrixoTop::updateHistoryButtons()
{
    goBack->setEnabled(NewsBrowser->history()->canGoBack());
    goForward->setEnabled(NewsBrowser->history()->canGoForward());
}

// The base handler runs first, then the controller on every showing; only the first showing loads
// the pages.
void TfrmBrixoTop::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ctrl_->FormShow();
}

bool TfrmBrixoTop::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse release on the header opens node 0 and consumes the event; everything else goes to
    // the base filter.
    if (watched == LMDSimpleLabel2 && event->type() == QEvent::MouseButtonRelease) {
        ctrl_->OpenNode(0);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmBrixoTop::ShowNewsPage(const QString &url)
{
    // Going through the controller switches on full view before the page loads.
    ctrl_->ShowNewsPage(QUrl(url));
}

void TfrmBrixoTop::LoadPartsList(const QUrl &url)
{
    PartsListBrowser->load(url);
}

void TfrmBrixoTop::LoadNews(const QUrl &url)
{
    NewsBrowser->load(url);
}

void TfrmBrixoTop::SetAdminVisible(bool visible)
{
    // The list's element type is named because the three pointers are of different widget types
    // and a bare brace list could not deduce one.
    for (QWidget *w : std::initializer_list<QWidget *>{lbErno, edtErno, sbtnErDisp})
        w->setVisible(visible);
}

IBrowserHost *TfrmBrixoTop::NewsBrowserHost()
{
    // Created on first request around the news page and kept for the form's lifetime, so later
    // estimate displays bind to the same host.
    if (!newsHost_)
        newsHost_ = std::make_unique<TZorBrowserHost>(NewsBrowser->page());
    return newsHost_.get();
}

void TfrmBrixoTop::SetFullView(bool full)
{
    // Full view hides the product list and the shortcut row, leaving the news panel; the button's
    // text switches between restore and full view.
    plLeft->setVisible(!full);
    plCenterTop->setVisible(!full);
    btnZengamen->setText(full ? QStringLiteral("元に戻す") : QStringLiteral("全画面表示"));
}

void TfrmBrixoTop::SetButtonPanelStyle(int style)
{
    // Any style other than 0 maps to the highlighted one, so the table index stays at 0 or 1.
    plButton->setStyleSheet(kPanelStyles[style == 0 ? 0 : 1]);
}
