/*
 * Builds the order-history search form in code and hands its behaviour to a TOrderedGetController,
 * which gets the form as both of its view arguments. Button clicks, header clicks and the two date
 * menus go straight to controller slots. The controller reads conditions and the customer code
 * back through the form's getters, and pushes results in through SetRows, SetResultText and the
 * log methods. The list is a table over TOrderedGetModel, whose first column shows a check
 * computed from the view's row selection. Startup runs buildControls, then creates the controller
 * and calls FormCreate; FormShow and a 300 ms timer call follow the first show, and FormActivate
 * follows every show.
 */
#include "main/orders/UnitOrderedGet.h"

#include "shared/widgets/CommDialogs.h"

#include <QAbstractTableModel>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

// The list's rows: the check column mirrors the row's selection.
class TOrderedGetModel : public QAbstractTableModel {
public:
    explicit TOrderedGetModel(QObject *parent) : QAbstractTableModel(parent) {}

    // data() reads this for column 0. The QPointer becomes null if the selection model is
    // destroyed, and a null pointer shows every row unchecked.
    void setSelection(QItemSelectionModel *selection) { selection_ = selection; }
    // A full reset, so the view drops its old selection and current index along with the old rows.
    void setRows(QList<QStringList> rows)
    {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    // The check state is computed, not stored, so the view has to be told when the selection
    // changes. The whole of column 0 is marked changed because a selection change can touch any
    // rows.
    void selectionChanged()
    {
        if (!rows_.isEmpty())
            emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, 0), {Qt::CheckStateRole});
    }

    // The table is flat: a valid parent has no children.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        // One check column is placed in front of the captions.
        return parent.isValid() ? 0 : int(orderedget::ColumnCaptions().size()) + 1;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (index.column() == 0) {
            if (role == Qt::CheckStateRole)
                return selection_ && selection_->isRowSelected(index.row()) ? Qt::Checked : Qt::Unchecked;
            return {};
        }
        // View column c shows field c − 1; QStringList::value returns an empty string when a row
        // has fewer fields.
        if (role == Qt::DisplayRole)
            return rows_[index.row()].value(index.column() - 1);
        // View column 6, which holds the sixth caption, is right aligned.
        if (role == Qt::TextAlignmentRole && index.column() == 6)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // The section offset mirrors the offset used in data().
        return section == 0 ? QStringLiteral("選") : orderedget::ColumnCaptions().value(section - 1);
    }

private:
    QList<QStringList> rows_;
    QPointer<QItemSelectionModel> selection_;
};

namespace orderedgetform {

QToolButton *toolButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QLineEdit *lineEdit(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}

} // namespace orderedgetform

// accountCheck_ and fileDialogs_ are form members, so the defaults taken from them live as long as
// the form. A context that already carries its own keeps them.
TfrmOrderedGet::TfrmOrderedGet(QWidget *Owner, TOrderedGetContext context)
    : TBrixoCustomForm(Owner), fileDialogs_(this), accountCheck_(this, context.Status)
{
    setObjectName(QStringLiteral("frmOrderedGet"));
    setWindowTitle(QStringLiteral("注文実績確認・部品データ生成"));
    // The widgets exist before the controller is made, so the view methods work as soon as it
    // does.
    buildControls();
    if (!context.AccountCheck)
        context.AccountCheck = &accountCheck_;
    if (!context.Dialogs)
        context.Dialogs = &fileDialogs_;
    // The form is passed twice because it serves as both of the controller's view arguments.
    ctrl_ = std::make_unique<TOrderedGetController>(std::move(context), *this, *this);

    using C = TOrderedGetController;
    // The timer stops itself before the call, so each start produces one Timer1Timer call.
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        ctrl_->Timer1Timer();
    });
    connect(sbtnKensaku, &QToolButton::clicked, ctrl_.get(), &C::sbtnKensakuClick);
    connect(sbtnSelAll, &QToolButton::clicked, ctrl_.get(), &C::sbtnSelAllClick);
    connect(sbtnExport, &QToolButton::clicked, ctrl_.get(), &C::sbtnExportClick);
    connect(sbtnPewview, &QToolButton::clicked, ctrl_.get(), &C::sbtnPewviewClick);
    connect(sbtnImport, &QToolButton::clicked, ctrl_.get(), &C::sbtnImportClick);
    connect(sbtnErrOrun, &QToolButton::clicked, ctrl_.get(), &C::sbtnErrOrunClick);
    connect(sbtnClose, &QToolButton::clicked, ctrl_.get(), &C::sbtnCloseClick);
    connect(ssbtnLogClose, &QToolButton::clicked, ctrl_.get(), &C::ssbtnLogCloseClick);
    // Section 0 is the check column, so the controller receives caption indexes, and −1 for the
    // check column.
    connect(lvOrderedList->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { ctrl_->ListColumnClick(section - 1); });
    // Both menus share one handler, and the action data tells them apart: 0 to 5 for order dates
    // and 10 to 15 for ship dates.
    for (QMenu *menu : {pmNvsday, pmShukka})
        connect(menu, &QMenu::triggered, this, [this](QAction *a) { ctrl_->N1Click(a->data().toInt()); });
    ctrl_->FormCreate();
}

TfrmOrderedGet::~TfrmOrderedGet()
{
    // Destroys the controller first, while the members and child widgets it refers to still exist.
    ctrl_.reset();
}

// Gives each of the six span entries the data firstTag + i; 過去1ヶ月 in the ship-date menu, for
// example, carries 12. InstantPopup opens the menu on a plain click.
QMenu *TfrmOrderedGet::dayMenu(QToolButton *button, const char *name, int firstTag)
{
    auto *menu = new QMenu(button);
    menu->setObjectName(QString::fromLatin1(name));
    const char *const days[] = {"今日", "過去1週間", "過去1ヶ月", "過去3ヶ月", "過去半年", "過去1年"};
    for (int i = 0; i < int(std::size(days)); ++i)
        menu->addAction(QString::fromUtf8(days[i]))->setData(firstTag + i);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return menu;
}

void TfrmOrderedGet::buildControls()
{
    using namespace orderedgetform;
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);

    auto *plTop = new QFrame(this);
    plTop->setObjectName(QStringLiteral("plTop"));
    auto *top = new QHBoxLayout(plTop);
    top->addWidget(new QLabel(QStringLiteral("■注文実績確認・部品データ生成"), plTop), 1);
    sbtnErrOrun = toolButton(plTop, "sbtnErrOrun", QStringLiteral("エラーを報告"));
    sbtnClose = toolButton(plTop, "sbtnClose", QStringLiteral("閉じる"));
    top->addWidget(sbtnErrOrun);
    top->addWidget(sbtnClose);
    main->addWidget(plTop);

    auto *plOdrTop = new QFrame(this);
    plOdrTop->setObjectName(QStringLiteral("plOdrTop"));
    auto *customer = new QHBoxLayout(plOdrTop);
    // The customer fields start read-only, and SetCustomerEditable changes only the code field.
    // The event filter passes mouse presses on the code field to the controller.
    edtTokucd = lineEdit(plOdrTop, "edtTokucd", true);
    edtShamei = lineEdit(plOdrTop, "edtShamei", true);
    edtBusho = lineEdit(plOdrTop, "edtBusho", true);
    edtTantou = lineEdit(plOdrTop, "edtTantou", true);
    edtTokucd->installEventFilter(this);
    const std::pair<const char *, QLineEdit *> customerEdits[] = {
        {"お客様コード：", edtTokucd}, {"会社名：", edtShamei}, {"部署名：", edtBusho}, {"氏名：", edtTantou}};
    for (const auto &[caption, edit] : customerEdits) {
        customer->addWidget(new QLabel(QString::fromUtf8(caption), plOdrTop));
        // The code field keeps its size while the other three fields share the extra width.
        customer->addWidget(edit, edit == edtTokucd ? 0 : 1);
    }
    main->addWidget(plOdrTop);

    auto *grid = new QGridLayout;
    auto *sbtnNvsday = toolButton(this, "sbtnNvsday", QStringLiteral("注文日"));
    pmNvsday = dayMenu(sbtnNvsday, "pmNvsday", 0);
    auto *sbtnShukka = toolButton(this, "edtShukkaday", QStringLiteral("出荷日"));
    pmShukka = dayMenu(sbtnShukka, "pmShukka", 10);
    edtNvsdayFrom = lineEdit(this, "edtNvsdayFrom");
    edtNvsdayTo = lineEdit(this, "edtNvsdayTo");
    edtShukkaFrom = lineEdit(this, "edtShukkaFrom");
    edtShukkaTo = lineEdit(this, "edtShukkaTo");
    // Builds one date row: a span-menu button, the from field with a picker, ～, the to field with
    // a picker, and a clear button that empties both fields.
    const auto dayRow = [&](int row, QToolButton *menuButton, QLineEdit *from, QLineEdit *to, const char *fromName,
                            const char *toName, const char *clearName) {
        grid->addWidget(menuButton, row, 0);
        grid->addWidget(from, row, 1);
        QToolButton *pickFrom = toolButton(this, fromName, QStringLiteral("選択"));
        grid->addWidget(pickFrom, row, 2);
        grid->addWidget(new QLabel(QStringLiteral("～"), this), row, 3);
        grid->addWidget(to, row, 4);
        QToolButton *pickTo = toolButton(this, toName, QStringLiteral("選択"));
        grid->addWidget(pickTo, row, 5);
        QToolButton *clear = toolButton(this, clearName, QStringLiteral("クリア"));
        grid->addWidget(clear, row, 6);
        connect(pickFrom, &QToolButton::clicked, this, [from] { PickDateToEdit(from); });
        connect(pickTo, &QToolButton::clicked, this, [to] { PickDateToEdit(to); });
        connect(clear, &QToolButton::clicked, this, [from, to] {
            from->clear();
            to->clear();
        });
    };
    dayRow(0, sbtnNvsday, edtNvsdayFrom, edtNvsdayTo, "sbtnNvsdayFrom", "sbtnNvsdayTo", "sbtnNvsdayClear");
    dayRow(1, sbtnShukka, edtShukkaFrom, edtShukkaTo, "sbtnShukkaFrom", "sbtnShukkaTo", "sbtnShukkaClear");
    const QString hint = QStringLiteral("前方一致検索（先頭に*アスタリスクを付けると部分一致検索）");
    edtSinacd = lineEdit(this, "edtSinacd");
    edtChuNo = lineEdit(this, "edtChuNo");
    // textEdited fires on user edits but not on setText, so the upper-casing does not retrigger
    // itself. The cursor is restored because setText moves it to the end.
    connect(edtSinacd, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int at = edtSinacd->cursorPosition();
        edtSinacd->setText(text.toUpper());
        edtSinacd->setCursorPosition(at);
    });
    const std::tuple<const char *, QLineEdit *, const char *> textRows[] = {
        {"発注型式：", edtSinacd, "sbtnSinacdClear"}, {"お客様注文番号：", edtChuNo, "sbtnChunoClear"}};
    int row = 2;
    for (const auto &[caption, edit, clearName] : textRows) {
        edit->setToolTip(hint);
        edit->setPlaceholderText(hint);
        grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        // The text fields span grid columns 1 to 5, under the date rows' fields and pickers.
        grid->addWidget(edit, row, 1, 1, 5);
        QToolButton *clear = toolButton(this, clearName, QStringLiteral("クリア"));
        grid->addWidget(clear, row, 6);
        connect(clear, &QToolButton::clicked, edit, &QLineEdit::clear);
        ++row;
    }
    // Column 7 takes the spare width, so the fields stay on the left.
    grid->setColumnStretch(7, 1);
    main->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    sbtnKensaku = toolButton(this, "sbtnKensaku", QStringLiteral("検索(&S)"));
    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    sbtnPewview = toolButton(this, "sbtnPewview", QStringLiteral("図面表示"));
    sbtnSelAll = toolButton(this, "sbtnSelAll", QStringLiteral("全選択／解除"));
    sbtnExport = toolButton(this, "sbtnExport", QStringLiteral("結果をCSV出力"));
    sbtnImport = toolButton(this, "sbtnImport", QStringLiteral("ﾌﾞﾘｸｿ部品データ生成"));
    buttons->addWidget(sbtnKensaku);
    buttons->addWidget(lblResult, 1);
    for (QToolButton *b : {sbtnPewview, sbtnSelAll, sbtnExport, sbtnImport})
        buttons->addWidget(b);
    main->addLayout(buttons);

    lvOrderedList = new QTableView(this);
    lvOrderedList->setObjectName(QStringLiteral("lvOrderedList"));
    model_ = new TOrderedGetModel(this);
    lvOrderedList->setModel(model_);
    // The model receives the view's selection model so that column 0 can show the selection.
    model_->setSelection(lvOrderedList->selectionModel());
    lvOrderedList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // MultiSelection toggles a whole row on each click, with no modifier key needed.
    lvOrderedList->setSelectionMode(QAbstractItemView::MultiSelection);
    lvOrderedList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvOrderedList->setShowGrid(true);
    lvOrderedList->verticalHeader()->hide();
    // Width 30 is for the check column; the remaining widths follow the captions in order.
    const int widths[] = {30, 40, 55, 150, 200, 200, 60, 100, 100};
    for (int c = 0; c < int(std::size(widths)); ++c)
        lvOrderedList->setColumnWidth(c, widths[c]);
    // Each selection change refreshes the check column.
    connect(lvOrderedList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { model_->selectionChanged(); });
    main->addWidget(lvOrderedList, 1);

    plLog = new QFrame(this);
    plLog->setObjectName(QStringLiteral("plLog"));
    auto *log = new QVBoxLayout(plLog);
    auto *logTop = new QHBoxLayout;
    logTop->addWidget(new QLabel(QStringLiteral("処理結果ログ"), plLog), 1);
    ssbtnLogClose = toolButton(plLog, "ssbtnLogClose", QStringLiteral("ログを閉じる"));
    logTop->addWidget(ssbtnLogClose);
    log->addLayout(logTop);
    memLog = new QPlainTextEdit(plLog);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    log->addWidget(memLog);
    main->addWidget(plLog);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer is started in showEvent on the first show.
    Timer1->setInterval(300);
}

void TfrmOrderedGet::showEvent(QShowEvent *event)
{
    TBrixoCustomForm::showEvent(event);
    // FormShow and the timer run on the first show only.
    if (!shown_) {
        shown_ = true;
        ctrl_->FormShow();
        Timer1->start();
    }
    // Runs FormActivate after a zero delay, on every show, once the show has finished. It is
    // skipped if the form was hidden again in between.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            ctrl_->FormActivate();
    });
}

bool TfrmOrderedGet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtTokucd && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The press still goes to the base filter, so the line edit receives it as usual.
        ctrl_->edtTokucdMouseDown(mouse->button(), mouse->modifiers());
    }
    return TBrixoCustomForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the view

void TfrmOrderedGet::ShowCustomer(const TOrderedGetCustomer &customer)
{
    edtTokucd->setText(customer.TokuCD);
    edtShamei->setText(customer.ShaMei);
    edtBusho->setText(customer.Busho);
    edtTantou->setText(customer.Tantou);
}

QString TfrmOrderedGet::CustomerCode() const
{
    // The controller gets the code without surrounding spaces.
    return edtTokucd->text().trimmed();
}

void TfrmOrderedGet::SetCustomerEditable(bool editable)
{
    edtTokucd->setReadOnly(!editable);
    // A read-only code field shows the button colour, and an editable one a lighter window colour.
    edtTokucd->setBackgroundRole(editable ? QPalette::Base : QPalette::Button);
    QPalette palette = edtTokucd->palette();
    palette.setColor(QPalette::Base,
                     editable ? palette.color(QPalette::Window).lighter(150) : palette.color(QPalette::Button));
    edtTokucd->setPalette(palette);
}

orderedget::TOrderConditions TfrmOrderedGet::Conditions() const
{
    // The brace list fills TOrderConditions by position, so this order has to follow the struct's
    // fields, which SetConditions names in the same order.
    return {edtNvsdayFrom->text(), edtNvsdayTo->text(), edtShukkaFrom->text(),
            edtShukkaTo->text(),   edtSinacd->text(),   edtChuNo->text()};
}

void TfrmOrderedGet::SetConditions(const orderedget::TOrderConditions &c)
{
    edtNvsdayFrom->setText(c.NvsdayFrom);
    edtNvsdayTo->setText(c.NvsdayTo);
    edtShukkaFrom->setText(c.ShukkaFrom);
    edtShukkaTo->setText(c.ShukkaTo);
    edtSinacd->setText(c.Sinacd);
    edtChuNo->setText(c.ChuNo);
}

void TfrmOrderedGet::SetRows(const QList<QStringList> &rows)
{
    model_->setRows(rows);
}

std::vector<int> TfrmOrderedGet::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : lvOrderedList->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Sorted, so callers get ascending row numbers whatever order the selection holds them in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TfrmOrderedGet::CurrentRow() const
{
    // The focus row comes first; without one, the lowest selected row; with neither, −1.
    const QModelIndex current = lvOrderedList->selectionModel()->currentIndex();
    if (current.isValid())
        return current.row();
    const std::vector<int> selected = SelectedRows();
    return selected.empty() ? -1 : selected.front();
}

void TfrmOrderedGet::SelectRows(const std::vector<int> &rows)
{
    QItemSelection selection;
    for (int row : rows)
        selection.select(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
    QItemSelectionModel *s = lvOrderedList->selectionModel();
    // ClearAndSelect replaces the old selection, so an empty vector simply clears it.
    s->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.empty())
        s->setCurrentIndex(model_->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
}

void TfrmOrderedGet::SetCurrentRow(int row)
{
    // Moves only the focus row; the selection stays as it is.
    lvOrderedList->selectionModel()->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::NoUpdate);
}

void TfrmOrderedGet::FocusList()
{
    lvOrderedList->setFocus();
}

void TfrmOrderedGet::SetSearchEnabled(bool enabled)
{
    sbtnKensaku->setEnabled(enabled);
}

void TfrmOrderedGet::SetRowButtonsEnabled(bool enabled)
{
    for (QToolButton *b : {sbtnPewview, sbtnSelAll, sbtnExport, sbtnImport})
        b->setEnabled(enabled);
}

void TfrmOrderedGet::SetResultText(const QString &text)
{
    lblResult->setText(text);
}

void TfrmOrderedGet::ShowLog(bool shown)
{
    plLog->setVisible(shown);
}

void TfrmOrderedGet::AppendLog(const QString &line)
{
    memLog->appendPlainText(line);
}

void TfrmOrderedGet::ClearLog()
{
    memLog->clear();
}

std::optional<QString> TfrmOrderedGet::AskPassword(const QString &caption, const QString &prompt)
{
    QInputDialog dialog(this);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    // Any result other than Accepted returns nullopt, which keeps a cancel distinct from an empty
    // password.
    if (platform::UserInterface::current().runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void AddOrderedGetScreen(TBrixoJobScreens &screens, std::function<TOrderedGetContext()> context)
{
    // The factory runs on each open, so every form gets a fresh context. Without a factory the
    // form gets a default context, and the constructor replaces a null account check or null
    // dialogs with its own.
    screens.Add(TBrixoScreen::OrderedGet, [context](const TBrixoOpenRequest &, QWidget *owner) {
        return new TfrmOrderedGet(owner, context ? context() : TOrderedGetContext{});
    });
}
