/*
 * Forwards the design screens' requests to the work window that owns their tab. Caption and close
 * go to the form. Each screen request is packed into a TBrixoOpenRequest and passed to the work
 * window's Open through the private open helper. Form and work window are both held by QPointer,
 * so every call checks them first. When either is gone or was never given, a call does nothing or
 * returns false.
 */
#include "main/design/OrunWorkLink.h"

#include "main/shell/BrixoJobScreens.h"
#include "main/shell/BrixoTabSet.h"
#include "main/shell/BrixoWork.h"
#include "shared/widgets/BrixoCustomForm.h"

TOrunWorkWindowLink::TOrunWorkWindowLink(TBrixoCustomForm &form, TfrmBrixoWork *work, const TBrixoJobFactory *jobs)
    : form_(&form), work_(work), jobs_(jobs)
{
}

void TOrunWorkWindowLink::SetTabCaption(const QString &caption)
{
    if (form_)
        form_->SetTabCaption(caption);
}

void TOrunWorkWindowLink::CloseTabLater()
{
    if (form_)
        form_->CloseTabLater();
}

// Unless withSender is false, this form is set as the sender so the opened screen knows who asked.
// The result only says whether Open returned a screen. A missing work window counts as not opened.
bool TOrunWorkWindowLink::open(TBrixoScreen kind, TBrixoOpenRequest request, bool withSender)
{
    if (!work_)
        return false;
    if (withSender)
        request.Sender = form_;
    return work_->Open(kind, request) != nullptr;
}

bool TOrunWorkWindowLink::OpenPeltForm(const QString &inputParts)
{
    TBrixoOpenRequest request;
    request.InputParts = inputParts;
    return open(TBrixoScreen::Pelt, request);
}

void TOrunWorkWindowLink::SetIsOrderCode(bool orderCode)
{
    if (work_)
        work_->SetIsOrderCode(orderCode);
}

bool TOrunWorkWindowLink::OpenOrunForm(const QString &code, const QString &inputParts, const QString &stackPanel)
{
    TBrixoOpenRequest request;
    request.Code = code;
    request.InputParts = inputParts;
    request.StackPanel = stackPanel;
    // With no sender: the hand-over starts a design of its own, as one from
    // the top window does.
    return open(TBrixoScreen::Orun, request, false);
}

void TOrunWorkWindowLink::SetSkipConfirm(bool skip)
{
    // The flag is set on the work window's tab set registry, not on this screen.
    if (work_)
        work_->TabSet()->Registry.SkipConfirm = skip;
}

void TOrunWorkWindowLink::OpenKikakugaiList(const QString &catalogCode, const QString &partName,
                                            const brixo::TOrunParts &part)
{
    TBrixoOpenRequest request;
    request.CatalogCode = catalogCode;
    request.PartName = partName;
    // The request carries a pointer to the caller's part, not a copy.
    request.Part = &part;
    open(TBrixoScreen::KikakugaiList, request);
}

void TOrunWorkWindowLink::OpenEsteOrder(const QString &folder, const QString &fileName)
{
    TBrixoOpenRequest request;
    request.Folder = folder;
    request.FileName = fileName;
    open(TBrixoScreen::EsteOrder, request);
}

bool TOrunWorkWindowLink::CanOpenPelt() const
{
    // True only when a work window is attached and its job factory can create a bracket screen.
    return work_ && jobs_ && jobs_->canCreate(TBrixoScreen::Pelt);
}
