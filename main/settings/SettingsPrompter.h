#pragma once
// What the settings screens' controllers share with the user: boxes under
// the screen's caption, the documents and addresses they open with their
// associated programs (a failed start is told), and the hourglass.
#include "platform/ProgramStarter.h"
#include "platform/UserInterface.h"

#include <QString>

#include <functional>

using TDocumentOpener = std::function<platform::StartResult(const QString &fileOrUrl)>;

class TSettingsPrompter {
public:
    // ui none: the current one; opener unset: the system's.
    TSettingsPrompter(const char *caption, platform::UserInterface *ui, TDocumentOpener opener = {});

    platform::MessageAnswer show(platform::MessageKind kind, const QString &text,
                                 platform::MessageButtons buttons = platform::MessageButtons::Ok) const;
    void tell(platform::MessageKind kind, const QString &text) const { show(kind, text); }
    // A confirmation: true when the answer is yes.
    bool ask(const QString &text, platform::MessageButtons buttons, platform::MessageAnswer yes) const;
    void open(const QString &target) const;
    platform::UserInterface &ui() const { return *ui_; }

private:
    QString caption_;
    platform::UserInterface *ui_;
    TDocumentOpener opener_;
};

// The hourglass on a prompter's interface for a scope.
class TSettingsBusy {
public:
    explicit TSettingsBusy(const TSettingsPrompter &prompter) : ui_(prompter.ui()) { ui_.beginBusy(); }
    ~TSettingsBusy() { ui_.endBusy(); }
    TSettingsBusy(const TSettingsBusy &) = delete;
    TSettingsBusy &operator=(const TSettingsBusy &) = delete;

private:
    platform::UserInterface &ui_;
};
