/*
 * Passes the navigator's tab and form requests to the form it lives in and to its work window.
 */
#include "main/catalogue/GuideWorkLink.h"

#include "main/shell/BrixoWork.h"
#include "shared/widgets/BrixoCustomForm.h"

TGuideWorkWindowLink::TGuideWorkWindowLink(TBrixoCustomForm &form, TfrmBrixoWork *work) : form_(&form), work_(work) {}

void TGuideWorkWindowLink::SetTabCaption(const QString &caption)
{
    // A QPointer turns null once its object is destroyed, so calls after closing are skipped.
    if (form_)
        form_->SetTabCaption(caption);
}

void TGuideWorkWindowLink::CloseTabLater()
{
    if (form_)
        form_->CloseTabLater();
}

void TGuideWorkWindowLink::OpenOrunForm(const QString &code)
{
    if (!work_)
        return;
    // Sets the order-code flag before Open and names this form as the request's sender.
    work_->SetIsOrderCode(true);
    TBrixoOpenRequest request;
    request.Sender = form_;
    request.Code = code;
    work_->Open(TBrixoScreen::Orun, request);
}

void TGuideWorkWindowLink::OpenPeltForm()
{
    // Nothing opens while the program has no bracket design screen.
    if (work_)
        work_->Open(TBrixoScreen::Pelt, TBrixoOpenRequest{});
}
