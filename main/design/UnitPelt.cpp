/*
 * Builds the bracket design form's widgets in code and wires each one to a TPeltController, which
 * holds the logic, while the form only carries out the view calls the controller makes. The
 * constructor builds the controls first, then the work-window link, then the controller. Only
 * after that does it point the page at the controller's session and connect the signals, so no
 * signal can reach a controller that does not yet exist. Teardown runs the other way: the page
 * lets go of the session before the controller is destroyed. AddPeltScreen registers a factory
 * that builds one such form per open request.
 */
#include "main/design/UnitPelt.h"

#include "main/design/DesignViewParts.h"
#include "main/design/OrunWorkLink.h"
#include "main/shell/BrixoWork.h"
#include "shared/web/DesignPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

TfrmPelt::TfrmPelt(QWidget *Owner, const QString &InputParts, TPeltContext context, const TBrixoJobFactory *jobs)
    : TBrixoDesignScreen(Owner), fileDialogs_(this)
{
    setObjectName(QStringLiteral("frmPelt"));
    setWindowTitle(QStringLiteral("ブラケット設計支援"));
    buildControls();
    // qobject_cast yields null when Owner is not a TfrmBrixoWork, and that null is what the link
    // receives.
    work_ = std::make_unique<TOrunWorkWindowLink>(*this, qobject_cast<TfrmBrixoWork *>(Owner), jobs);
    // Saving and opening bracket files ask the user where.
    if (!context.FileDialogs)
        context.FileDialogs = &fileDialogs_;
    // The controller is built only after buildControls, so every widget it can reach through the
    // view already exists; work_ is handed over both as a reference and as a pointer.
    ctrl_ = std::make_unique<TPeltController>(std::move(context), *this, *work_, work_.get(), InputParts);
    // The page gets the controller's session only once the controller exists, and the destructor
    // clears it again before the controller goes.
    PeltPage->SetSession(&ctrl_->Session());

    TPeltController *c = ctrl_.get();
    connect(PeltPage, &QWebEnginePage::titleChanged, c, &TPeltController::BrowserTitleChange);
    connect(PeltPage, &QWebEnginePage::loadFinished, c, &TPeltController::PageLoaded);
    connect(sbtnErrPelt, &QToolButton::clicked, c, &TPeltController::sbtnErrPeltClick);
    connect(LMDSpeedButton1, &QToolButton::clicked, c, &TPeltController::sbtnCloseClick);
    // Go sends the combo box's text as it stands at click time, so a typed request works as well
    // as a picked one.
    connect(sbtnGo, &QPushButton::clicked, c, [this] { ctrl_->sbtnGoClick(cmbURL->currentText()); });
    connect(btnMemClear, &QPushButton::clicked, c, &TPeltController::btnMemClearClick);
    connect(inputWatch_, &TPageInputWatch::pressed, c, &TPeltController::PageInput);
    connect(inputWatch_, &TPageInputWatch::typed, c, &TPeltController::PageTyped);
    // The maintenance toggle key fires only while focus is inside this form, so it does not reach
    // other tabs of the work window.
    auto *toggle = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Shift+L")), this);
    toggle->setContext(Qt::WidgetWithChildrenShortcut);
    connect(toggle, &QShortcut::activated, c, &TPeltController::ToggleMaintenanceTools);
    // FormCreate runs last, after every connection is in place, so anything it sets off already
    // reaches the controller.
    ctrl_->FormCreate();
}

TfrmPelt::~TfrmPelt()
{
    // The page must not hand the session a navigation while it goes.
    PeltPage->SetSession(nullptr);
    // The controller goes here, while the page whose session was just cleared and the work link it
    // refers to still exist.
    ctrl_.reset();
}

void TfrmPelt::buildControls()
{
    // Builds two stacked areas. The top is a bar with the request box, Go, error report and close.
    // Below is a tab control with the design browser sheet and a log sheet with its clear button.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    plTop = new QWidget(this);
    plTop->setObjectName(QStringLiteral("plTop"));
    auto *top = new QHBoxLayout(plTop);
    top->setContentsMargins(4, 2, 4, 2);
    cmbURL = new QComboBox(plTop);
    cmbURL->setObjectName(QStringLiteral("cmbURL"));
    cmbURL->setEditable(true);
    // The box is editable and prefilled with the controller's sample requests, so a request can be
    // picked or typed.
    cmbURL->addItems(TPeltController::SampleRequests());
    cmbURL->setMinimumContentsLength(60);
    sbtnGo = new QPushButton(QStringLiteral("Go"), plTop);
    sbtnGo->setObjectName(QStringLiteral("sbtnGo"));
    sbtnErrPelt = new QToolButton(plTop);
    sbtnErrPelt->setObjectName(QStringLiteral("sbtnErrPelt"));
    sbtnErrPelt->setText(QStringLiteral("エラーを報告"));
    LMDSpeedButton1 = new QToolButton(plTop);
    LMDSpeedButton1->setObjectName(QStringLiteral("LMDSpeedButton1"));
    LMDSpeedButton1->setText(QStringLiteral("閉じる"));
    top->addWidget(cmbURL, 1);
    top->addWidget(sbtnGo);
    top->addStretch();
    top->addWidget(sbtnErrPelt);
    top->addWidget(LMDSpeedButton1);
    // The form watches the top bar's mouse presses itself; see eventFilter.
    plTop->installEventFilter(this);
    layout->addWidget(plTop);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto *sheet = new QWidget(PageControl);
    sheet->setObjectName(QStringLiteral("shtBrowser"));
    auto *sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    // AddDesignBrowser makes the browser, its page and the input watch together; the form keeps
    // the three pointers for the constructor's connections and the view calls.
    const TDesignBrowserParts browser = AddDesignBrowser(sheet, sheetLayout, QStringLiteral("PeltBrowser"));
    PeltBrowser = browser.Browser;
    PeltPage = browser.Page;
    inputWatch_ = browser.InputWatch;
    PageControl->addTab(sheet, QStringLiteral("ブラケット設計支援"));

    auto *logSheet = new QWidget(PageControl);
    logSheet->setObjectName(QStringLiteral("shtLog"));
    auto *logLayout = new QVBoxLayout(logSheet);
    Memo1 = new QPlainTextEdit(logSheet);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    btnMemClear = new QPushButton(QStringLiteral("クリア"), logSheet);
    btnMemClear->setObjectName(QStringLiteral("btnMemClear"));
    logLayout->addWidget(Memo1);
    logLayout->addWidget(btnMemClear, 0, Qt::AlignLeft);
    PageControl->addTab(logSheet, QStringLiteral("ログ"));
    layout->addWidget(PageControl, 1);
}

bool TfrmPelt::eventFilter(QObject *watched, QEvent *event)
{
    // Only mouse presses on the top bar go to the controller, with whether it was the left button
    // and which modifiers were held; every event still goes to the base class, whose answer is
    // returned.
    if (watched == plTop && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        ctrl_->plTopMouseDown(mouse->button() == Qt::LeftButton, mouse->modifiers());
    }
    return TBrixoDesignScreen::eventFilter(watched, event);
}

void TfrmPelt::OpenDesignPage()
{
    // The design page is a local file whose path the controller supplies.
    PeltBrowser->load(QUrl::fromLocalFile(ctrl_->DesignPageFile()));
}

void TfrmPelt::FormClose()
{
    ctrl_->FormCloseQuery();
}

IPageHost &TfrmPelt::PageHost()
{
    return *PeltPage;
}

void TfrmPelt::BlankDesignPage()
{
    PeltBrowser->load(QUrl(QStringLiteral("about:blank")));
}

void TfrmPelt::SetCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void TfrmPelt::ShowMaintenanceTabs(bool shown)
{
    // Maintenance mode shows the tabs, so the log sheet can be reached, together with the request
    // box and Go; turning it off hides all of them.
    ShowPageTabs(PageControl, shown);
    cmbURL->setVisible(shown);
    sbtnGo->setVisible(shown);
}

void TfrmPelt::AppendLog(const QString &line)
{
    Memo1->appendPlainText(line);
}

void TfrmPelt::ClearLog()
{
    Memo1->clear();
}

void AddPeltScreen(TBrixoJobScreens &screens, std::function<TPeltContext()> context)
{
    // The lambda captures screens by reference and also passes it to each form as its job factory,
    // so the registry must outlive every screen it opens. A set context function is called afresh
    // for each new screen.
    screens.Add(TBrixoScreen::Pelt, [&screens, context](const TBrixoOpenRequest &request, QWidget *owner) {
        return new TfrmPelt(owner, request.InputParts, context ? context() : TPeltContext{}, &screens);
    });
}
