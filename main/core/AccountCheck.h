#pragma once
// The login form's check-only mode as the job screens' controllers ask for
// it: the user's account is checked by SQL alone (no browser login) and its
// profile comes back. Controllers hold the interface; tests answer it.
#include "shared/status/ProfileBlock.h"

#include <QString>

class QWidget;
class TWorkStatus;

struct TAccountCheckRequest {
    QString Title;          // the form's title line; empty: the form's own
    bool AutoStart = false; // start at once with the stored ID and password
};

struct TAccountCheckResult {
    bool Cancelled = true; // the user closed the form (LoginResult -1)
    bool Checked = false;  // the account was found and valid (CheckResult)
    QString EnteredID;
    TProfileBlock UserBlock;
};

class IAccountCheck {
public:
    virtual ~IAccountCheck() = default;
    virtual TAccountCheckResult CheckAccount(const TAccountCheckRequest &request) = 0;
};

// The program's form, TfrmZORLogin in its check-only mode, shown modally.
class TZorLoginAccountCheck : public IAccountCheck {
public:
    explicit TZorLoginAccountCheck(QWidget *owner = nullptr, TWorkStatus *status = nullptr)
        : owner_(owner), status_(status)
    {
    }
    TAccountCheckResult CheckAccount(const TAccountCheckRequest &request) override;

private:
    QWidget *owner_;
    TWorkStatus *status_;
};
