#pragma once
// The top window of BrixoW: banner, member button, the toolbar that opens
// the job screens, the help menu and the status bar. What it does at start
// and on its menus is its controller's (TTopWindowController); the window
// shows and forwards. Closing it closes the work window first, then ends
// the run.
#include "main/core/BrixoScreens.h"
#include "main/core/TopWindowController.h"
#include "platform/SingleInstance.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TScrollText;
class TfrmPopWinBase;

// What the top window works with: the controller's context and the screens
// it opens; the program passes its own, tests fakes.
struct TBrixoMainContext : TTopWindowContext {
    TBrixoScreens *Screens = nullptr; // not owned; required
};

class TfrmBrixowMain : public QMainWindow, public TBrixoTopLink, private TTopWindowView {
    Q_OBJECT
public:
    explicit TfrmBrixowMain(TBrixoMainContext context, QWidget *parent = nullptr);
    ~TfrmBrixowMain() override;

    // A second start asked for the window.
    void BringToFront();

    // TBrixoTopLink (SetMemberButton also for the controller)
    void SetGotoSubEnabled(bool enabled) override;
    void ShowTopWindow() override;
    QWidget *TopWidget() override { return this; }
    void SetMemberButton(bool registered) override;
    void RebuildCaption() override;

    // The settings form for the other screens (the design screen's
    // "初期設定"): whether the program has it, and the form on a page. It
    // never asks the program to close: false.
    bool HasSettingsForm() const;
    bool ShowSettingsForm(int page);

    // The window's life and operations.
    TTopWindowController &Controller() { return *controller_; }
    void sbtnKaiinTourokuClick();
    void KaiinTouroku(Qt::KeyboardModifiers modifiers);
    void sbtnGotoSubClick();
    // Opens the download and closes (the top menu screen's downloads).
    void StartDownloadAndClose(const QString &path) override;
    // The bracket guide page in the top menu screen's news browser.
    void lbBraxoClick();

    QMenu *HelpMenu() const { return popHelp_; }
    QStringList StatusPanels() const;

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
    // The button's pop-up form, placed below the button.
    std::unique_ptr<TfrmPopWinBase> createPopup(QToolButton *button, QPoint pos);
    // Shows the pop-up modally and carries out the chosen item.
    void runPopup(QToolButton *button, TfrmPopWinBase &popup);
    TBrixoWorkWindow *showWorkWindow();
    void readPlace();
    void savePlace();
    void lbCpSiteClick();
    void inquiryClick();
    void openFile(const QString &path);
    void openUrl(const QString &url);
    void runMente(const QString &option);
    bool hotKey();
    QString programFile(const QString &relative) const;
    QString browserUrl(const QString &key, const QString &path) const;
    void updateDate();

    // TTopWindowView
    bool IsShown() const override;
    QString Caption() const override;
    void SetCaption(const QString &caption) override;
    void SetOnlineText(const QString &text) override;
    void SetSiteLinkVisible(bool visible) override;
    void ShowTopMenu() override;
    void OpenPartFile(const QString &path) override;
    void PromptMember() override;
    void ShowCatalogueNotice() override;
    void CloseWorkWindow() override;
    void CloseWindow() override;

    TBrixoMainContext ctx_;
    // Found by the updater while the window exists.
    platform::WindowClassMark classMark_{QLatin1String(kTopWindowClass)};
    TTopWindowController *controller_ = nullptr; // child of the window
    bool shown_ = false;
    bool hotKeyOn_ = false;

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
    QTimer dateTimer_;
};
