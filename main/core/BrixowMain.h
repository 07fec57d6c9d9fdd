#pragma once
// The top window of BrixoW: banner, member button, the toolbar that opens
// the job screens, the help menu and the status bar. Its show handler reads
// the command line, checks the network and the maker's version file and
// offers a newer version; a one-shot timer then runs the rest of the
// start-up. Closing it closes the work window first, then ends the run.
#include "BrixoScreens.h"
#include "ProgramStarter.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TRemoteSql;
class TScrollText;

// What the top window works with; the program passes its own, tests fakes.
struct TBrixoMainContext {
    TBrixoScreens *Screens = nullptr; // not owned; required
    TRemoteSql *Sql = nullptr;        // not owned; none: the server steps are left out
    QStringList Arguments;            // the command line, program first
    std::function<platform::StartResult(const QString &program, const QStringList &arguments)> StartProgram;
    std::function<platform::StartResult(const QString &fileOrUrl)> OpenDocument;
    // Ends the run after a failed start-up web check.
    std::function<void()> Terminate;
};

class TfrmBrixowMain : public QMainWindow, public TBrixoTopLink {
    Q_OBJECT
public:
    explicit TfrmBrixowMain(TBrixoMainContext context, QWidget *parent = nullptr);
    ~TfrmBrixowMain() override;

    // A second start asked for the window.
    void BringToFront();

    // TBrixoTopLink
    void SetGotoSubEnabled(bool enabled) override;
    void ShowTopWindow() override;
    QWidget *TopWidget() override { return this; }

    // The window's life and operations.
    void FormShow();
    void Timer2Timer();
    bool CheckOnline();
    int CheckVersion();
    void InsertUsageRow();
    void sbtnKaiinTourokuClick();
    void KaiinTouroku(Qt::KeyboardModifiers modifiers);
    void sbtnGotoSubClick();
    void StartDownloadAndClose();
    void ApplicationException(const QString &message);
    void UpdateCheck();
    // The bracket guide page in the top menu screen (toolbar items).
    void lbBraxoClick();

    // The items of a toolbar button's menu: those whose screens exist.
    QMenu *ToolMenu(QToolButton *button);
    QMenu *HelpMenu() const { return popHelp_; }
    QStringList StatusPanels() const;

    bool InShow = false;
    QString DownloadPath;

signals:
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ToolItem;
    void buildWindow();
    void buildHelpMenu();
    void buildToolbar();
    QList<ToolItem> toolItems(QToolButton *button) const;
    void runToolItem(const ToolItem &item, const QString &text);
    void toolButtonClick(QToolButton *button);
    TBrixoWorkWindow *showWorkWindow();
    void readPlace();
    void savePlace();
    void formShowSteps();
    bool webCheckAndUpdate();
    bool startUpdater(const QString &failureText);
    QStringList updaterArguments() const;
    void setMemberButton(bool registered);
    void lbCpSiteClick();
    void inquiryClick();
    void openFile(const QString &path);
    void openUrl(const QString &url);
    void runMente(const QString &option);
    bool hotKey();
    QString programFile(const QString &relative) const;
    QString browserUrl(const QString &key, const QString &path) const;
    bool networkStepsAllowed() const;
    void updateDate();

    TBrixoMainContext ctx_;
    bool shown_ = false;
    bool hotKeyOn_ = false;
    int startupTimeoutMs_ = 5000;

    QWidget *frmDisplay_ = nullptr;
    QPointer<QWidget> topMenu_;
    TScrollText *LMDScrollText1_ = nullptr;
    QLabel *lbBanner_ = nullptr;
    QLabel *lbCpSite_ = nullptr;
    QPushButton *sbtnKaiinTouroku_ = nullptr;
    QPushButton *sbtnClose_ = nullptr;
    QToolButton *sbtnHelp_ = nullptr;
    QMenu *popHelp_ = nullptr;
    QLabel *LMDSimpleLabel3_ = nullptr;
    QPushButton *LMDSpeedButton2_ = nullptr;
    QList<QToolButton *> tools_;
    QToolButton *tbtnSetumei_ = nullptr;
    QPushButton *sbtnGotoSub_ = nullptr;
    QWidget *plGoToDe_ = nullptr;
    QPushButton *panelGotoSub_ = nullptr;
    QLabel *panelDate_ = nullptr;
    QLabel *panelCaps_ = nullptr;
    QLabel *panelNum_ = nullptr;
    QLabel *panelOnline_ = nullptr;
    QLabel *panelHint_ = nullptr;
    QTimer Timer2;
    QTimer QuiteTimer;
    QTimer TimerClose;
    QTimer dateTimer_;
};
