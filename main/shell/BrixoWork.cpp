/*
 * Implements the work window that hosts job screens as tabs, with the program's one instance
 * reachable through gWorkWindow. Open looks up the kind's row and reuses the open screen for the
 * One rule. Otherwise it creates a screen through the job factory, checks its class and interface,
 * applies the Limited rule, prepares it from the request and hands it to the tab set. Tabs close
 * through TabSetTabClose, either from a close button or deferred by CloseTimer, and the window
 * closes itself when the last tab goes. Context members left unset fall back to program globals
 * such as CommDataM and WorkStatus at each use.
 */
#include "main/shell/BrixoWork.h"
#include "ui_BrixoWork.h"

#include "main/shell/BrixoJobScreens.h"
#include "main/shell/BrixoScreenKinds.h"
#include "main/shell/BrixoTabSet.h"
#include "platform/IniFile.h"
#include "platform/UserInterface.h"
#include "platform/WindowRestore.h"
#include "shared/status/CommData.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/CommMessages.h"
#include "shared/widgets/BrixoCustomForm.h"
#include "shared/widgets/FormPlace.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

#include <stdexcept>
#include <utility>

namespace {

// Maximised at first.
const TFormPlace kWorkPlace = FormPlaceOf(settings::WorkWindowPlace);

// Set by EnsureBrixoWorkWindow and cleared both in closeEvent, once the close is accepted, and in
// the destructor, so a closing window is not handed out again.
TfrmBrixoWork *gWorkWindow = nullptr;

void showException(const std::exception &e)
{
    ShowErrorMessage(QString::fromUtf8(e.what()));
}

} // namespace

TfrmBrixoWork::TfrmBrixoWork(TBrixoWorkContext context)
    : QMainWindow(nullptr), ctx_(context), ui_(std::make_unique<Ui::TfrmBrixoWork>())
{
    // No parent: a window of its own with its own taskbar button.
    ui_->setupUi(this);
    // With this attribute an accepted close deletes the window, and its destructor then closes
    // every remaining tab.
    setAttribute(Qt::WA_DeleteOnClose);
    // Only Jobs is filled in here; the other context members fall back each time they are read.
    if (!ctx_.Jobs)
        ctx_.Jobs = &BrixoJobScreens();

    ui_->sbtnGotoTop->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    connect(ui_->sbtnGotoTop, &QToolButton::clicked, this, &TfrmBrixoWork::sbtnGotoTopClick);
    auto *popTabList = new QMenu(this);
    ui_->sbtnTabList->setMenu(popTabList);
    connect(popTabList, &QMenu::aboutToShow, this, &TfrmBrixoWork::FillTabList);

    auto *gotoTopPanel = new QPushButton(QStringLiteral("トップ画面へ"), ui_->StatusBar);
    gotoTopPanel->setObjectName(QStringLiteral("pnlGotoTop"));
    gotoTopPanel->setFlat(true);
    gotoTopPanel->setFixedWidth(80);
    connect(gotoTopPanel, &QPushButton::clicked, this, &TfrmBrixoWork::sbtnGotoTopClick);
    ui_->StatusBar->addWidget(gotoTopPanel);
    lbHint_ = new QLabel(ui_->StatusBar);
    lbHint_->setObjectName(QStringLiteral("lbHint"));
    ui_->StatusBar->addWidget(lbHint_, 1);

    // The filter shows the go-to-top hint while the pointer is over the top panel.
    ui_->plTop->installEventFilter(this);

    CloseTimer = new QTimer(this);
    CloseTimer->setSingleShot(true);
    // Single-shot and restarted by each CloseTabLater call, so closes asked within 100 ms of each
    // other run together in one timeout.
    CloseTimer->setInterval(100);
    connect(CloseTimer, &QTimer::timeout, this, &TfrmBrixoWork::CloseTimerTimer);

    ReadFormPlace(*this, placeIni(), kWorkPlace);
    tabSet_ = new TBrixoTabSet(ui_->tabSet, ui_->frmDisplay, this);
    connect(tabSet_, &TBrixoTabSet::closeRequested, this, &TfrmBrixoWork::TabSetTabClose);
    connect(tabSet_, &TBrixoTabSet::activeCaptionChanged, this, &QWidget::setWindowTitle);

    // Enables the top window's switch to this window; closeEvent disables it again.
    if (ctx_.Top)
        ctx_.Top->SetGotoSubEnabled(true);
}

TfrmBrixoWork::~TfrmBrixoWork()
{
    if (gWorkWindow == this)
        gWorkWindow = nullptr;
    CloseTimer->stop();
    // Every screen still open saves what it keeps, without questions.
    tabSet_->CloseAll();
}

void TfrmBrixoWork::ShowWorkWindow()
{
    ShowInFront(*this);
}

void TfrmBrixoWork::sbtnGotoTopClick()
{
    if (ctx_.Top)
        ctx_.Top->ShowTopWindow();
    // The context's flag comes first, then the data module's flag; with neither, nothing is
    // cleared.
    if (bool *flag = ctx_.WorkTopGamen ? ctx_.WorkTopGamen : (CommDataM ? &CommDataM->WorkTopGamen : nullptr))
        *flag = false;
}

TBrixoSetInfo TfrmBrixoWork::setInfo() const
{
    if (ctx_.SetInfo)
        return *ctx_.SetInfo;
    // Without a context value or WorkStatus, a default-constructed set-up is returned, so the
    // limit settings take their defaults.
    return WorkStatus ? WorkStatus->SetInfo : TBrixoSetInfo{};
}

TBrixoCustomForm *TfrmBrixoWork::createScreen(const TBrixoScreenKind &kind, const TBrixoOpenRequest &request)
{
    // A kind the factory cannot create yet yields null without any message.
    if (!ctx_.Jobs->canCreate(kind.Id))
        return nullptr;
    TBrixoCustomForm *form = ctx_.Jobs->CreateJobScreen(kind.Id, request, this);
    if (!form)
        return nullptr;
    // The tabs count and show a screen by its class name, and prepare it
    // through the interface of its kind.
    QString fault;
    if (form->ClassName() != kind.Name())
        fault = QStringLiteral("%1 is no %2").arg(form->ClassName(), kind.Name());
    else if (!form->metaObject()->inherits(kind.Interface))
        fault = QStringLiteral("%1 lacks %2").arg(kind.Name(), QLatin1String(kind.Interface->className()));
    // A mismatched form is deleted before the throw, so no half-made screen is left behind; Open
    // catches the logic_error and shows it.
    if (!fault.isEmpty()) {
        delete form;
        throw std::logic_error(fault.toStdString());
    }
    // The tab host is set only on a form that passed the checks, so its SetTabCaption and
    // CloseTabLater calls reach this window.
    form->SetTabHost(this);
    return form;
}

bool TfrmBrixoWork::askSettings(const QString &text)
{
    platform::MessageRequest request;
    request.kind = platform::MessageKind::Warning;
    request.caption = QGuiApplication::applicationDisplayName();
    request.text = text;
    request.buttons = platform::MessageButtons::YesNo;
    // On No it returns false without opening the settings; admitLimited ignores the result either
    // way.
    if (platform::UserInterface::current().showMessage(request) != platform::MessageAnswer::Yes)
        return false;
    // Page 1 of the settings dialog opens only when the screens service exists and can show it.
    if (ctx_.Screens && ctx_.Screens->canShow(TBrixoScreen::Setting)) {
        TBrixoDialogArgs args;
        args.Page = 1;
        ctx_.Screens->ShowModal(TBrixoScreen::Setting, this, args);
    }
    return true;
}

bool TfrmBrixoWork::admitLimited(const TBrixoScreenKind &kind, const TBrixoCustomForm &form)
{
    // The new form is not registered yet: the count is of the tabs open.
    switch (CheckDesignLimit(CountOpenForms(&form), setInfo().*kind.Limit.Setting)) {
    case TDesignLimit::Refuse:
        ShowWarningMessage(QString::fromUtf8(kind.Limit.MaxText));
        return false;
    case TDesignLimit::AskThenOpen:
        // The tab opens whatever the answer.
        askSettings(QString::fromUtf8(kind.Limit.AskText));
        return true;
    case TDesignLimit::Open:
        return true;
    }
    // Reached only for a value outside the enum, and the screen then opens.
    return true;
}

void TfrmBrixoWork::prepare(TBrixoCustomForm &form, const TBrixoOpenRequest &request, bool isNew)
{
    if (auto *orun = qobject_cast<TBrixoOrunScreen *>(&form)) {
        // Only a TBrixoOrunScreen opened without a Sender takes the handed-over file and
        // first-check flag; the order-code flag applies to every request.
        if (!request.Sender) {
            if (!PartFilePath.isEmpty())
                orun->ShowPartFile(PartFilePath);
            orun->SetSkipFirstCheck(SkipFirstCheck);
        }
        orun->SetIsOrderCode(IsOrderCode);
    }
    auto *redesign = qobject_cast<TBrixoRedesignScreen *>(&form);
    // The redesign sheet is shown only for a new screen, not when an open one is opened again.
    if (redesign && isNew)
        redesign->ShowRedesignSheet();
    if (auto *saved = qobject_cast<TBrixoSavedPartsScreen *>(&form)) {
        saved->SetFolder(request.Folder);
        saved->SelectFile(request.FileName);
    }
    if (auto *list = qobject_cast<TBrixoKikakugaiScreen *>(&form)) {
        list->TakeRequest(request.CatalogCode, request.PartName, request.Part);
        list->SetNewRequest(true);
    }
}

TBrixoCustomForm *TfrmBrixoWork::openOne(TBrixoScreen kind) const
{
    const auto found = singletons_.find(kind);
    // A closed screen may still wait for its deletion: it counts as gone.
    if (found == singletons_.end() || tabSet_->IndexOfForm(found->second.data()) < 0)
        return nullptr;
    return found->second.data();
}

TBrixoCustomForm *TfrmBrixoWork::Open(TBrixoScreen id, const TBrixoOpenRequest &request)
{
    const TBrixoScreenKind *kind = FindScreenKind(id);
    if (!kind)
        return nullptr;
    // What the redesign screen left for a parts design tab opened without a
    // Sender is used once, whichever way the call ends.
    struct ClearHandOver {
        TfrmBrixoWork *work;
        bool active;
        ~ClearHandOver()
        {
            if (active) {
                work->PartFilePath.clear();
                work->SkipFirstCheck = false;
            }
        }
    } clearHandOver{this, !request.Sender && kind->Interface->inherits(&TBrixoOrunScreen::staticMetaObject)};
    try {
        if (kind->Rule == TBrixoOpenRule::One) {
            // An open One screen is prepared again with isNew false and activated; no new form is
            // made.
            if (TBrixoCustomForm *open = openOne(id)) {
                prepare(*open, request, false);
                tabSet_->Activate(tabSet_->IndexOfForm(open));
                return open;
            }
        }
        TBrixoCustomForm *form = createScreen(*kind, request);
        if (!form)
            return nullptr;
        // A refused form is deleted here without ever being registered, so it gets no tab and no
        // singleton entry.
        if (kind->Rule == TBrixoOpenRule::Limited && !admitLimited(*kind, *form)) {
            delete form;
            return nullptr;
        }
        // Recorded before prepare and AddForm; if either throws, openOne still returns null
        // because the form has no tab.
        if (kind->Rule == TBrixoOpenRule::One)
            singletons_[id] = form;
        prepare(*form, request, true);
        tabSet_->AddForm(form, request.Code);
        return form;
    } catch (const std::exception &e) {
        // Errors from creation, the checks or preparation are shown here, and Open then returns
        // null.
        showException(e);
    }
    return nullptr;
}

void TfrmBrixoWork::LocateReDesignFile(const QString &FileName)
{
    // The file is located only when the ReDesignKapa1 screen is open; otherwise nothing happens.
    if (auto *screen = qobject_cast<TBrixoRedesignScreen *>(openOne(TBrixoScreen::ReDesignKapa1)))
        screen->LocateFile(FileName);
}

TBrixoNavigator *TfrmBrixoWork::Navigator()
{
    return qobject_cast<TBrixoGuideScreen *>(openOne(TBrixoScreen::BrixoGuide));
}

bool TfrmBrixoWork::SetTabCaption(TBrixoCustomForm *Form, const QString &Caption)
{
    const int index = tabSet_->IndexOfForm(Form);
    // Both returns give true, so the result does not tell whether a tab was found.
    if (index < 0)
        return true;
    tabSet_->SetTabCaptionAt(index, Caption);
    if (index == tabSet_->ActiveIndex())
        setWindowTitle(Caption);
    return true;
}

void TfrmBrixoWork::CloseTabLater(TBrixoCustomForm *Form)
{
    // Calls made while a timeout's batch runs, such as from a closing form, are dropped rather
    // than queued.
    if (InDeferredClose || !Form)
        return;
    // A form asked for twice is listed once; its QPointer lets a form deleted in the meantime be
    // skipped at the timeout.
    if (!closeLater_.contains(Form))
        closeLater_.append(Form);
    CloseTimer->start();
}

bool TfrmBrixoWork::CloseTabPending() const
{
    return CloseTimer->isActive();
}

int TfrmBrixoWork::CountOpenForms(const TBrixoCustomForm *Form) const
{
    return Form ? tabSet_->Registry.CountOf(Form->ClassName()) : 0;
}

void TfrmBrixoWork::CloseTimerTimer()
{
    InDeferredClose = true;
    // Taking the list empties it before any close runs, so the next batch starts fresh.
    const QList<QPointer<TBrixoCustomForm>> forms = std::exchange(closeLater_, {});
    for (const QPointer<TBrixoCustomForm> &form : forms) {
        // A form that was deleted or already closed gives -1 and is skipped; the index is looked
        // up per form because each close shifts the later tabs.
        const int index = tabSet_->IndexOfForm(form.data());
        if (index >= 0)
            TabSetTabClose(index);
    }
    InDeferredClose = false;
}

void TfrmBrixoWork::TabSetTabClose(int index)
{
    if (!tabSet_->CloseTab(index))
        return;
    // The window closes when its last tab goes; with no tabs left, closeEvent asks nothing.
    if (tabSet_->Count() == 0)
        close();
}

void TfrmBrixoWork::FillTabList()
{
    QMenu *menu = ui_->sbtnTabList->menu();
    menu->clear();
    for (int i = 0; i < tabSet_->Count(); ++i) {
        QAction *action = menu->addAction(tabSet_->TabCaption(i));
        action->setCheckable(true);
        action->setChecked(i == tabSet_->ActiveIndex());
        // The index is captured when the menu is filled, and the menu is filled again each time it
        // is about to show, so the index matches the current tab order.
        connect(action, &QAction::triggered, this, [this, i] { tabSet_->Activate(i); });
    }
}

bool TfrmBrixoWork::event(QEvent *event)
{
    // Hints of the window's controls show in the status bar's second panel.
    if (event->type() == QEvent::StatusTip) {
        // The event is consumed here, so QMainWindow's own handling does not also put the tip in
        // the status bar.
        lbHint_->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TfrmBrixoWork::eventFilter(QObject *watched, QEvent *event)
{
    // The hint appears only while the switch flag is set, and sbtnGotoTopClick clears that flag.
    if (watched == ui_->plTop && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)) {
        const bool show = ctx_.WorkTopGamen ? *ctx_.WorkTopGamen : (CommDataM && CommDataM->WorkTopGamen);
        if (show)
            QToolTip::showText(ui_->sbtnGotoTop->mapToGlobal(ui_->sbtnGotoTop->rect().center()),
                               QStringLiteral("このボタンをクリックするとTOP画面へ切替出来ます"), ui_->sbtnGotoTop);
    }
    // The event is passed on rather than consumed, so the top panel still receives it.
    return QMainWindow::eventFilter(watched, event);
}

void TfrmBrixoWork::closeEvent(QCloseEvent *event)
{
    // A window with no tabs closes without any check.
    if (tabSet_->Count() > 0 && !tabSet_->Registry.ConfirmCloseAll()) {
        event->ignore();
        return;
    }
    if (ctx_.Top)
        ctx_.Top->SetGotoSubEnabled(false);
    // From here the window goes: a new request gets a new window.
    if (gWorkWindow == this)
        gWorkWindow = nullptr;
    tabSet_->Registry.SuppressChange = true;
    // The placement is saved only when an ini is available.
    if (platform::IniFile *ini = placeIni())
        SaveFormPlace(*this, *ini, kWorkPlace);
    event->accept();
}

platform::IniFile *TfrmBrixoWork::placeIni() const
{
    if (ctx_.Ini)
        return ctx_.Ini;
    return CommDataM ? CommDataM->IniCtrl.get() : nullptr;
}

TfrmBrixoWork *BrixoWorkWindow()
{
    return gWorkWindow;
}

TfrmBrixoWork *EnsureBrixoWorkWindow(TBrixoTopLink *top, TBrixoScreens *screens)
{
    if (!gWorkWindow) {
        TBrixoWorkContext context;
        context.Top = top;
        context.Screens = screens;
        // The window deletes itself when closed, and its destructor clears gWorkWindow, so the
        // next call creates a new one.
        gWorkWindow = new TfrmBrixoWork(context);
    }
    return gWorkWindow;
}
