/*
 * Builds the similar-product search window and connects each control to a TSerchNaviCodeController
 * that the window creates and owns. The controller reads and drives the window back through the
 * view methods below: the type text, the match mode, the rows, the selection, the enabled buttons,
 * the recent entries and the column layout. The window reads its place from the controller's ini
 * file before FormCreate, calls FormShow on every show, and saves its place before FormClose. The
 * quiet_ flag keeps list changes the controller makes itself from coming back to it as selections.
 * The window also follows the active window to switch its stay-on-top flag.
 */
#include "main/catalogue/UnitSerchNaviCode.h"

#include "main/core/TopWindowController.h"
#include "shared/widgets/CommKeyFilter.h"
#include "shared/widgets/FormPlace.h"
#include "shared/widgets/HeaderLayout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace {

QToolButton *serchButton(QWidget *parent, const char *name, const QString &text)
{
    // Every button of the window comes from here, so all of them show text only.
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

TfrmSerchNaviCode::TfrmSerchNaviCode(TSerchNaviCodeHost &host, QWidget *workWindow, TSerchNaviCodeContext context)
    : QWidget(nullptr), workWindow_(workWindow)
{
    setObjectName(QStringLiteral("frmSerchNaviCode"));
    // Closing frees the window, and with it the controller held in ctrl_.
    setAttribute(Qt::WA_DeleteOnClose);
    // The program ends with its top window, whether this window is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QString::fromUtf8(TSerchNaviCodeController::kCaption));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Step１．型式を入力して「検索」をクリックしてください。"), this));
    auto *row = new QHBoxLayout;
    edtTypeCD = new QLineEdit(this);
    edtTypeCD->setObjectName(QStringLiteral("edtTypeCD"));
    edtTypeCD->setMaxLength(74);
    KeyCharFilter::install(edtTypeCD, KeyCharKind::Code);
    cbxJoken = new QComboBox(this);
    cbxJoken->setObjectName(QStringLiteral("cbxJoken"));
    // The order of the items fixes the index MatchMode returns: 0 "starts with", 1 "contains", 2
    // "matches".
    cbxJoken->addItems({QStringLiteral("で始まる"), QStringLiteral("を含む"), QStringLiteral("と一致する")});
    sbtnKensaku = serchButton(this, "sbtnKensaku", QStringLiteral("検　索"));
    // A click on the main part runs the search. The arrow opens mru_, which SetRecentEntries
    // fills; a chosen entry's text goes to RecentEntryChoose.
    sbtnKensaku->setPopupMode(QToolButton::MenuButtonPopup);
    mru_ = new QMenu(sbtnKensaku);
    sbtnKensaku->setMenu(mru_);
    sbtnClear = serchButton(this, "sbtnClear", QStringLiteral("クリア"));
    row->addWidget(edtTypeCD, 1);
    row->addWidget(cbxJoken);
    row->addWidget(sbtnKensaku);
    row->addWidget(sbtnClear);
    layout->addLayout(row);
    auto *step2 = new QHBoxLayout;
    step2->addWidget(new QLabel(
        QStringLiteral("Step２．結果リストを選択して下の①又は②のボタンをクリックしてください。 ヒット数："), this));
    lbResult = new QLabel(QStringLiteral("0 件"), this);
    lbResult->setObjectName(QStringLiteral("lbResult"));
    step2->addWidget(lbResult);
    step2->addStretch();
    layout->addLayout(step2);
    lvList = new QTreeWidget(this);
    lvList->setObjectName(QStringLiteral("lvList"));
    lvList->setRootIsDecorated(false);
    lvList->setHeaderLabels({QStringLiteral("型式"), QStringLiteral("インデックス"), QStringLiteral("掲載頁"),
                             QStringLiteral("商品名")});
    // Column 2 is centred in the header here, and ShowRows centres it in each row.
    lvList->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    lvList->header()->setSectionsMovable(true);
    lvList->header()->setSectionsClickable(true);
    lvList->header()->setStretchLastSection(false);
    // These are only the starting widths; ApplyColumns may replace them with a saved layout.
    const int widths[] = {80, 150, 60, 200};
    for (int i = 0; i < 4; ++i)
        lvList->header()->resizeSection(i, widths[i]);
    layout->addWidget(lvList, 1);
    auto *bottom = new QHBoxLayout;
    sbtnFind1 = serchButton(this, "sbtnFind1", QStringLiteral("①類似のブリクソ商品を検索"));
    sbtnFind2 = serchButton(this, "sbtnFind2", QStringLiteral("②類似のブリクソカテゴリーを検索"));
    lbClose = serchButton(this, "lbClose", QStringLiteral("閉　じ　る"));
    bottom->addWidget(sbtnFind1);
    bottom->addWidget(sbtnFind2);
    bottom->addStretch();
    bottom->addWidget(lbClose);
    layout->addLayout(bottom);

    // The controller is made only after every widget exists, because it gets this window as its
    // view. The lambdas capture the raw pointer c because ctrl_ lives as long as the window.
    ctrl_ = std::make_unique<TSerchNaviCodeController>(std::move(context), *this, host);
    TSerchNaviCodeController *c = ctrl_.get();
    connect(sbtnKensaku, &QToolButton::clicked, this, [c] { c->sbtnKensakuClick(); });
    connect(edtTypeCD, &QLineEdit::returnPressed, this, [c] { c->sbtnKensakuClick(); });
    connect(cbxJoken, &QComboBox::currentIndexChanged, this, [c] { c->cbxJokenChange(); });
    connect(sbtnClear, &QToolButton::clicked, this, [c] { c->sbtnClearClick(); });
    connect(mru_, &QMenu::triggered, this, [c](QAction *a) { c->RecentEntryChoose(a->text()); });
    // The row's index goes to the controller, or -1 when no item is current. It is not sent while
    // quiet_ is set by ShowRows or SelectRow.
    connect(lvList, &QTreeWidget::currentItemChanged, this, [this, c](QTreeWidgetItem *item) {
        if (!quiet_)
            c->lvListSelect(item ? lvList->indexOfTopLevelItem(item) : -1);
    });
    // The list's own sorting is never switched on, so a header click only reports the logical
    // column to the controller.
    connect(lvList->header(), &QHeaderView::sectionClicked, this, [c](int column) { c->lvListColumnClick(column); });
    connect(sbtnFind1, &QToolButton::clicked, this, [c] { c->sbtnFind1Click(); });
    connect(sbtnFind2, &QToolButton::clicked, this, [c] { c->sbtnFind2Click(); });
    connect(lbClose, &QToolButton::clicked, this, &QWidget::close);

    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TfrmSerchNaviCode::followActiveWindow);

    ReadFormPlace(*this, c->Ini(), FormPlaceOf(settings::SerchNaviCodePlace));
    c->FormCreate();
}

// Each change of the application's focus window arrives here. If the work window becomes active,
// the flag is cleared. If a top-level widget of kTopWindowClass becomes active, the flag is set.
// Any other window, no window, or this window itself leaves the flag as it is.
void TfrmSerchNaviCode::followActiveWindow(QWindow *active)
{
    QWindow *own = windowHandle();
    if (!active || !own || active == own)
        return;
    bool onTop = false;
    if (workWindow_ && workWindow_->windowHandle() == active) {
        onTop = false;
    } else {
        const QWidget *top = nullptr;
        for (const QWidget *w : QApplication::topLevelWidgets())
            if (w->windowHandle() == active && w->inherits(kTopWindowClass))
                top = w;
        if (!top)
            return;
        onTop = true;
    }
    // On the platform window alone: the window neither moves nor becomes active.
    if (own->flags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
        own->setFlag(Qt::WindowStaysOnTopHint, onTop);
}

TfrmSerchNaviCode::~TfrmSerchNaviCode() = default;

void TfrmSerchNaviCode::showEvent(QShowEvent *event)
{
    // The base handling runs first, then the controller's FormShow; this happens on every show,
    // not only the first.
    QWidget::showEvent(event);
    ctrl_->FormShow();
}

void TfrmSerchNaviCode::closeEvent(QCloseEvent *event)
{
    // The place is saved only when the controller has an ini file, and it is saved before
    // FormClose. The event is always accepted, so nothing here can stop the close.
    if (platform::IniFile *ini = ctrl_->Ini())
        SaveFormPlace(*this, *ini, FormPlaceOf(settings::SerchNaviCodePlace));
    ctrl_->FormClose();
    event->accept();
}

QString TfrmSerchNaviCode::TypeText() const
{
    return edtTypeCD->text();
}

void TfrmSerchNaviCode::SetTypeText(const QString &text)
{
    edtTypeCD->setText(text);
}

int TfrmSerchNaviCode::MatchMode() const
{
    return cbxJoken->currentIndex();
}

void TfrmSerchNaviCode::ShowRows(const std::vector<TSimilarRow> &rows)
{
    // quiet_ keeps the clear and the new items from reporting selection changes to the controller.
    quiet_ = true;
    lvList->clear();
    for (const TSimilarRow &row : rows) {
        auto *item = new QTreeWidgetItem(lvList);
        // Each row fills kColumns columns from row.Column, and column 2 is centred to match the
        // header.
        for (int column = 0; column < TSerchNaviCodeController::kColumns; ++column)
            item->setText(column, row.Column(column));
        item->setTextAlignment(2, Qt::AlignCenter);
    }
    quiet_ = false;
}

void TfrmSerchNaviCode::SelectRow(int index)
{
    quiet_ = true;
    // For -1, or for an index past the last row, topLevelItem gives null, so no item is current.
    // quiet_ keeps this change from being echoed back to the controller.
    lvList->setCurrentItem(index >= 0 ? lvList->topLevelItem(index) : nullptr);
    quiet_ = false;
}

void TfrmSerchNaviCode::SetResultText(const QString &text)
{
    lbResult->setText(text);
}

void TfrmSerchNaviCode::SetFindEnabled(bool find1, bool find2)
{
    sbtnFind1->setEnabled(find1);
    sbtnFind2->setEnabled(find2);
}

void TfrmSerchNaviCode::FocusList()
{
    lvList->setFocus();
}

void TfrmSerchNaviCode::SetRecentEntries(const QStringList &entries)
{
    // The menu is rebuilt from scratch in the given order. Each action's text is exactly what
    // RecentEntryChoose receives.
    mru_->clear();
    for (const QString &entry : entries)
        mru_->addAction(entry);
}

void TfrmSerchNaviCode::SetSortIndicator(int column, bool ascending)
{
    // This sets only the indicator; the rows stay in the order ShowRows gave them.
    lvList->header()->setSortIndicatorShown(true);
    lvList->header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TfrmSerchNaviCode::ApplyColumns(const std::vector<brixo::TColumnEntry> &layout)
{
    QHeaderView &header = *lvList->header();
    // The saved layout is turned into a column order and widths against the header's current count
    // and widths, and SetHeaderLayout applies both.
    SetHeaderLayout(header, brixo::ColumnOrderOf(layout, header.count()),
                    brixo::ColumnWidthsOf(layout, HeaderWidths(header)));
}

std::vector<brixo::TColumnEntry> TfrmSerchNaviCode::Columns() const
{
    const QHeaderView &header = *lvList->header();
    const std::vector<int> widths = HeaderWidths(header);
    std::vector<brixo::TColumnEntry> layout;
    // One entry per value from HeaderOrder, paired with that column's width. The values index
    // HeaderWidths, so each width stays with its own column wherever the user dragged it.
    for (const int column : HeaderOrder(header))
        layout.push_back({column, widths[std::size_t(column)]});
    return layout;
}

void TfrmSerchNaviCode::HideWindow()
{
    // The window is only hidden, so closeEvent does not run: its place is not saved, and the
    // window is not deleted.
    hide();
}
