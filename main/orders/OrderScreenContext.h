#pragma once
// What the order history and the saved order-code check take from their
// context, with the program's own where the context names none, and the
// steps both take alike: a message box under the screen's caption and the
// error report.
#include "platform/ProgramStarter.h"
#include "platform/UserInterface.h"

#include <QString>

#include <functional>

class TClock;
class TRemoteSql;
class TWorkStatus;

struct TOrderScreenContext {
    platform::UserInterface *Ui = nullptr;                                       // none: the current one
    const TClock *Clock = nullptr;                                               // none: the system's
    TWorkStatus *Status = nullptr;                                               // none: the run-time status
    TRemoteSql *Sql = nullptr;                                                   // none: the status's session
    std::function<bool()> CheckInternet;                                         // unset: the status's
    QString ProgramFolder;                                                       // empty: the status's; holds "brixodb"
    std::function<platform::StartResult(const QString &fileOrUrl)> OpenDocument; // unset: the system's
};

class TOrderScreenSeams {
public:
    TOrderScreenSeams(const TOrderScreenContext &context, QString caption) : ctx_(context), caption_(std::move(caption))
    {
    }

    platform::UserInterface &ui() const;
    const TClock &clock() const;
    TWorkStatus *status() const;
    // Throws RemoteSqlError without a session.
    TRemoteSql &sql() const;
    bool checkInternet() const;
    QString programFolder() const;

    platform::MessageAnswer tell(platform::MessageKind kind, const QString &text,
                                 platform::MessageButtons buttons = platform::MessageButtons::Ok) const;
    // "エラーを報告" with the screen's page group and code.
    void reportError(const QString &page, const QString &code) const;

private:
    const TOrderScreenContext &ctx_;
    QString caption_;
};
