/*
 * Builds the design screen's widgets and joins them to TOrunController, which holds the screen's
 * state and logic, and to TOrunOperations, which runs its buttons and menus. The form is the view
 * for both. The constructor's order matters: the form, browsers, menus and work-window link come
 * first. The controller is made next, then the operations, and then the buttons' visibility is
 * settled. Signals are connected before FormCreate runs, and FormShow runs on the first show.
 * Mouse and key events on chosen widgets reach the operations through eventFilter. AddOrunScreen
 * registers the factory that builds the screen from an open request.
 */
#include "main/design/UnitOrun.h"
#include "ui_UnitOrun.h"

#include "main/core/BrixowMain.h"
#include "main/design/DesignViewParts.h"
#include "main/design/OrunWorkLink.h"
#include "main/design/UnitLogView.h"
#include "main/design/UnitPriceCalc.h"
#include "main/shell/BrixoWork.h"
#include "main/special/KikakugaiDialog.h"
#include "shared/widgets/AnsiWidthEdits.h"
#include "shared/widgets/EditValidators.h"
#include "shared/web/DesignPage.h"
#include "shared/web/WebProfile.h"
#include "shared/web/ZorBrowserHost.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QToolTip>
#include <QUrl>
#include <QValidator>
#include <QWebEngineView>

#include <algorithm>

namespace {

// Whatever is typed or pasted into the drawing number is upper case.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        // The input is upper-cased in place and always accepted. The cursor position is clamped,
        // because case mapping can change the text's length.
        input = input.toUpper();
        pos = std::min(pos, int(input.size()));
        return Acceptable;
    }
};

// The labels of the clear menu's single fields, as the controller takes them.
const char *const kClearItems[] = {"名称", "図番", "部番", "数量", "社名", "検図", "設計", "製図", "備考"};

} // namespace

TfrmOrun::TfrmOrun(QWidget *Owner, const QString &Code, const QString &InputParts, const QString &StackPanel,
                   const QString &Position, TOrunScreenContext context, const TBrixoJobFactory *jobs)
    : TBrixoOrunScreen(Owner), ui_(std::make_unique<Ui::TfrmOrun>()), prompt_(this), fileDialogs_(this), jobs_(jobs)
{
    // Everything below uses the ui_ widgets, so setupUi comes first.
    ui_->setupUi(this);
    // The browser sheet alone until the maintenance tabs are asked for.
    ui_->PageControl->tabBar()->setVisible(false);
    setTitleFieldRules();
    buildBrowsers();
    buildMenus();
    // ShowLogViewer later reads its lines back from memLog.
    serverLog_ = std::make_unique<TZorLogMemo>(ui_->memLog);
    // When Owner is not a TfrmBrixoWork, qobject_cast gives null, and the link gets null.
    work_ = std::make_unique<TOrunWorkWindowLink>(*this, qobject_cast<TfrmBrixoWork *>(Owner), jobs);

    // The defaults are the form's own members. The destructor resets ctrl_ before those members
    // are destroyed.
    if (!context.Screen.Prompt)
        context.Screen.Prompt = &prompt_;
    // Saving, reading and the DXF copy ask the user where.
    if (!context.Screen.FileDialogs)
        context.Screen.FileDialogs = &fileDialogs_;
    // The controller takes *work_, so the link must already exist.
    ctrl_ = std::make_unique<TOrunController>(std::move(context.Screen), *this, *work_, Code, InputParts,
                                              StackPanel, Position);
    // The operations hold a reference to the controller, so they are made after it and, in the
    // destructor, reset before it.
    ops_ = std::make_unique<TOrunOperations>(*ctrl_, *this, std::move(context.Operations));
    // The buttons of screens and programs this build lacks stay hidden (Log
    // is the last button).
    for (int b = 0; b <= int(TOrunButton::Log); ++b)
        SetButtonVisible(TOrunButton(b), buttonWidgets(TOrunButton(b)).first()->isVisibleTo(this));
    // The page hands navigations to this session. The destructor clears it first.
    OrunPage->SetSession(&ctrl_->Session());
    connectControls();
    connectOperations();
    // FormCreate runs after every connection, so signals it sets off reach their handlers.
    ctrl_->FormCreate();
}

TfrmOrun::~TfrmOrun()
{
    // The page must not hand the session a navigation while it goes.
    OrunPage->SetSession(nullptr);
    ops_.reset();
    ctrl_.reset();
}

QList<QLineEdit *> TfrmOrun::TitleEdits() const
{
    // The order is shared with limits[] in setTitleFieldRules, texts[] in ShowTitleFields and the
    // fields of TitleFields. Reordering one means reordering all of them.
    return {ui_->edtUSinanm, ui_->edtUSinacd, ui_->edtBuban,  ui_->edtSuryo,  ui_->edtCompany,
            ui_->edtKenzu,   ui_->edtSekkei,  ui_->edtSeizu, ui_->memBikou};
}

void TfrmOrun::setTitleFieldRules()
{
    using L = TOrunTitleLimits;
    const int limits[] = {L::UserPartName, L::UserPartCode, L::PartNo,   L::Quantity, L::Company,
                          L::Checker,      L::Designer,     L::Drafter, L::Comment};
    ui_->edtUSinacd->setValidator(new UpperCaseValidator(ui_->edtUSinacd));
    // The quantity is a 16-bit count in the part record; the comment is one line.
    ui_->edtSuryo->setValidator(
        new TCountValidator(TOrunTitleLimits::Quantity, TOrunTitleLimits::MaxQuantity, ui_->edtSuryo));
    ui_->memBikou->setValidator(new TOneLineValidator(ui_->memBikou));
    // The texts fill fields of CP932 bytes.
    const QList<QLineEdit *> edits = TitleEdits();
    for (int i = 0; i < edits.size(); ++i) {
        // The quantity field gets no byte limit, because its count validator already bounds it.
        if (edits[i] != ui_->edtSuryo)
            LimitToAnsiWidth(edits[i], limits[i]);
        // The filter is for eventFilter's Enter handling.
        edits[i]->installEventFilter(this);
    }
}

void TfrmOrun::buildBrowsers()
{
    const TDesignBrowserParts browser =
        AddDesignBrowser(ui_->shtBrowser, ui_->layBrowser, QStringLiteral("OrunBrowser"));
    OrunBrowser = browser.Browser;
    OrunPage = browser.Page;
    inputWatch_ = browser.InputWatch;

    CalcBrowserView = new QWebEngineView(this);
    CalcBrowserView->setObjectName(QStringLiteral("CalcBrowser"));
    CalcPage = new TBrixoWebPage(CalcBrowserView);
    CalcBrowserView->setPage(CalcPage);
    // The view sits just left of the form's client area with no focus, so it is a child of the
    // form that is never seen or tabbed into.
    CalcBrowserView->setGeometry(-24, 101, 24, 14);
    CalcBrowserView->setFocusPolicy(Qt::NoFocus);
    // CalcBrowser() and NavigateCalcBrowser go through this host.
    calcHost_ = std::make_unique<TZorBrowserHost>(CalcPage);
}

void TfrmOrun::buildMenus()
{
    pmClear = new QMenu(ui_->btnClear);
    pmClear->setObjectName(QStringLiteral("pmClear"));
    // The handler passes this data to TOrunController::pmClear: an empty string for 全て, or the
    // field's label otherwise.
    pmClear->addAction(QStringLiteral("全て"))->setData(QString());
    pmClear->addSeparator();
    for (const char *caption : kClearItems)
        pmClear->addAction(QString::fromUtf8(caption))->setData(QString::fromUtf8(caption));
    ui_->btnClear->setMenu(pmClear);

    MRUList1 = new QMenu(ui_->sbtnReadParts);
    MRUList1->setObjectName(QStringLiteral("MRUList1"));
    ui_->sbtnReadParts->setMenu(MRUList1);

    popCalcPrice = new QMenu(ui_->sbtnCalcPrice);
    popCalcPrice->setObjectName(QStringLiteral("popCalcPrice"));
    // These three are listed in the order of items[] in connectOperations. The two lists must stay
    // the same length and order.
    for (const char *caption : {"価格計算（本体＋OPT＋FREE = 合計）", "全材質で価格計算（本体＋OPT＋FREE = 合計）", "材質別１個単価"})
        popCalcPrice->addAction(QString::fromUtf8(caption));
    ui_->sbtnCalcPrice->setMenu(popCalcPrice);
}

void TfrmOrun::connectControls()
{
    TOrunController *c = ctrl_.get();
    // With the controller as the context object, each connection ends when ctrl_ is destroyed.
    connect(ui_->btnSaveNew, &QPushButton::clicked, c, &TOrunController::btnSaveNewClick);
    connect(ui_->sbtnClose, &QToolButton::clicked, c, &TOrunController::sbtnCloseClick);
    connect(ui_->LMDButton1, &QPushButton::clicked, c, &TOrunController::sbtnCloseClick);
    connect(pmClear, &QMenu::triggered, c, [c](QAction *action) {
        c->pmClear(action->data().toString());
        // A clear from the menu counts as a user change, just like typing.
        c->UserChanged();
    });
    connect(OrunPage, &QWebEnginePage::titleChanged, c, &TOrunController::OrunBrowserTitleChange);
    connect(inputWatch_, &TPageInputWatch::pressed, c, &TOrunController::PageInput);
    connect(inputWatch_, &TPageInputWatch::typed, c, &TOrunController::PageTyped);
    // Only the user's edits: the screen fills these fields itself when it reads a part.
    for (QLineEdit *edit : TitleEdits())
        connect(edit, &QLineEdit::textEdited, c, &TOrunController::UserChanged);

    // The bridge log, which starts afresh above its line limit.
    TFlashLog &log = c->Session().Log();
    // Memo1 mirrors the session log line by line and is emptied when the log is cleared.
    connect(&log, &TFlashLog::lineAdded, ui_->Memo1, &QPlainTextEdit::appendPlainText);
    connect(&log, &TFlashLog::cleared, ui_->Memo1, &QPlainTextEdit::clear);
}

void TfrmOrun::connectOperations()
{
    TOrunOperations *o = ops_.get();
    const std::pair<QAbstractButton *, void (TOrunOperations::*)()> clicks[] = {
        {ui_->btnCalcPrice, &TOrunOperations::btnCalcPriceClick},
        {ui_->btnPrint, &TOrunOperations::btnPrintClick},
        {ui_->btnDXF, &TOrunOperations::btnDXFClick},
        {ui_->btnKapa1, &TOrunOperations::btnKapa1Click},
        {ui_->btnKikakugai, &TOrunOperations::btnKikakugaiClick},
        {ui_->btnOpenOrder, &TOrunOperations::btnOpenOrderClick},
        {ui_->sbtnReadParts, &TOrunOperations::sbtnReadPartsClick},
        {ui_->sbtnErrOrun, &TOrunOperations::sbtnErrOrunClick},
        {ui_->sbtnSettei, &TOrunOperations::sbtnSetteiClick},
        {ui_->btnDebugInput, &TOrunOperations::btnDebugInputClick},
        {ui_->sbtnWeightCalc, &TOrunOperations::sbtnWeightCalcClick},
        {ui_->sbtnLog, &TOrunOperations::sbtnLogClick},
        {ui_->btnClearMemo, &TOrunOperations::btnClearMemoClick},
    };
    for (const auto &[button, handler] : clicks)
        connect(button, &QAbstractButton::clicked, ctrl_.get(), [o, handler = handler] { (o->*handler)(); });

    connect(MRUList1, &QMenu::aboutToShow, this, &TfrmOrun::fillRecentFiles);
    const QList<QAction *> prices = popCalcPrice->actions();
    const TOrunOperations::PriceCalcItem items[] = {TOrunOperations::PriceCalcItem::CodeAlone,
                                                    TOrunOperations::PriceCalcItem::AllMaterials,
                                                    TOrunOperations::PriceCalcItem::PerMaterial};
    for (int i = 0; i < prices.size(); ++i)
        connect(prices[i], &QAction::triggered, ctrl_.get(), [o, item = items[i]] { o->popCalcPrice(item); });
    // The page tabs change only while the maintenance tools show.
    connect(ui_->PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        // Any move off page 0 is undone unless the operations report that they are changing the
        // page themselves.
        if (index != 0 && !ops_->PageControlChanging())
            ui_->PageControl->setCurrentIndex(0);
    });
    for (QWidget *w : {static_cast<QWidget *>(ui_->lbChageDisp), static_cast<QWidget *>(ui_->Label5),
                       static_cast<QWidget *>(ui_->plInput)})
        w->installEventFilter(this);
}

void TfrmOrun::fillRecentFiles()
{
    // The menu is rebuilt each time it opens, so it lists the current recent files. clear()
    // deletes the old actions together with their connections.
    MRUList1->clear();
    for (const QString &path : ctrl_->RecentFiles()) {
        QAction *action = MRUList1->addAction(path);
        connect(action, &QAction::triggered, ctrl_.get(), [o = ops_.get(), path] { o->ReadRecentFile(path); });
    }
}

bool TfrmOrun::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == ui_->lbChageDisp && mouse->button() == Qt::LeftButton &&
            ui_->lbChageDisp->rect().contains(mouse->position().toPoint())) {
            ops_->lbChageDispClick();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == ui_->Label5) {
            ops_->Label5DblClick();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == ui_->plInput) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The press is passed on but not consumed, so plInput still gets it.
            ops_->plInputMouseDown(mouse->button() == Qt::LeftButton, mouse->modifiers());
        }
        break;
    case QEvent::KeyPress: {
        // Enter in a title edit moves on as Tab does.
        const int key = static_cast<QKeyEvent *>(event)->key();
        // qobject_cast yields null for widgets that are not line edits, and TitleEdits() holds no
        // null, so only the title edits match.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && TitleEdits().contains(qobject_cast<QLineEdit *>(watched))) {
            focusNextChild();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return TBrixoOrunScreen::eventFilter(watched, event);
}

void TfrmOrun::showEvent(QShowEvent *event)
{
    TBrixoOrunScreen::showEvent(event);
    // FormShow runs only on the first show. Later shows after a hide skip it.
    if (!shown_) {
        shown_ = true;
        ctrl_->FormShow();
    }
}

void TfrmOrun::OpenDesignPage()
{
    OrunBrowser->load(QUrl::fromLocalFile(ctrl_->DesignPageFile()));
}

void TfrmOrun::ShowPartFile(const QString &path)
{
    SetFilePath(path);
    // Each file shown this way also becomes a recent file, so MRUList1 offers it next time.
    ctrl_->AddRecentFile(path);
}

void TfrmOrun::SetSkipFirstCheck(bool skip)
{
    ctrl_->SkipFirstCheck = skip;
}

void TfrmOrun::SetIsOrderCode(bool orderCode)
{
    ctrl_->isOrderCode = orderCode;
}

void TfrmOrun::FormClose()
{
    ctrl_->FormCloseQuery();
}

IPageHost &TfrmOrun::PageHost()
{
    return *OrunPage;
}

IBrowserHost *TfrmOrun::CalcBrowser()
{
    return calcHost_.get();
}

QObject *TfrmOrun::CalcBrowserObject()
{
    return CalcBrowserView;
}

void TfrmOrun::NavigateCalcBrowser(const QString &url)
{
    calcHost_->navigate(QUrl(url));
}

void TfrmOrun::BlankDesignPage()
{
    OrunBrowser->load(QUrl(QStringLiteral("about:blank")));
}

QList<QWidget *> TfrmOrun::buttonWidgets(TOrunButton button) const
{
    switch (button) {
    case TOrunButton::SaveNew:
        return {ui_->btnSaveNew};
    case TOrunButton::CalcPrice:
        return {ui_->btnCalcPrice};
    case TOrunButton::Print:
        return {ui_->btnPrint};
    case TOrunButton::DXF:
        return {ui_->btnDXF};
    case TOrunButton::Kapa1:
        return {ui_->btnKapa1, ui_->imgYa2};
    case TOrunButton::Kikakugai:
        return {ui_->btnKikakugai};
    case TOrunButton::OpenOrder:
        return {ui_->btnOpenOrder};
    case TOrunButton::ReadParts:
        return {ui_->sbtnReadParts};
    case TOrunButton::Settei:
        return {ui_->sbtnSettei};
    case TOrunButton::ErrOrun:
        return {ui_->sbtnErrOrun};
    case TOrunButton::Close:
        return {ui_->sbtnClose, ui_->LMDButton1};
    case TOrunButton::Clear:
        return {ui_->btnClear};
    case TOrunButton::DebugInput:
        return {ui_->btnDebugInput};
    case TOrunButton::WeightCalc:
        return {ui_->sbtnWeightCalc};
    case TOrunButton::DebugPrice:
        return {ui_->sbtnCalcPrice};
    case TOrunButton::Log:
        return {ui_->sbtnLog};
    }
    return {};
}

void TfrmOrun::SetButtonEnabled(TOrunButton button, bool enabled)
{
    for (QWidget *w : buttonWidgets(button))
        w->setEnabled(enabled);
}

bool TfrmOrun::ButtonEnabled(TOrunButton button) const
{
    const QList<QWidget *> widgets = buttonWidgets(button);
    // A button with no widgets counts as disabled. Otherwise the first widget of the group
    // decides.
    return !widgets.isEmpty() && widgets.first()->isEnabled();
}

void TfrmOrun::SetButtonVisible(TOrunButton button, bool visible)
{
    // A button whose screen or program is missing stays hidden.
    if (ops_)
        visible = visible && ops_->Offered(button);
    for (QWidget *w : buttonWidgets(button))
        w->setVisible(visible);
    // The special estimate's blinking panel goes with its button: nothing
    // blinks in an empty box.
    if (button == TOrunButton::Kikakugai)
        ui_->plToku->setVisible(visible);
}

void TfrmOrun::SetPanelColor(TOrunPanel panel, const QColor &color)
{
    // Any panel other than Save colours plToku.
    QWidget *w = panel == TOrunPanel::Save ? ui_->plSave : ui_->plToku;
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, color);
    w->setPalette(palette);
}

TOrunTitleFields TfrmOrun::TitleFields() const
{
    return {ui_->edtUSinanm->text(), ui_->edtUSinacd->text(), ui_->edtBuban->text(),
            ui_->edtSuryo->text(),   ui_->edtCompany->text(), ui_->edtKenzu->text(),
            ui_->edtSekkei->text(),  ui_->edtSeizu->text(),   ui_->memBikou->text()};
}

void TfrmOrun::ShowTitleFields(const TOrunTitleFields &f)
{
    const QString texts[] = {f.UserPartName, f.UserPartCode, f.PartNo,  f.Quantity, f.Company,
                             f.Checker,      f.Designer,     f.Drafter, f.Comment};
    const QList<QLineEdit *> edits = TitleEdits();
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(texts[i]);
}

void TfrmOrun::SetTitleFieldsEditable(bool editable)
{
    for (QLineEdit *edit : TitleEdits()) {
        edit->setReadOnly(!editable);
        QPalette palette = edit->palette();
        // Read-only edits take the form's button colour, and editable ones are white.
        palette.setColor(QPalette::Base, editable ? QColor(Qt::white) : this->palette().color(QPalette::Button));
        edit->setPalette(palette);
    }
}

QString TfrmOrun::FilePath() const
{
    return ui_->lbFilePath->FullText();
}

void TfrmOrun::SetFilePath(const QString &path)
{
    ui_->lbFilePath->SetFullText(path);
}

void TfrmOrun::SetShortCodeVisible(bool visible)
{
    ui_->plNavitan->setVisible(visible);
}

void TfrmOrun::SetShortCode(const QString &code)
{
    ui_->edtNaviTanCode->setText(code);
}

QString TfrmOrun::PartNameLabel() const
{
    return ui_->lbSinaName->text();
}

void TfrmOrun::SetPartNameLabel(const QString &name)
{
    ui_->lbSinaName->setText(name);
}

void TfrmOrun::SetCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void TfrmOrun::ShowHint(TOrunHintTarget target, const QString &text)
{
    QWidget *at = target == TOrunHintTarget::SaveButton ? static_cast<QWidget *>(ui_->btnSaveNew)
                                                         : static_cast<QWidget *>(ui_->lbFilePath);
    // The tip appears at the bottom centre of the widget and stays for 10000 ms.
    QToolTip::showText(at->mapToGlobal(QPoint(at->width() / 2, at->height())), text, at, QRect(), 10000);
}

void TfrmOrun::SetFormEnabled(bool enabled)
{
    setEnabled(enabled);
}

std::optional<QString> TfrmOrun::InputBox(const QString &caption, const QString &prompt)
{
    QInputDialog box(this);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    // Cancel gives nullopt. An accepted box gives its text, even when that text is empty.
    if (ctrl_->Ui().runDialog(box) != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

void TfrmOrun::ShowMaintenanceTabs(bool shown)
{
    ShowPageTabs(ui_->PageControl, shown);
}

void TfrmOrun::ShowPriceWindow(const TPriceWindowRequest &request)
{
    TPriceCalcContext context;
    context.Sql = ctrl_->Context().Sql;
    context.Clock = &ctrl_->Clock();
    context.Ui = &ctrl_->Ui();
    // The window lives on the stack and runs modally through runDialog. The controller's fields
    // are set after construction and before the run.
    TfrmPriceCalc window(this, context, ctrl_->Ini());
    TPriceCalcController &c = window.Controller();
    c.Code = request.Code;
    c.InternalCode = request.InternalCode;
    c.Materials = request.Materials;
    c.PerMaterialMode = request.PerMaterialMode;
    ctrl_->Ui().runDialog(window);
}

void TfrmOrun::ShowLogViewer()
{
    TfrmLogView viewer(this);
    // Splitting on '\n' makes one entry per line, which SetLog joins back.
    viewer.SetLog(ui_->memLog->toPlainText().split(u'\n'));
    ctrl_->Ui().runDialog(viewer);
}

namespace {

TfrmBrixowMain *orunTopWindow()
{
    // The first TfrmBrixowMain among the top-level widgets is used. With none, the callers below
    // do nothing or answer false.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *top = qobject_cast<TfrmBrixowMain *>(w))
            return top;
    return nullptr;
}

} // namespace

void TfrmOrun::CloseTopWindow()
{
    if (TfrmBrixowMain *top = orunTopWindow())
        top->close();
}

void TfrmOrun::OpenMemberRegistration()
{
    if (TfrmBrixowMain *top = orunTopWindow())
        top->sbtnKaiinTourokuClick();
}

bool TfrmOrun::HasSettingsForm() const
{
    const TfrmBrixowMain *top = orunTopWindow();
    return top && top->HasSettingsForm();
}

bool TfrmOrun::ShowSettingsForm(int page)
{
    TfrmBrixowMain *top = orunTopWindow();
    return top && top->ShowSettingsForm(page);
}

bool TfrmOrun::CanOpenKikakugaiList() const
{
    // The list is the way to the request dialog: without the dialog the
    // special estimate leads nowhere.
    return jobs_ && jobs_->canCreate(TBrixoScreen::KikakugaiList) && KikakugaiDialog();
}

bool TfrmOrun::CanOpenEsteOrder() const
{
    return jobs_ && jobs_->canCreate(TBrixoScreen::EsteOrder);
}

void AddOrunScreen(TBrixoJobScreens &screens, std::function<TOrunScreenContext()> context)
{
    // screens is captured by reference, so the registry must outlive its factories. It is also
    // passed as the new screen's job factory. context is called once per opening, and an empty
    // function gives a default context.
    screens.Add(TBrixoScreen::Orun, [&screens, context](const TBrixoOpenRequest &request, QWidget *owner) {
        return new TfrmOrun(owner, request.Code, request.InputParts, request.StackPanel, request.Position,
                            context ? context() : TOrunScreenContext{}, &screens);
    });
}
