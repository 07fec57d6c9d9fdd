#pragma once
// The parts design screen "部品設計": a tab of the work window in which one
// machined part is designed on the embedded parts page. The form shows what
// its controller tells it and hands every control's event to it.
#include "main/design/OrunController.h"
#include "main/design/OrunOperations.h"
#include "main/shell/BrixoJobScreens.h"
#include "shared/widgets/OrunPrompt.h"
#include "shared/widgets/QtFileDialogs.h"
#include "shared/widgets/ZorLogMemo.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QMenu;
class QWebEngineView;
class TBrixoWebPage;
class TDesignWebPage;
class TPageInputWatch;
class TZorBrowserHost;

namespace Ui {
class TfrmOrun;
}

// What a new screen works with; left empty, the program's own.
struct TOrunScreenContext {
    TOrunContext Screen;
    TOrunOperationsContext Operations;
};

class TfrmOrun : public TBrixoOrunScreen, public TOrunView, public TOrunOperationsView {
    Q_OBJECT
public:
    // The code (catalogue or order code, or the design code of a read part)
    // and the page state the design starts with. Owner: the work window the
    // screen is a tab of; jobs: the screens that window can open.
    TfrmOrun(QWidget *Owner, const QString &Code, const QString &InputParts, const QString &StackPanel,
             const QString &Position, TOrunScreenContext context = {}, const TBrixoJobFactory *jobs = nullptr);
    ~TfrmOrun() override;

    TOrunController &Controller() { return *ctrl_; }
    TOrunOperations &Operations() { return *ops_; }

    // TBrixoOrunScreen
    void OpenDesignPage() override;
    void ShowPartFile(const QString &path) override;
    void SetSkipFirstCheck(bool skip) override;
    void SetIsOrderCode(bool orderCode) override;

    // TOrunView
    TBrixoCustomForm &Form() override { return *this; }
    IPageHost &PageHost() override;
    IBrowserHost *CalcBrowser() override;
    QObject *CalcBrowserObject() override;
    void NavigateCalcBrowser(const QString &url) override;
    void BlankDesignPage() override;
    void SetButtonEnabled(TOrunButton button, bool enabled) override;
    bool ButtonEnabled(TOrunButton button) const override;
    void SetButtonVisible(TOrunButton button, bool visible) override;
    void SetPanelColor(TOrunPanel panel, const QColor &color) override;
    TOrunTitleFields TitleFields() const override;
    void ShowTitleFields(const TOrunTitleFields &fields) override;
    void SetTitleFieldsEditable(bool editable) override;
    QString FilePath() const override;
    void SetFilePath(const QString &path) override;
    void SetShortCodeVisible(bool visible) override;
    void SetShortCode(const QString &code) override;
    QString PartNameLabel() const override;
    void SetPartNameLabel(const QString &name) override;
    void SetCaption(const QString &caption) override;
    void ShowHint(TOrunHintTarget target, const QString &text) override;
    void SetFormEnabled(bool enabled) override;
    ILogSink &ServerLog() override { return *serverLog_; }

    // TOrunOperationsView
    std::optional<QString> InputBox(const QString &caption, const QString &prompt) override;
    void ShowMaintenanceTabs(bool shown) override;
    // The settings form and the member registration are the top window's.
    bool HasPriceWindow() const override { return true; }
    void ShowPriceWindow(const TPriceWindowRequest &request) override;
    bool HasLogViewer() const override { return true; }
    void ShowLogViewer() override;
    bool HasSettingsForm() const override;
    bool ShowSettingsForm(int page) override;
    void CloseTopWindow() override;
    void OpenMemberRegistration() override;
    bool CanOpenKikakugaiList() const override;
    bool CanOpenEsteOrder() const override;

    // The nine title edits in their tab order.
    QList<QLineEdit *> TitleEdits() const;

    QWebEngineView *OrunBrowser = nullptr;
    TDesignWebPage *OrunPage = nullptr;
    // Holds the maker's control page and the order database manager's web
    // calls; out of sight off the left edge.
    QWebEngineView *CalcBrowserView = nullptr;
    TBrixoWebPage *CalcPage = nullptr;
    QMenu *pmClear = nullptr;
    QMenu *MRUList1 = nullptr;
    QMenu *popCalcPrice = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void FormClose() override;

private:
    void buildBrowsers();
    void buildMenus();
    void setTitleFieldRules();
    void connectControls();
    void connectOperations();
    void fillRecentFiles();
    QList<QWidget *> buttonWidgets(TOrunButton button) const;

    std::unique_ptr<Ui::TfrmOrun> ui_;
    std::unique_ptr<TZorBrowserHost> calcHost_;
    std::unique_ptr<TZorLogMemo> serverLog_;
    TPageInputWatch *inputWatch_ = nullptr;
    TOrunMessagePrompt prompt_;
    brixo::QtFileDialogs fileDialogs_;
    std::unique_ptr<TOrunWorkLink> work_;
    const TBrixoJobFactory *jobs_;
    bool shown_ = false;
    // Last: they go first, while the controls they speak to still exist.
    std::unique_ptr<TOrunController> ctrl_;
    std::unique_ptr<TOrunOperations> ops_;
};

// Adds the parts design screen to the job screens; context gives each new
// screen what it works with (unset: the program's own).
void AddOrunScreen(TBrixoJobScreens &screens, std::function<TOrunScreenContext()> context = {});
