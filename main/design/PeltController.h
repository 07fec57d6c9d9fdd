#pragma once
// The bracket design screen without its widgets: it hosts the bracket page,
// answers its requests, closes its tab once the page handed the design over
// to a parts design screen, and offers the error report and the hidden
// maintenance tools (the bridge log and sample requests).
#include "main/design/DesignScreenController.h"
#include "shared/pages/PeltXML.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace brixo {
class IFileDialogs;
struct PartFileEnv;
} // namespace brixo

// What the controller tells its form beyond a design screen's view.
class TPeltView : public TDesignView {
public:
    // The page tabs ("ログ"), the sample requests and "Go" shown or hidden.
    virtual void ShowMaintenanceTabs(bool shown) = 0;
    // The bridge log memo.
    virtual void AppendLog(const QString &line) = 0;
    virtual void ClearLog() = 0;
};

struct TPeltContext : TDesignContext {
    // Control.ini, which lists the maintenance customers; none: the data
    // module's.
    platform::IniFile *ControlIni = nullptr;
    // The bracket files' folders and dialogs; unset: the program's.
    std::function<brixo::PartFileEnv()> PartFiles;
    // The program's open and save dialogs (without PartFiles).
    brixo::IFileDialogs *FileDialogs = nullptr;
};

class TPeltController : public TDesignScreenController, public IPeltOwner {
    Q_OBJECT
public:
    static constexpr int kGetInitParam = 32;

    // pages: the work window as the bracket page reaches it (none: no screen
    // opens from the page).
    TPeltController(TPeltContext context, TPeltView &view, TDesignWorkLink &work, IPeltWorkLink *pages,
                    const QString &inputParts, QObject *parent = nullptr);
    ~TPeltController() override;

    bool DebugShown = false;

    // The ten sample requests of the maintenance tools, as the page would
    // send them.
    static QStringList SampleRequests();

    void FormCreate();
    // The page file the tab loads when first shown.
    QString DesignPageFile() const;
    // The page finished loading (ok false: it failed).
    void PageLoaded(bool ok);
    bool FormCloseQuery();

    // "エラーを報告"
    void sbtnErrPeltClick();
    // A click on the top panel: left with Shift, Alt and Ctrl toggles the
    // maintenance tools for a maintenance customer.
    void plTopMouseDown(bool leftButton, Qt::KeyboardModifiers modifiers);
    // The same toggle by its key chord (window managers often take the
    // click with Alt held).
    void ToggleMaintenanceTools();
    // "Go": the text is handled as if the page had sent it; only while the
    // maintenance tools show.
    void sbtnGoClick(const QString &requestXml);
    void btnMemClearClick();

    // IFlashOwner
    std::unique_ptr<TFlashXML> CreateHandler() override;

    // IPeltOwner
    QString InputParts() const override { return inputParts_; }
    brixo::PartFileEnv PartFiles() const override;
    void HandedOver(bool opened) override;
    QString BracketFile() const override { return bracketFile_; }
    void SetBracketFile(const QString &path) override { bracketFile_ = path; }

protected:
    const TDesignContext &DesignContext() const override { return ctx_; }

private:
    friend class TPeltScreenXML;
    void startAnswered();
    void clearModifiedWhenStarted();

    TPeltContext ctx_;
    TPeltView &view_;
    IPeltWorkLink *pages_;
    QString inputParts_;
    // The .bkt file last saved or opened: each request's handler lives for
    // that request only.
    QString bracketFile_;
    bool pageLoaded_ = false;
    bool startAnswered_ = false;
    bool started_ = false;
};

// The last bracket design screen made; none once it is gone.
TPeltController *LastPeltController();
