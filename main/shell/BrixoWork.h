#pragma once
// The work window "ブリクソ": every job screen runs as one of its tabs. Its
// opener is the only way to open a job screen, by the rule of the screen's
// row in BrixoScreenKinds: the two design screens anew on every call up to
// the user's limit, every other screen once (opened again, it is activated).
#include "main/core/BrixoScreens.h"
#include "shared/widgets/BrixoCustomForm.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>

class QLabel;
class QTimer;
class TBrixoJobFactory;
class TBrixoTabSet;
struct TBrixoScreenKind;
struct TBrixoSetInfo;

namespace platform {
class IniFile;
}
namespace Ui {
class TfrmBrixoWork;
}

// What the work window works with. Left empty, the program's own: the job
// screens of BrixoJobScreens(), BrixoW.ini and the switch flag of the data
// module, the set-up of the status.
struct TBrixoWorkContext {
    TBrixoTopLink *Top = nullptr;     // none: no top window to tell
    TBrixoScreens *Screens = nullptr; // for the settings form; none: not shown
    TBrixoJobFactory *Jobs = nullptr;
    platform::IniFile *Ini = nullptr;
    TBrixoSetInfo *SetInfo = nullptr;
    bool *WorkTopGamen = nullptr;
};

class TfrmBrixoWork : public QMainWindow, public TBrixoWorkWindow, public TBrixoTabHost {
    Q_OBJECT
public:
    explicit TfrmBrixoWork(TBrixoWorkContext context);
    ~TfrmBrixoWork() override;

    // The next design screen's code is an order code (else a catalogue code).
    bool IsOrderCode = false;
    // For the next design screen opened without a Sender: the saved part file
    // it shows, and whether its first drawing check counts as passed. Both are
    // used once.
    QString PartFilePath;
    bool SkipFirstCheck = false;

    QWidget *WorkWidget() override { return this; }
    void ShowWorkWindow() override;
    void sbtnGotoTopClick() override;
    void SetIsOrderCode(bool orderCode) override { IsOrderCode = orderCode; }

    TBrixoCustomForm *Open(TBrixoScreen kind, const TBrixoOpenRequest &request) override;
    void LocateReDesignFile(const QString &FileName) override;
    TBrixoNavigator *Navigator() override;

    // The caption of the form's tab, and of the window while that tab is
    // active; nothing for a form without a tab.
    bool SetTabCaption(TBrixoCustomForm *Form, const QString &Caption) override;
    // Closes the form's tab after the current event, with the checks of its
    // close button; ignored while a deferred close runs.
    void CloseTabLater(TBrixoCustomForm *Form) override;
    // Whether a deferred close is still to run.
    bool CloseTabPending() const;
    // Registered forms of the form's class.
    int CountOpenForms(const TBrixoCustomForm *Form) const;

    TBrixoTabSet *TabSet() const { return tabSet_; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void TabSetTabClose(int index);
    void CloseTimerTimer();
    void FillTabList();
    platform::IniFile *placeIni() const;
    bool askSettings(const QString &text);
    TBrixoSetInfo setInfo() const;
    // A new screen of the kind with its class and interface checked; none
    // when the kind has no screen yet.
    TBrixoCustomForm *createScreen(const TBrixoScreenKind &kind, const TBrixoOpenRequest &request);
    // Whether a new screen of a limited kind may open; the user may be asked.
    bool admitLimited(const TBrixoScreenKind &kind, const TBrixoCustomForm &form);
    // What the request asks of the screen, through the screen's interface;
    // runs before it is shown, and each time an open one is opened again.
    void prepare(TBrixoCustomForm &form, const TBrixoOpenRequest &request, bool isNew);
    TBrixoCustomForm *openOne(TBrixoScreen kind) const;

    TBrixoWorkContext ctx_;
    std::unique_ptr<Ui::TfrmBrixoWork> ui_;
    TBrixoTabSet *tabSet_ = nullptr;
    QLabel *lbHint_ = nullptr;
    QTimer *CloseTimer = nullptr;
    QList<QPointer<TBrixoCustomForm>> closeLater_;
    bool InDeferredClose = false;
    // The screens of the kinds opened by the One rule.
    std::map<TBrixoScreen, QPointer<TBrixoCustomForm>> singletons_;
};

// The program's work window: the one that is open, or none.
TfrmBrixoWork *BrixoWorkWindow();
// The program's work window, created when missing.
TfrmBrixoWork *EnsureBrixoWorkWindow(TBrixoTopLink *top, TBrixoScreens *screens);
