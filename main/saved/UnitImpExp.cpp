/*
 * Builds the import and export tab from its designed form, lays out the export list and wires
 * every button, the folder drop-down and the list's check boxes to a TImpExpController made at the
 * end of the constructor. The controller then drives the form back through the view methods:
 * ShowRows rebuilds the list, SetRowChecked ticks one row, and the setters fill labels and edits.
 * The filling_ flag is raised around each of the form's own list writes, because itemChanged fires
 * on them too and must not reach the controller as a user's check.
 */
#include "main/saved/UnitImpExp.h"

#include "main/shell/BrixoJobScreens.h"

#include "ui_UnitImpExp.h"

#include <QColor>
#include <QSignalBlocker>

namespace impexpform {

// Columns of the export list as designed; the fourth stays hidden.
constexpr int kColumnWidths[] = {250, 40, 120, 0, 100, 100, 150, 150};
constexpr int kHiddenColumn = 3;
// ShowRows centres this column's text in every part row.
constexpr int kShortCodeColumn = 2;

} // namespace impexpform

TfrmImpExp::TfrmImpExp(QWidget *Owner, TImpExpContext context)
    : TBrixoCustomForm(Owner), ui_(std::make_unique<Ui::TfrmImpExp>()), dialogs_(this)
{
    ui_->setupUi(this);
    importLog_ = std::make_unique<TZorLogMemo>(ui_->memImpExp);
    exportLog_ = std::make_unique<TZorLogMemo>(ui_->memStatus);
    QTreeWidget *list = ui_->PartsListView;
    // Widths are applied by index for as many columns as kColumnWidths holds, eight here.
    for (int i = 0; i < int(std::size(impexpform::kColumnWidths)); ++i)
        list->setColumnWidth(i, impexpform::kColumnWidths[i]);
    list->setColumnHidden(impexpform::kHiddenColumn, true);
    // Dialogs given by the caller are kept; only when none is given does the controller get
    // dialogs_, which lives as long as the form.
    if (!context.Dialogs)
        context.Dialogs = &dialogs_;
    // Made after the UI and the two logs so the controls it speaks to already exist;
    // connectControls must come after, since it reads ctrl_.
    ctrl_ = std::make_unique<TImpExpController>(*this, std::move(context));
    connectControls();
}

TfrmImpExp::~TfrmImpExp() = default;

void TfrmImpExp::connectControls()
{
    TImpExpController *c = ctrl_.get();
    // Each click calls the given controller member through ctrl_ at click time; the connection
    // belongs to this form and ends with it.
    const auto on = [this](QAbstractButton *button, void (TImpExpController::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, [this, handler] { (ctrl_.get()->*handler)(); });
    };
    on(ui_->sbtnSelFolder, &TImpExpController::sbtnSelFolderClick);
    on(ui_->sbtnSelAll, &TImpExpController::sbtnSelAllClick);
    on(ui_->edtSaveDirButton, &TImpExpController::edtSaveDirButtonClick);
    on(ui_->sbtnExp, &TImpExpController::sbtnExpClick);
    on(ui_->openImpButton, &TImpExpController::openImpButtonClick);
    on(ui_->sbtnSelIDir, &TImpExpController::sbtnSelIDirClick);
    on(ui_->sbtnImp, &TImpExpController::sbtnImpClick);
    on(ui_->sbtnErrOrun, &TImpExpController::sbtnErrOrunClick);
    on(ui_->sbtnClose, &TImpExpController::sbtnCloseClick);
    // A choice from the drop-down, also of the entry already shown.
    connect(ui_->cmbSavePath, &QComboBox::activated, this, [c](int index) { c->cmbSavePathCloseUp(index); });
    // Check changes pass through partsItemChanged, which drops the form's own writes.
    connect(ui_->PartsListView, &QTreeWidget::itemChanged, this, &TfrmImpExp::partsItemChanged);
}

void TfrmImpExp::showEvent(QShowEvent *event)
{
    TBrixoCustomForm::showEvent(event);
    // Runs on every show of the form, after the base class has handled it.
    ctrl_->FormShow();
}

void TfrmImpExp::partsItemChanged(QTreeWidgetItem *item, int column)
{
    // Dropped: changes while filling_ is set, changes outside column 0, and changes on detail
    // rows, whose text and colour writes raise itemChanged as well.
    if (filling_ || column != 0 || item->parent())
        return;
    // The top-level index is the row's position in the list last given to ShowRows.
    ctrl_->RowChecked(ui_->PartsListView->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
}

void TfrmImpExp::SetFolderItems(const QStringList &folders, int current)
{
    // Signals from the combo are held while it is refilled, so the refill reaches no listener as a
    // change.
    const QSignalBlocker block(ui_->cmbSavePath);
    ui_->cmbSavePath->clear();
    ui_->cmbSavePath->addItems(folders);
    ui_->cmbSavePath->setCurrentIndex(current);
}

void TfrmImpExp::ShowRows(const QList<impexp::TImpExpRow> &rows)
{
    // Held for the whole rebuild, since adding items and setting their check state emits
    // itemChanged.
    filling_ = true;
    QTreeWidget *list = ui_->PartsListView;
    list->clear();
    for (const impexp::TImpExpRow &row : rows) {
        // Column 0 takes the caption and the cells fill the columns after it in order, so a
        // caption plus seven cells reaches the eighth column.
        auto *item = new QTreeWidgetItem(list, QStringList{row.Caption} + row.Cells);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, row.Checked ? Qt::Checked : Qt::Unchecked);
        item->setTextAlignment(impexpform::kShortCodeColumn, Qt::AlignCenter);
        item->setToolTip(0, row.Path);
        // The detail line under the row, across every column.
        auto *detail = new QTreeWidgetItem(
            item, QStringList{QString(row.Detail).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))});
        // The detail line can't be checked or selected; it is blue for a standard row and red
        // otherwise.
        detail->setFlags(Qt::ItemIsEnabled);
        detail->setForeground(0, row.Standard() ? QColor(Qt::blue) : QColor(Qt::red));
        detail->setFirstColumnSpanned(true);
    }
    // Every part row is opened so its detail line shows.
    list->expandAll();
    filling_ = false;
}

void TfrmImpExp::SetRowChecked(int row, bool checked)
{
    QTreeWidgetItem *item = ui_->PartsListView->topLevelItem(row);
    // A row number outside the list is ignored.
    if (!item)
        return;
    filling_ = true;
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
}

void TfrmImpExp::SetPartsCount(int count)
{
    ui_->lbPartsCnt->setText(QStringLiteral("%1点").arg(count));
}

void TfrmImpExp::SetSelCount(int count)
{
    ui_->lbSelCount->setText(QString::number(count));
}

void TfrmImpExp::SetImportFile(const QString &path)
{
    ui_->openImp->setText(path);
}

void TfrmImpExp::SetImportFolder(const QString &folder)
{
    ui_->edtImpSavet->setText(folder);
}

void TfrmImpExp::SetImportCount(int count)
{
    ui_->lbOK->setText(QStringLiteral("処理件数：%1").arg(count));
}

QString TfrmImpExp::ExportFolder() const
{
    return ui_->edtSaveDir->text();
}

void TfrmImpExp::SetExportFolder(const QString &folder)
{
    ui_->edtSaveDir->setText(folder);
}

QString TfrmImpExp::ExportFileName() const
{
    return ui_->estFileName->text();
}

void TfrmImpExp::SetExportFileName(const QString &name)
{
    ui_->estFileName->setText(name);
}

void TfrmImpExp::SetBusy(bool busy)
{
    if (busy)
        busy_ = std::make_unique<TBrixoBusyScope>(*this);
    else
        busy_.reset();
}

void TfrmImpExp::SetTabCaption(const QString &caption)
{
    setWindowTitle(caption);
    // The window title and the tab caption are both set to the same text.
    TBrixoCustomForm::SetTabCaption(caption);
}

void AddImpExpScreen(TBrixoJobScreens &screens, std::function<TImpExpContext()> context)
{
    // The open request is ignored; context is called once for each new screen, and when unset the
    // screen gets a default-built context.
    screens.Add(TBrixoScreen::ImpExp, [context](const TBrixoOpenRequest &, QWidget *owner) {
        return new TfrmImpExp(owner, context ? context() : TImpExpContext{});
    });
}
