#include "BrixoWork.h"
#include "ui_BrixoWork.h"

#include "BrixoCustomForm.h"
#include "BrixoJobScreens.h"
#include "BrixoTabSet.h"
#include "CommData.h"
#include "CommMessages.h"
#include "IniFile.h"
#include "UserInterface.h"
#include "WorkStatus.h"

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

const QString kPlaceSection = QStringLiteral("frmBrixoWork");

TfrmBrixoWork *gWorkWindow = nullptr;

void showException(const std::exception &e)
{
    ShowErrorMessage(QString::fromUtf8(e.what()));
}

// The class name a job screen of the kind must have.
const char *screenClassName(TBrixoScreen kind)
{
    switch (kind) {
    case TBrixoScreen::Orun:
        return "TfrmOrun";
    case TBrixoScreen::Pelt:
        return "TfrmPelt";
    case TBrixoScreen::BrixoGuide:
        return "TfrmBrixoGuide";
    case TBrixoScreen::STDChg:
        return "TfrmSTDChg";
    case TBrixoScreen::ImpExp:
        return "TfrmImpExp";
    case TBrixoScreen::ReDesignKapa1:
        return "TfrmReDesignKapa1";
    case TBrixoScreen::NaviCalcExp:
        return "TfrmNaviCalcExp";
    case TBrixoScreen::EsteOrder:
        return "TfrmEsteOrder";
    case TBrixoScreen::B1K1Check:
        return "TfrmB1K1Check";
    case TBrixoScreen::OrderedGet:
        return "TfrmOrderedGet";
    case TBrixoScreen::KikakugaiList:
        return "TfrmKikakugaiList";
    default:
        return "";
    }
}

} // namespace

TfrmBrixoWork::TfrmBrixoWork(TBrixoWorkContext context)
    : QMainWindow(nullptr), ctx_(context), ui_(std::make_unique<Ui::TfrmBrixoWork>())
{
    // No parent: a window of its own with its own taskbar button.
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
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

    ui_->plTop->installEventFilter(this);

    CloseTimer = new QTimer(this);
    CloseTimer->setSingleShot(true);
    CloseTimer->setInterval(100);
    connect(CloseTimer, &QTimer::timeout, this, &TfrmBrixoWork::CloseTimerTimer);

    LoadPlace();
    tabSet_ = new TBrixoTabSet(ui_->tabSet, ui_->frmDisplay, this);
    connect(tabSet_, &TBrixoTabSet::closeRequested, this, &TfrmBrixoWork::TabSetTabClose);
    connect(tabSet_, &TBrixoTabSet::activeCaptionChanged, this, &QWidget::setWindowTitle);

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
    // Restored to the state it had before it was minimised (maximised, say).
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TfrmBrixoWork::sbtnGotoTopClick()
{
    if (ctx_.Top)
        ctx_.Top->ShowTopWindow();
    if (bool *flag = ctx_.WorkTopGamen ? ctx_.WorkTopGamen : (CommDataM ? &CommDataM->WorkTopGamen : nullptr))
        *flag = false;
}

TBrixoSetInfo TfrmBrixoWork::setInfo() const
{
    if (ctx_.SetInfo)
        return *ctx_.SetInfo;
    return WorkStatus ? WorkStatus->SetInfo : TBrixoSetInfo{};
}

TBrixoCustomForm *TfrmBrixoWork::createScreen(TBrixoScreen kind, const TBrixoJobArgs &args)
{
    if (!ctx_.Jobs->canCreate(kind))
        return nullptr;
    TBrixoCustomForm *form = ctx_.Jobs->CreateJobScreen(kind, args, this);
    // The tabs count and show a screen by its class name.
    if (form && form->ClassName() != QLatin1String(screenClassName(kind))) {
        const QString name = form->ClassName();
        delete form;
        throw std::logic_error(
            QStringLiteral("%1 is no %2").arg(name, QLatin1String(screenClassName(kind))).toStdString());
    }
    return form;
}

template <class Screen> Screen *TfrmBrixoWork::createAs(TBrixoScreen kind, const TBrixoJobArgs &args)
{
    TBrixoCustomForm *form = createScreen(kind, args);
    if (!form)
        return nullptr;
    auto *screen = qobject_cast<Screen *>(form);
    if (!screen) {
        delete form;
        throw std::logic_error(std::string(screenClassName(kind)) + " lacks the interface of its kind");
    }
    return screen;
}

bool TfrmBrixoWork::askSettings(const QString &text)
{
    platform::MessageRequest request;
    request.kind = platform::MessageKind::Warning;
    request.caption = QGuiApplication::applicationDisplayName();
    request.text = text;
    request.buttons = platform::MessageButtons::YesNo;
    if (platform::UserInterface::current().showMessage(request) != platform::MessageAnswer::Yes)
        return false;
    if (ctx_.Screens && ctx_.Screens->canShow(TBrixoScreen::Setting)) {
        TBrixoDialogArgs args;
        args.Page = 1;
        ctx_.Screens->ShowModal(TBrixoScreen::Setting, this, args);
    }
    return true;
}

void TfrmBrixoWork::OpenOrunForm(QWidget *Sender, const QString &Code, const QString &InputParts,
                                 const QString &StackPanel, const QString &Position)
{
    // What the redesign screen left for this call is used once, whichever way
    // the call ends.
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
    } clearHandOver{this, Sender == nullptr};
    try {
        auto *form =
            createAs<TBrixoOrunScreen>(TBrixoScreen::Orun, TBrixoJobArgs{Code, InputParts, StackPanel, Position});
        if (!form)
            return;
        switch (CheckDesignLimit(CountOpenForms(form), setInfo().OrunOpenNum)) {
        case TDesignLimit::Refuse:
            ShowWarningMessage(QStringLiteral("設計画面の同時オープン数が、最大値（１０）を超えています。\r\n"
                                              "これ以上画面を開くことは出来ません。"));
            delete form;
            return;
        case TDesignLimit::AskThenOpen:
            askSettings(QStringLiteral("設計画面の同時オープン数が、制限値を超えています。\r\n"
                                       "不要な画面を閉じてください。現在の設定値を変更しますか？"));
            break;
        case TDesignLimit::Open:
            break;
        }
        if (!Sender) {
            if (!PartFilePath.isEmpty())
                form->ShowPartFile(PartFilePath);
            form->SetSkipFirstCheck(SkipFirstCheck);
        }
        form->SetIsOrderCode(IsOrderCode);
        tabSet_->AddForm(form, Code);
    } catch (const std::exception &e) {
        showException(e);
    }
}

void TfrmBrixoWork::OpenPeltForm(QWidget *Sender, const QString &InputParts)
{
    Q_UNUSED(Sender);
    try {
        TBrixoJobArgs args;
        args.InputParts = InputParts;
        auto *form = createAs<TBrixoDesignScreen>(TBrixoScreen::Pelt, args);
        if (!form)
            return;
        switch (CheckDesignLimit(CountOpenForms(form), setInfo().PeltOpenNum)) {
        case TDesignLimit::Refuse:
            ShowWarningMessage(QStringLiteral("ブラクソの同時オープン数が、最大値（１０）を超えています。\r\n"
                                              "これ以上画面を開くことは出来ません。"));
            delete form;
            return;
        case TDesignLimit::AskThenOpen:
            askSettings(QStringLiteral("ブラクソの同時オープン数が、制限値を超えています。\r\n"
                                       "不要な画面を閉じてください。現在の設定値を変更しますか？"));
            break;
        case TDesignLimit::Open:
            break;
        }
        tabSet_->AddForm(form, QString());
    } catch (const std::exception &e) {
        showException(e);
    }
}

void TfrmBrixoWork::openSingleton(TBrixoScreen kind, const std::function<void(TBrixoCustomForm *, bool)> &prepare)
{
    try {
        TBrixoCustomForm *form = singletons_[kind].data();
        // A closed screen may still wait for its deletion: it counts as gone.
        const int index = tabSet_->IndexOfForm(form);
        if (index >= 0) {
            if (prepare)
                prepare(form, false);
            tabSet_->Activate(index);
            return;
        }
        form = createScreen(kind, TBrixoJobArgs{});
        if (!form)
            return;
        singletons_[kind] = form;
        if (prepare)
            prepare(form, true);
        tabSet_->AddForm(form, QString());
    } catch (const std::exception &e) {
        showException(e);
    }
}

void TfrmBrixoWork::OpenBrixoGuide()
{
    openSingleton(TBrixoScreen::BrixoGuide);
}

void TfrmBrixoWork::OpenSTDChg()
{
    openSingleton(TBrixoScreen::STDChg);
}

void TfrmBrixoWork::OpenImpExp()
{
    openSingleton(TBrixoScreen::ImpExp);
}

void TfrmBrixoWork::OpenB1K1Check()
{
    openSingleton(TBrixoScreen::B1K1Check);
}

void TfrmBrixoWork::OpenOrderedGet()
{
    openSingleton(TBrixoScreen::OrderedGet);
}

void TfrmBrixoWork::openSavedParts(TBrixoScreen kind, const QString &Folder, const QString &FileName)
{
    openSingleton(kind, [&](TBrixoCustomForm *form, bool isNew) {
        auto *screen = qobject_cast<TBrixoSavedPartsScreen *>(form);
        if (!screen)
            throw std::logic_error("saved-parts screen without its interface");
        if (isNew && kind == TBrixoScreen::ReDesignKapa1)
            screen->ShowRedesignSheet();
        screen->SetFolder(Folder);
        screen->SelectFile(FileName);
    });
}

void TfrmBrixoWork::OpenReDesignKapa1(QWidget *Sender, const QString &Folder, const QString &FileName)
{
    Q_UNUSED(Sender);
    openSavedParts(TBrixoScreen::ReDesignKapa1, Folder, FileName);
}

void TfrmBrixoWork::LocateReDesignFile(const QString &FileName)
{
    const auto found = singletons_.find(TBrixoScreen::ReDesignKapa1);
    if (found == singletons_.end() || !found->second)
        return;
    if (auto *screen = qobject_cast<TBrixoSavedPartsScreen *>(found->second.data()))
        screen->LocateFile(FileName);
}

void TfrmBrixoWork::OpenNaviCalcExp(QWidget *Sender, const QString &Folder, const QString &FileName)
{
    Q_UNUSED(Sender);
    openSavedParts(TBrixoScreen::NaviCalcExp, Folder, FileName);
}

void TfrmBrixoWork::OpenEsteOrder(QWidget *Sender, const QString &Folder, const QString &FileName)
{
    Q_UNUSED(Sender);
    openSavedParts(TBrixoScreen::EsteOrder, Folder, FileName);
}

void TfrmBrixoWork::OpenKikakugaiList(QWidget *Sender, const QString &CatalogCode, const QString &PartName,
                                      const TOrunParts *Part)
{
    Q_UNUSED(Sender);
    openSingleton(TBrixoScreen::KikakugaiList, [&](TBrixoCustomForm *form, bool) {
        auto *list = qobject_cast<TBrixoKikakugaiScreen *>(form);
        if (!list)
            throw std::logic_error("special-estimate list without its interface");
        list->TakeRequest(CatalogCode, PartName, Part);
        list->SetNewRequest(true);
    });
}

bool TfrmBrixoWork::SetTabCaption(TBrixoCustomForm *Form, const QString &Caption)
{
    const int index = tabSet_->IndexOfForm(Form);
    if (index < 0)
        return true;
    tabSet_->SetTabCaptionAt(index, Caption);
    if (index == tabSet_->ActiveIndex())
        setWindowTitle(Caption);
    return true;
}

void TfrmBrixoWork::CloseTabLater(TBrixoCustomForm *Form)
{
    if (InDeferredClose || !Form)
        return;
    if (!closeLater_.contains(Form))
        closeLater_.append(Form);
    CloseTimer->start();
}

int TfrmBrixoWork::CountOpenForms(const TBrixoCustomForm *Form) const
{
    return Form ? tabSet_->Registry.CountOf(Form->ClassName()) : 0;
}

void TfrmBrixoWork::CloseTimerTimer()
{
    InDeferredClose = true;
    const QList<QPointer<TBrixoCustomForm>> forms = std::exchange(closeLater_, {});
    for (const QPointer<TBrixoCustomForm> &form : forms) {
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
        connect(action, &QAction::triggered, this, [this, i] { tabSet_->Activate(i); });
    }
}

bool TfrmBrixoWork::event(QEvent *event)
{
    // Hints of the window's controls show in the status bar's second panel.
    if (event->type() == QEvent::StatusTip) {
        lbHint_->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TfrmBrixoWork::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui_->plTop && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)) {
        const bool show = ctx_.WorkTopGamen ? *ctx_.WorkTopGamen : (CommDataM && CommDataM->WorkTopGamen);
        if (show)
            QToolTip::showText(ui_->sbtnGotoTop->mapToGlobal(ui_->sbtnGotoTop->rect().center()),
                               QStringLiteral("このボタンをクリックするとTOP画面へ切替出来ます"), ui_->sbtnGotoTop);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmBrixoWork::closeEvent(QCloseEvent *event)
{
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
    SavePlace();
    event->accept();
}

platform::IniFile *TfrmBrixoWork::placeIni() const
{
    if (ctx_.Ini)
        return ctx_.Ini;
    return CommDataM ? CommDataM->IniCtrl.get() : nullptr;
}

void TfrmBrixoWork::LoadPlace()
{
    const platform::IniFile *ini = placeIni();
    if (!ini) {
        resize(900, 600);
        setWindowState(Qt::WindowMaximized);
        return;
    }
    move(ini->readInteger(kPlaceSection, QStringLiteral("Left"), 0),
         ini->readInteger(kPlaceSection, QStringLiteral("TOP"), 0));
    resize(ini->readInteger(kPlaceSection, QStringLiteral("Width"), 900),
           ini->readInteger(kPlaceSection, QStringLiteral("Height"), 600));
    if (ini->readBool(kPlaceSection, QStringLiteral("MaxMized"), true))
        setWindowState(Qt::WindowMaximized);
}

void TfrmBrixoWork::SavePlace()
{
    platform::IniFile *ini = placeIni();
    if (!ini)
        return;
    try {
        if (isMaximized()) {
            ini->writeBool(kPlaceSection, QStringLiteral("MaxMized"), true);
            return;
        }
        ini->writeInteger(kPlaceSection, QStringLiteral("TOP"), y());
        ini->writeInteger(kPlaceSection, QStringLiteral("Left"), x());
        ini->writeInteger(kPlaceSection, QStringLiteral("Width"), width());
        ini->writeInteger(kPlaceSection, QStringLiteral("Height"), height());
        ini->writeBool(kPlaceSection, QStringLiteral("MaxMized"), false);
    } catch (const std::exception &e) {
        showException(e);
    }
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
        gWorkWindow = new TfrmBrixoWork(context);
    }
    return gWorkWindow;
}
