/*
 * Builds the redesign screen on the saved-parts base: the designed redesign sheet goes into a
 * scroll area on sheet 1, its edits get length and character rules, and the list gets a menu with
 * three part commands and two screen switches. A TReDesignController made after all that takes the
 * form as its view; connectSheet then routes every button, menu item, edit change and the sheet's
 * link to it, and FormCreate runs last. The controller writes back through ShowDisplay, ShowFields
 * and the command enable and visible methods, while FieldEdits fixes the one order of the ten
 * drawing-information edits that ShowFields, the editable state and the Enter handling share.
 */
#include "main/saved/UnitReDesignKapa1.h"
#include "ui_UnitReDesignKapa1.h"

#include "main/core/BrixowMain.h"
#include "shared/widgets/AnsiWidthEdits.h"
#include "shared/widgets/EditValidators.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>

namespace unitredesign {

// Guide text, handed to SetGuideText as UTF-8.
const char *const kGuide = "【操作フロー】\n\n"
                           "① 左のフォルダーを選びます。\n\n"
                           "② 一覧から部品を選びます。\n\n"
                           "③「設計変更」で部品を設計画面に開きます。\n\n"
                           "④「追加工カパワン」で追加工を設計します。\n\n"
                           "⑤ 図面情報を入力し「図面情報更新！」で部品に保存します。";

} // namespace unitredesign

TfrmReDesignKapa1::TfrmReDesignKapa1(QWidget *Owner, const TBrixoJobFactory *jobs, TFileMenteContext context)
    : TfrmFileMenteComm<TBrixoRedesignScreen>(Owner, jobs), sheet_(std::make_unique<Ui::TfrmReDesignKapa1>())
{
    setWindowTitle(QStringLiteral("設計変更・追加工カパワン"));
    // The sheet scrolls rather than widening the screen past the folder tree.
    auto *scroll = new QScrollArea(Sheet(1));
    scroll->setObjectName(QStringLiteral("scrRedesign"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // setupUi fills this widget before it becomes the scroll area's widget.
    sheetWidget_ = new QWidget(scroll);
    sheet_->setupUi(sheetWidget_);
    scroll->setWidget(sheetWidget_);
    scroll->setMinimumHeight(160);
    // Sheet(1) must already carry a layout for this call to have one to add to.
    Sheet(1)->layout()->addWidget(scroll);
    ShowSheet(1);
    SetGuideText(QString::fromUtf8(unitredesign::kGuide));
    // Rules and menu are set before the controller exists, so its FormCreate meets them in place.
    setFieldRules();
    buildListMenu();

    // The caller's context passes through ProgramContext; the form is passed for both view
    // references.
    ctrl_ = std::make_unique<TReDesignController>(ProgramContext(std::move(context)), *this, *this, WorkLink());
    AttachController(*ctrl_);
    connectSheet();
    ctrl_->FormCreate();
}

TfrmReDesignKapa1::~TfrmReDesignKapa1()
{
    // The controller goes while the controls it speaks to still exist.
    DetachController();
    ctrl_.reset();
}

// A new list on each call; ShowFields pairs texts with it by index, SetFieldsEditable walks it,
// and eventFilter tests membership in it, so an edit added here gets all three.
QList<QLineEdit *> TfrmReDesignKapa1::FieldEdits() const
{
    return {sheet_->edtUserSinaname, sheet_->edtUserSinacd, sheet_->edtBuban,  sheet_->edtSuryo,
            sheet_->edtKenzu,        sheet_->edtSekkei,     sheet_->edtSeizu,  sheet_->edtShamei,
            sheet_->memZuBikou,      sheet_->edtWeight};
}

void TfrmReDesignKapa1::setFieldRules()
{
    using L = TReDesignLimits;
    // Quantity and weight share one length limit and one count range.
    sheet_->edtSuryo->setMaxLength(L::Quantity);
    sheet_->edtWeight->setMaxLength(L::Quantity);
    // Quantity and weight are 16-bit counts in the part record.
    sheet_->edtSuryo->setValidator(new TCountValidator(L::Quantity, L::MaxCount, sheet_->edtSuryo));
    sheet_->edtWeight->setValidator(new TCountValidator(L::Quantity, L::MaxCount, sheet_->edtWeight));
    // The comment edit accepts a single line.
    sheet_->memZuBikou->setValidator(new TOneLineValidator(sheet_->memZuBikou));
    // The texts fill fields of CP932 bytes.
    LimitToAnsiWidth(sheet_->edtUserSinaname, L::UserPartName);
    LimitToAnsiWidth(sheet_->edtUserSinacd, L::UserPartCode);
    LimitToAnsiWidth(sheet_->edtBuban, L::PartNo);
    LimitToAnsiWidth(sheet_->edtKenzu, L::Checker);
    LimitToAnsiWidth(sheet_->edtSekkei, L::Designer);
    LimitToAnsiWidth(sheet_->edtSeizu, L::Drafter);
    LimitToAnsiWidth(sheet_->edtShamei, L::Company);
    LimitToAnsiWidth(sheet_->memZuBikou, L::Comment);
}

void TfrmReDesignKapa1::buildListMenu()
{
    popReDesignList = new QMenu(this);
    popReDesignList->setObjectName(QStringLiteral("popReDesignList"));
    mnuReDesign_ = popReDesignList->addAction(QStringLiteral("設計変更"));
    mnuKapa1_ = popReDesignList->addAction(QStringLiteral("カパワン"));
    mnuPreview_ = popReDesignList->addAction(QStringLiteral("図面表示"));
    popReDesignList->addSeparator();
    // The switches lead to the data output screen and the estimate screen, not to this one.
    mnuSwitch_[0] = popReDesignList->addAction(QStringLiteral("データ出力系画面へ"));
    mnuSwitch_[1] = popReDesignList->addAction(QStringLiteral("見積・発注系画面へ"));
    SetListMenu(popReDesignList);
}

void TfrmReDesignKapa1::connectSheet()
{
    TReDesignController *c = ctrl_.get();
    const std::pair<QAbstractButton *, void (TReDesignController::*)()> clicks[] = {
        {sheet_->sbtnReDesign, &TReDesignController::sbtnReDesignClick},
        {sheet_->sbtnKapa1, &TReDesignController::sbtnKapa1Click},
        {sheet_->sbtnPreview, &TReDesignController::sbtnPreviewClick},
        {sheet_->sbtnZuKousin, &TReDesignController::sbtnZuKousinClick},
        {sheet_->sbtnGetName, &TReDesignController::sbtnGetNameClick},
    };
    for (const auto &[button, handler] : clicks)
        connect(button, &QAbstractButton::clicked, c, [c, handler = handler] { (c->*handler)(); });
    // triggered's checked argument is dropped, since the slots take none.
    connect(mnuReDesign_, &QAction::triggered, c, &TReDesignController::sbtnReDesignClick);
    connect(mnuKapa1_, &QAction::triggered, c, &TReDesignController::sbtnKapa1Click);
    connect(mnuPreview_, &QAction::triggered, c, &TReDesignController::sbtnPreviewClick);
    connect(mnuSwitch_[0], &QAction::triggered, c, [c] { c->SwitchScreen(TBrixoScreen::NaviCalcExp); });
    connect(mnuSwitch_[1], &QAction::triggered, c, [c] { c->SwitchScreen(TBrixoScreen::EsteOrder); });
    // Visibility is set once here and not changed again by this form.
    mnuSwitch_[0]->setVisible(c->Offered(TFileMenteCommand::SwitchNaviCalc));
    mnuSwitch_[1]->setVisible(c->Offered(TFileMenteCommand::SwitchEsteOrder));
    for (QLineEdit *edit : FieldEdits()) {
        // textEdited reports only the user's typing, so the setText calls in ShowFields do not
        // reach FieldEdited.
        connect(edit, &QLineEdit::textEdited, c, &TReDesignController::FieldEdited);
        edit->installEventFilter(this);
    }
    // Clicking the label's link calls the controller.
    connect(sheet_->lbChageDisp, &QLabel::linkActivated, c, &TReDesignController::lbChageDispClick);
}

bool TfrmReDesignKapa1::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in an edit moves on as Tab does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // A watched object that is not a QLineEdit casts to null and so is not in the list.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FieldEdits().contains(qobject_cast<QLineEdit *>(watched))) {
            // Focus moves to the next widget in the form's tab chain, and returning true keeps the
            // key from the edit.
            focusNextChild();
            return true;
        }
    }
    // Every other event goes to the base class filter.
    return TfrmFileMenteComm<TBrixoRedesignScreen>::eventFilter(watched, event);
}

void TfrmReDesignKapa1::ShowRedesignSheet()
{
    ShowSheet(1);
}

void TfrmReDesignKapa1::LocateFile(const QString &path)
{
    ctrl_->LocateFile(path);
}

void TfrmReDesignKapa1::lvPartsListDblClick()
{
    // A double click in the parts list is handed to the controller.
    ctrl_->lvPartsListDblClick();
}

void TfrmReDesignKapa1::ShowDisplay(const TReDesignDisplay &d)
{
    sheet_->edtSinacd->setText(d.OrderCode);
    sheet_->lbSinaKeta->setText(d.OrderCodeLength);
    sheet_->edtNavitancd->setText(d.ShortCode);
    sheet_->lbNaviTanKeta->setText(d.ShortCodeLength);
    sheet_->edtNavicd->setText(d.NaviCode);
    sheet_->edtSinaname->setText(d.PartName);
    sheet_->lbSaveday->setText(d.Created);
    sheet_->lbKousinday->setText(d.Updated);
    sheet_->lbKapa1->setText(d.Kapa1);
    sheet_->lbFileName->setText(d.FileName);
    sheet_->edtMate->setText(d.Material);
    sheet_->edtFace->setText(d.SurfaceValue);
    sheet_->edtNetu->setText(d.HeatValue);
    sheet_->lbFace->setText(d.SurfaceLabel);
    sheet_->lbNetu->setText(d.HeatLabel);
    // Only these four are scrolled back to their start, so the beginning of a long code or name
    // shows.
    for (QLineEdit *edit : {sheet_->edtSinacd, sheet_->edtNavitancd, sheet_->edtNavicd, sheet_->edtSinaname})
        edit->setCursorPosition(0);
}

TReDesignFields TfrmReDesignKapa1::Fields() const
{
    return {sheet_->edtUserSinaname->text(), sheet_->edtUserSinacd->text(), sheet_->edtBuban->text(),
            sheet_->edtSuryo->text(),        sheet_->edtKenzu->text(),      sheet_->edtSekkei->text(),
            sheet_->edtSeizu->text(),        sheet_->edtShamei->text(),     sheet_->memZuBikou->text(),
            sheet_->edtWeight->text()};
}

void TfrmReDesignKapa1::ShowFields(const TReDesignFields &f)
{
    const QString texts[] = {f.UserPartName, f.UserPartCode, f.PartNo,  f.Quantity, f.Checker,
                             f.Designer,     f.Drafter,      f.Company, f.Comment,  f.Weight};
    // Pairs by index over the ten edits; texts has exactly ten entries, so the two must keep the
    // same length.
    const QList<QLineEdit *> edits = FieldEdits();
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(texts[i]);
}

void TfrmReDesignKapa1::SetFieldsEditable(bool editable, const QString &label, bool labelRed)
{
    for (QLineEdit *edit : FieldEdits()) {
        edit->setReadOnly(!editable);
        QPalette palette = edit->palette();
        // A read-only edit takes the form's button colour as its background; an editable one is
        // white.
        palette.setColor(QPalette::Base, editable ? QColor(Qt::white) : this->palette().color(QPalette::Button));
        edit->setPalette(palette);
    }
    sheet_->lbDrawInfo->setText(label);
    QPalette palette = sheet_->lbDrawInfo->palette();
    // The label is red when asked, otherwise the form's normal text colour.
    palette.setColor(QPalette::WindowText, labelRed ? QColor(Qt::red) : this->palette().color(QPalette::WindowText));
    sheet_->lbDrawInfo->setPalette(palette);
}

QList<QWidget *> TfrmReDesignKapa1::commandWidgets(TReDesignCommand command) const
{
    // Each command maps to its one button; a value not listed yields an empty list.
    switch (command) {
    case TReDesignCommand::ReDesign:
        return {sheet_->sbtnReDesign};
    case TReDesignCommand::Kapa1:
        return {sheet_->sbtnKapa1};
    case TReDesignCommand::Preview:
        return {sheet_->sbtnPreview};
    case TReDesignCommand::ZuKousin:
        return {sheet_->sbtnZuKousin};
    case TReDesignCommand::GetName:
        return {sheet_->sbtnGetName};
    }
    return {};
}

void TfrmReDesignKapa1::SetCommandEnabled(TReDesignCommand command, bool enabled)
{
    // ZuKousin and GetName have no menu item, so only their buttons change.
    for (QWidget *w : commandWidgets(command))
        w->setEnabled(enabled);
    // Each menu item follows its button.
    if (command == TReDesignCommand::ReDesign)
        mnuReDesign_->setEnabled(enabled);
    else if (command == TReDesignCommand::Kapa1)
        mnuKapa1_->setEnabled(enabled);
    else if (command == TReDesignCommand::Preview)
        mnuPreview_->setEnabled(enabled);
}

bool TfrmReDesignKapa1::CommandEnabled(TReDesignCommand command) const
{
    const QList<QWidget *> widgets = commandWidgets(command);
    // Reports the first widget's state; a command with no widget counts as disabled.
    return !widgets.isEmpty() && widgets.first()->isEnabled();
}

void TfrmReDesignKapa1::SetReDesignCommandVisible(TReDesignCommand command, bool visible)
{
    for (QWidget *w : commandWidgets(command))
        w->setVisible(visible);
    // Of the menu items, only the Kapa1 one follows its button's visibility.
    if (command == TReDesignCommand::Kapa1)
        mnuKapa1_->setVisible(visible);
}

void TfrmReDesignKapa1::OpenMemberRegistration()
{
    // Every top-level TfrmBrixowMain runs its member registration: none open means nothing
    // happens, two mean each runs it.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *top = qobject_cast<TfrmBrixowMain *>(w))
            top->sbtnKaiinTourokuClick();
}

void AddReDesignScreen(TBrixoJobScreens &screens, std::function<TFileMenteContext()> context)
{
    // screens is captured by reference and handed to each screen as its job factory, so it must
    // outlive every call of this factory; the open request is ignored.
    screens.Add(TBrixoScreen::ReDesignKapa1, [&screens, context](const TBrixoOpenRequest &, QWidget *owner) {
        return new TfrmReDesignKapa1(owner, &screens, context ? context() : TFileMenteContext{});
    });
}
