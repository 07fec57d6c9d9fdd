/*
 * Builds the order-list sheet, sheet 3 of the saved-parts screen: a table of order lines, its list
 * buttons, the quote, cart and FAX buttons, the print options, and two menus, all routed to a
 * TEsteOrderController. Return, Enter, Tab and Backtab reach the controller's GridKey both from
 * the grid and from an open cell editor. Cell edits come back through itemChanged as SetLineText
 * or SetLineChecked, except while ShowOrderLines refills the table. A cell focused while the grid
 * is disabled waits until SetOrderSheetEnabled(true) focuses it.
 */
#include "main/orders/UnitEsteOrder.h"

#include "main/orders/UnitOrderRep.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

using esteorder::TEsteOrderLine;

namespace unitesteorder {

// The step guide handed to SetGuideText.
const char *const kGuide = "【操作フロー】\n\n"
                           "① 左のフォルダーを選びます。\n\n"
                           "② 一覧で部品にチェックし「↑ﾁｪｯｸしてﾘｽﾄに追加↓」で発注リストに入れます。\n\n"
                           "③ お客様注文番号・数量・ストークを入力します。\n\n"
                           "④「お見積書」「ショッピングカート」「FAX発注書印刷」を選びます。";

// Indexed by column. The last two columns have width zero and no caption; ShowOrderLines fills
// them with the line's catalog and offered texts.
constexpr int kWidths[esteorder::kColumnCount] = {30, 25, 250, 150, 80, 80, 0, 0};
const char *const kHeaders[esteorder::kColumnCount] = {"No",       "選",   "ノヴァリ発注型式", "お客様注文番号",
                                                       "数量",     "ストーク", "",              ""};

// The keys the controller may take to move between cells.
bool isGridKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

} // namespace unitesteorder

// ------------------------------------------------------------------ the grid

bool TOrderGrid::event(QEvent *event)
{
    // event() sees Tab and Backtab before QWidget's own focus move, so the controller can take
    // them here. A true result swallows the key, and a false one leaves it to QTableWidget.
    if (event->type() == QEvent::KeyPress && KeyPressed) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (unitesteorder::isGridKey(key->key()) && KeyPressed(key->key(), key->modifiers()))
            return true;
    }
    return QTableWidget::event(event);
}

// stockChoices may be empty; createEditor then offers a single blank entry.
TOrderGridDelegate::TOrderGridDelegate(TOrderGrid *grid, std::function<QStringList(int row)> stockChoices)
    : QStyledItemDelegate(grid), grid_(grid), stockChoices_(std::move(stockChoices))
{
}

QWidget *TOrderGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    // The stock column is edited with a combo of the row's choices.
    if (index.column() == esteorder::kStockColumn) {
        auto *combo = new QComboBox(parent);
        combo->addItems(stockChoices_ ? stockChoices_(index.row()) : QStringList{QStringLiteral(" ")});
        return combo;
    }
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The quantity editor takes up to five digits: "12a" is refused, while an empty text is
    // allowed.
    if (auto *edit = qobject_cast<QLineEdit *>(editor); edit && index.column() == esteorder::kQuantityColumn) {
        edit->setMaxLength(5);
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), edit));
    }
    return editor;
}

void TOrderGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // A cell text that is not among the choices selects the first entry.
        const int at = combo->findText(index.data().toString());
        combo->setCurrentIndex(at < 0 ? 0 : at);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TOrderGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // The combo writes its current text back as the cell's value.
        model->setData(index, combo->currentText());
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool TOrderGridDelegate::eventFilter(QObject *editor, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && grid_->KeyPressed) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (unitesteorder::isGridKey(key->key())) {
            // What was typed is kept before the grid moves on.
            if (auto *widget = qobject_cast<QWidget *>(editor))
                emit commitData(widget);
            if (grid_->KeyPressed(key->key(), key->modifiers()))
                return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

// ------------------------------------------------------------------ the form

TfrmEsteOrder::TfrmEsteOrder(QWidget *Owner, const TBrixoJobFactory *jobs, TEsteOrderContext context)
    : TfrmFileMenteComm<TBrixoSavedPartsScreen>(Owner, jobs)
{
    setWindowTitle(QStringLiteral("見積・発注"));
    buildSheet();
    // Only the order sheet, number 3, is shown.
    ShowSheet(3);
    SetGuideText(QString::fromUtf8(unitesteorder::kGuide));
    buildMenus();
    // Replaces the TFileMenteContext part of the context with ProgramContext's result before the
    // controller takes the context.
    static_cast<TFileMenteContext &>(context) = ProgramContext(context);
    ctrl_ = std::make_unique<TEsteOrderController>(std::move(context), *this, *this, WorkLink());
    // The controller is attached before connectSheet and FormCreate, which use it.
    AttachController(*ctrl_);
    connectSheet();
    ctrl_->FormCreate();
}

TfrmEsteOrder::~TfrmEsteOrder()
{
    // The base is detached first, so it no longer refers to the controller when that is reset.
    DetachController();
    ctrl_.reset();
}

void TfrmEsteOrder::buildSheet()
{
    // The sheet's layout must be a QBoxLayout; the cast is unchecked.
    QWidget *sheet = Sheet(3);
    auto *top = new QHBoxLayout;
    sbtnCheckSel = new QPushButton(QStringLiteral("↑ﾁｪｯｸしてﾘｽﾄに追加↓"), sheet);
    sbtnSellAll2 = new QPushButton(QStringLiteral("全選択／解除"), sheet);
    sbtnOrderDelete = new QPushButton(QStringLiteral("見積・発注ﾘｽﾄから削除"), sheet);
    lbCount = new QLabel(sheet);
    for (QWidget *w : std::initializer_list<QWidget *>{sbtnCheckSel, sbtnSellAll2, sbtnOrderDelete, lbCount})
        top->addWidget(w);
    top->addStretch();

    sgOrderList = new TOrderGrid(0, esteorder::kColumnCount, sheet);
    sgOrderList->setObjectName(QStringLiteral("sgOrderList"));
    QStringList headers;
    for (const char *h : unitesteorder::kHeaders)
        headers << QString::fromUtf8(h);
    sgOrderList->setHorizontalHeaderLabels(headers);
    sgOrderList->verticalHeader()->hide();
    for (int c = 0; c < esteorder::kColumnCount; ++c)
        sgOrderList->setColumnWidth(c, unitesteorder::kWidths[c]);
    sgOrderList->setColumnHidden(esteorder::kCatalogColumn, true);
    sgOrderList->setColumnHidden(esteorder::kOfferedColumn, true);
    sgOrderList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any trigger opens a cell editor, and the item flags set in ShowOrderLines decide which cells
    // are editable.
    sgOrderList->setEditTriggers(QAbstractItemView::AllEditTriggers);
    sgOrderList->setContextMenuPolicy(Qt::CustomContextMenu);
    sgOrderList->setMinimumHeight(140);

    auto *side = new QVBoxLayout;
    sbtnMitumori = new QPushButton(QStringLiteral("お見積書"), sheet);
    sbtnZOROrder = new QPushButton(QStringLiteral("ショッピングカート"), sheet);
    sbtnFAX = new QPushButton(QStringLiteral("FAX発注書印刷"), sheet);
    cbxPrintToku = new QCheckBox(QStringLiteral("お客様情報を印字する"), sheet);
    cbxPrev = new QCheckBox(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"), sheet);
    cbxPrintToku->setChecked(true);
    cbxPrev->setChecked(true);
    auto *note = new QLabel(QStringLiteral("「お客様注文番号」は、\n【ｼｮｯﾋﾟﾝｸﾞｶｰﾄﾞ】には引き継がれません。"), sheet);
    for (QWidget *w : std::initializer_list<QWidget *>{sbtnMitumori, sbtnZOROrder, sbtnFAX, cbxPrintToku, cbxPrev, note})
        side->addWidget(w);
    side->addStretch();

    auto *body = new QHBoxLayout;
    body->addWidget(sgOrderList, 1);
    body->addLayout(side);
    auto *layout = static_cast<QBoxLayout *>(sheet->layout());
    layout->addLayout(top);
    layout->addLayout(body, 1);
}

// popEsteList becomes the list's menu through SetListMenu, while popOrderList is opened over the
// grid by connectSheet.
void TfrmEsteOrder::buildMenus()
{
    popEsteList = new QMenu(this);
    popEsteList->setObjectName(QStringLiteral("popEsteList"));
    mnuCheckSel_ = popEsteList->addAction(QStringLiteral("↑ﾁｪｯｸしてﾘｽﾄに追加↓"));
    popEsteList->addSeparator();
    mnuSwitch_[0] = popEsteList->addAction(QStringLiteral("設計変更・カパワン系画面へ"));
    mnuSwitch_[1] = popEsteList->addAction(QStringLiteral("データ出力系画面へ"));
    SetListMenu(popEsteList);

    popOrderList = new QMenu(this);
    popOrderList->setObjectName(QStringLiteral("popOrderList"));
    mnuMitumori_ = popOrderList->addAction(QStringLiteral("Web見積書"));
    mnuFAX_ = popOrderList->addAction(QStringLiteral("FAX発注書印刷"));
    mnuZOROrder_ = popOrderList->addAction(QStringLiteral("ショッピングカート"));
}

void TfrmEsteOrder::connectSheet()
{
    TEsteOrderController *c = ctrl_.get();
    // Each button is paired with the controller method its click calls.
    const std::pair<QAbstractButton *, void (TEsteOrderController::*)()> clicks[] = {
        {sbtnCheckSel, &TEsteOrderController::sbtnCheckSelClick},
        {sbtnSellAll2, &TEsteOrderController::sbtnSellAll2Click},
        {sbtnOrderDelete, &TEsteOrderController::sbtnOrderDeleteClick},
        {sbtnMitumori, &TEsteOrderController::sbtnMitumoriClick},
        {sbtnZOROrder, &TEsteOrderController::sbtnZOROrderClick},
        {sbtnFAX, &TEsteOrderController::sbtnFAXClick},
    };
    for (const auto &[button, handler] : clicks)
        connect(button, &QAbstractButton::clicked, c, [c, handler = handler] { (c->*handler)(); });
    connect(mnuCheckSel_, &QAction::triggered, c, &TEsteOrderController::sbtnCheckSelClick);
    connect(mnuMitumori_, &QAction::triggered, c, &TEsteOrderController::sbtnMitumoriClick);
    connect(mnuFAX_, &QAction::triggered, c, &TEsteOrderController::sbtnFAXClick);
    connect(mnuZOROrder_, &QAction::triggered, c, &TEsteOrderController::sbtnZOROrderClick);
    connect(mnuSwitch_[0], &QAction::triggered, c, [c] { c->SwitchScreen(TBrixoScreen::ReDesignKapa1); });
    connect(mnuSwitch_[1], &QAction::triggered, c, [c] { c->SwitchScreen(TBrixoScreen::NaviCalcExp); });
    // The screen-switch entries show only when the controller offers that command.
    mnuSwitch_[0]->setVisible(c->Offered(TFileMenteCommand::SwitchReDesign));
    mnuSwitch_[1]->setVisible(c->Offered(TFileMenteCommand::SwitchNaviCalc));

    // The delegate is a child of the grid, and it asks the controller for each row's stock
    // choices.
    sgOrderList->setItemDelegate(new TOrderGridDelegate(sgOrderList, [c](int row) { return c->StockChoices(row); }));
    // GridKey gets the key together with the current cell; its result decides whether the key is
    // swallowed.
    sgOrderList->KeyPressed = [this, c](int key, Qt::KeyboardModifiers modifiers) {
        return c->GridKey(key, modifiers, sgOrderList->currentRow(), sgOrderList->currentColumn());
    };
    connect(sgOrderList, &QTableWidget::itemChanged, this, &TfrmEsteOrder::cellChanged);
    // The click position is in viewport coordinates, so it is mapped to global ones for popup.
    connect(sgOrderList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { popOrderList->popup(sgOrderList->viewport()->mapToGlobal(pos)); });
}

void TfrmEsteOrder::showEvent(QShowEvent *event)
{
    TfrmFileMenteComm<TBrixoSavedPartsScreen>::showEvent(event);
    // Only shows made by the program reach SheetEntered, one loop pass later. Shows from the
    // window system are skipped, and the timer's context drops the call if the controller is gone.
    if (!event->spontaneous())
        QTimer::singleShot(0, ctrl_.get(), [c = ctrl_.get()] { c->SheetEntered(); });
}

void TfrmEsteOrder::cellChanged(QTableWidgetItem *item)
{
    // Set while ShowOrderLines fills the table, whose setItem calls fire itemChanged.
    if (filling_)
        return;
    // The check column reports its check state, while other cells report their text and column.
    if (item->column() == esteorder::kCheckColumn)
        ctrl_->SetLineChecked(item->row(), item->checkState() == Qt::Checked);
    else
        ctrl_->SetLineText(item->row(), item->column(), item->text());
}

// --------------------------------------------------------- the view's part

void TfrmEsteOrder::ShowOrderLines(const std::vector<TEsteOrderLine> &lines)
{
    filling_ = true;
    const QColor face = palette().color(QPalette::Button);
    // setRowCount drops surplus rows, and every cell gets a new item.
    sgOrderList->setRowCount(int(lines.size()));
    for (int row = 0; row < int(lines.size()); ++row) {
        const TEsteOrderLine &line = lines[std::size_t(row)];
        // The No column counts from 1, and the check column has no text, only its check state.
        const QString texts[esteorder::kColumnCount] = {QString::number(row + 1), QString(), line.Code, line.ChuNo,
                                                        line.Quantity, line.Stock, line.Catalog, line.Offered};
        for (int c = 0; c < esteorder::kColumnCount; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (c == esteorder::kCheckColumn) {
                flags |= Qt::ItemIsUserCheckable;
                item->setCheckState(line.Checked ? Qt::Checked : Qt::Unchecked);
            } else if (c >= esteorder::kChuNoColumn && c <= esteorder::kStockColumn) {
                flags |= Qt::ItemIsEditable;
            }
            // Columns up to the code column get the button face colour, which marks them as not
            // typed into.
            if (c <= esteorder::kCodeColumn)
                item->setBackground(face);
            item->setFlags(flags);
            sgOrderList->setItem(row, c, item);
        }
    }
    filling_ = false;
}

void TfrmEsteOrder::SetOrderCount(const QString &text)
{
    lbCount->setText(text);
}

void TfrmEsteOrder::FocusOrderCell(int row, int column)
{
    // A disabled grid takes no focus, and its cell's editor would open
    // without it: the cell is focused once the sheet is enabled again.
    if (!sgOrderList->isEnabled()) {
        cellOnEnable_ = {row, column};
        return;
    }
    // Focused first: the editor that moving to the cell opens takes the
    // focus from the grid, and the keys typed next go into it.
    sgOrderList->setFocus();
    sgOrderList->setCurrentCell(row, column);
}

void TfrmEsteOrder::SetOrderSheetEnabled(bool enabled)
{
    // Enabling focuses the cell that was stored while disabled; disabling keeps it stored.
    Sheet(3)->setEnabled(enabled);
    if (enabled && cellOnEnable_) {
        // exchange empties the stored cell before focusing it, so it is used only once.
        const auto [row, column] = *std::exchange(cellOnEnable_, std::nullopt);
        FocusOrderCell(row, column);
    }
}

bool TfrmEsteOrder::PrintCustomerChecked() const
{
    return cbxPrintToku->isChecked();
}

bool TfrmEsteOrder::PreviewChecked() const
{
    return cbxPrev->isChecked();
}

bool TfrmEsteOrder::ShowOrderSheet(TfrmOrderRep &report, bool preview, QString &error)
{
    // A preview always returns true and leaves error untouched; printing returns Print's result,
    // with error filled by it.
    if (preview) {
        report.Preview(this);
        return true;
    }
    return report.Print(error);
}

void AddEsteOrderScreen(TBrixoJobScreens &screens, std::function<TEsteOrderContext()> context)
{
    // screens is captured by reference and passed as each form's job factory, so it must outlive
    // every form opened here.
    screens.Add(TBrixoScreen::EsteOrder, [&screens, context](const TBrixoOpenRequest &, QWidget *owner) {
        return new TfrmEsteOrder(owner, &screens, context ? context() : TEsteOrderContext{});
    });
}
