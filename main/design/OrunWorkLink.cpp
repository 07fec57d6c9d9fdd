#include "OrunWorkLink.h"

#include "BrixoJobScreens.h"
#include "BrixoTabSet.h"
#include "BrixoWork.h"

TOrunWorkWindowLink::TOrunWorkWindowLink(TBrixoCustomForm &form, TfrmBrixoWork *work, const TBrixoJobFactory *jobs)
    : form_(&form), work_(work), jobs_(jobs)
{
}

void TOrunWorkWindowLink::SetTabCaption(const QString &caption)
{
    if (work_)
        work_->SetTabCaption(form_, caption);
}

void TOrunWorkWindowLink::CloseTabLater()
{
    if (work_)
        work_->CloseTabLater(form_);
}

void TOrunWorkWindowLink::OpenPeltForm(const QString &inputParts)
{
    if (!work_)
        return;
    TBrixoOpenRequest request;
    request.Sender = form_;
    request.InputParts = inputParts;
    work_->Open(TBrixoScreen::Pelt, request);
}

void TOrunWorkWindowLink::SetSkipConfirm(bool skip)
{
    if (work_)
        work_->TabSet()->Registry.SkipConfirm = skip;
}

void TOrunWorkWindowLink::OpenKikakugaiList(const QString &catalogCode, const QString &partName,
                                            const brixo::TOrunParts &part)
{
    if (!work_)
        return;
    TBrixoOpenRequest request;
    request.Sender = form_;
    request.CatalogCode = catalogCode;
    request.PartName = partName;
    request.Part = &part;
    work_->Open(TBrixoScreen::KikakugaiList, request);
}

void TOrunWorkWindowLink::OpenEsteOrder(const QString &folder, const QString &fileName)
{
    if (!work_)
        return;
    TBrixoOpenRequest request;
    request.Sender = form_;
    request.Folder = folder;
    request.FileName = fileName;
    work_->Open(TBrixoScreen::EsteOrder, request);
}

bool TOrunWorkWindowLink::CanOpenPelt() const
{
    return work_ && jobs_ && jobs_->canCreate(TBrixoScreen::Pelt);
}
