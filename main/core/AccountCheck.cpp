#include "main/core/AccountCheck.h"

#include "main/core/ZorLogin.h"

#include <QPointer>

TAccountCheckResult TZorLoginAccountCheck::CheckAccount(const TAccountCheckRequest &request)
{
    TAccountCheckResult result;
    QPointer<TfrmZORLogin> form = new TfrmZORLogin(owner_, status_);
    form->CheckOnly = true;
    if (!request.Title.isEmpty())
        form->SetTitle(request.Title);
    form->SetAutoStart(request.AutoStart);
    form->ShowModal();
    // A stop signal may have taken the form with its owner during the wait.
    if (!form)
        return result;
    result.Cancelled = form->LoginResult == -1;
    result.Checked = !result.Cancelled && form->CheckResult;
    result.EnteredID = form->EnteredID;
    result.UserBlock = form->UserBlock;
    delete form;
    return result;
}
