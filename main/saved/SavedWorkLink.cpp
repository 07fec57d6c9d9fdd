/*
 * Gives the saved-parts screens access to their tab, through the form, and to other screens,
 * through the work window and job factory. Each call first checks the pointers it needs. Without a
 * work window nothing opens, and OpenOrunForPart returns false.
 */
#include "main/saved/SavedWorkLink.h"

#include "main/shell/BrixoJobScreens.h"
#include "main/shell/BrixoWork.h"
#include "shared/widgets/BrixoCustomForm.h"

TSavedPartsWorkWindowLink::TSavedPartsWorkWindowLink(TBrixoCustomForm &form, TfrmBrixoWork *work,
                                                     const TBrixoJobFactory *jobs)
    : form_(&form), work_(work), jobs_(jobs)
{
}

void TSavedPartsWorkWindowLink::SetTabCaption(const QString &caption)
{
    if (form_)
        form_->SetTabCaption(caption);
}

void TSavedPartsWorkWindowLink::CloseTabLater()
{
    if (form_)
        form_->CloseTabLater();
}

bool TSavedPartsWorkWindowLink::CanOpen(TBrixoScreen kind) const
{
    // Opening needs both a work window and a job factory that can create that screen.
    return work_ && jobs_ && jobs_->canCreate(kind);
}

void TSavedPartsWorkWindowLink::OpenSavedParts(TBrixoScreen kind, const QString &folder, const QString &fileName)
{
    if (!work_)
        return;
    TBrixoOpenRequest request;
    request.Sender = form_;
    request.Folder = folder;
    request.FileName = fileName;
    work_->Open(kind, request);
}

bool TSavedPartsWorkWindowLink::OpenOrunForPart(const TOrunHandOver &handOver)
{
    if (!work_)
        return false;
    // Read by the design tab opened without a Sender, once.
    work_->IsOrderCode = handOver.IsOrderCode;
    work_->PartFilePath = handOver.PartFilePath;
    work_->SkipFirstCheck = handOver.SkipFirstCheck;
    TBrixoOpenRequest request;
    request.Code = handOver.Code;
    request.InputParts = handOver.InputParts;
    request.StackPanel = handOver.StackPanel;
    request.Position = handOver.Position;
    // True only when the work window returned a screen.
    return work_->Open(TBrixoScreen::Orun, request) != nullptr;
}
