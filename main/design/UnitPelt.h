#pragma once
// The bracket design screen "ブラケット設計支援": a tab of the work window on
// the bracket design page. The form shows what its controller tells it and
// hands every control's event to it.
#include "main/design/PeltController.h"
#include "main/shell/BrixoJobScreens.h"
#include "shared/widgets/QtFileDialogs.h"

#include <functional>
#include <memory>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWebEngineView;
class QWidget;
class TDesignWebPage;
class TPageInputWatch;
class TOrunWorkWindowLink;

class TfrmPelt : public TBrixoDesignScreen, public TPeltView {
    Q_OBJECT
public:
    // InputParts: the page state the design starts from. Owner: the work
    // window the screen is a tab of; jobs: the screens that window can open.
    TfrmPelt(QWidget *Owner, const QString &InputParts, TPeltContext context = {},
             const TBrixoJobFactory *jobs = nullptr);
    ~TfrmPelt() override;

    TPeltController &Controller() { return *ctrl_; }

    // TBrixoDesignScreen
    void OpenDesignPage() override;

    // TPeltView
    TBrixoCustomForm &Form() override { return *this; }
    IPageHost &PageHost() override;
    void BlankDesignPage() override;
    void SetCaption(const QString &caption) override;
    void ShowMaintenanceTabs(bool shown) override;
    void AppendLog(const QString &line) override;
    void ClearLog() override;

    QWebEngineView *PeltBrowser = nullptr;
    TDesignWebPage *PeltPage = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void FormClose() override;

private:
    void buildControls();

    QWidget *plTop = nullptr;
    QToolButton *sbtnErrPelt = nullptr;
    QToolButton *LMDSpeedButton1 = nullptr;
    QComboBox *cmbURL = nullptr;
    QPushButton *sbtnGo = nullptr;
    QTabWidget *PageControl = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *btnMemClear = nullptr;
    TPageInputWatch *inputWatch_ = nullptr;
    brixo::QtFileDialogs fileDialogs_;
    std::unique_ptr<TOrunWorkWindowLink> work_;
    // Last: it goes first, while the controls it speaks to still exist.
    std::unique_ptr<TPeltController> ctrl_;
};

// Adds the bracket design screen to the job screens; context gives each new
// screen what it works with (unset: the program's own).
void AddPeltScreen(TBrixoJobScreens &screens, std::function<TPeltContext()> context = {});
