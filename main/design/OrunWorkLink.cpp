#include "main/design/OrunWorkLink.h"

#include "main/shell/BrixoJobScreens.h"
#include "main/shell/BrixoTabSet.h"
#include "main/shell/BrixoWork.h"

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

void TOrunWorkWindowLink::open(TBrixoScreen kind, TBrixoOpenRequest request)
{
    if (!work_)
        return;
    request.Sender = form_;
    work_->Open(kind, request);
}

void TOrunWorkWindowLink::OpenPeltForm(const QString &inputParts)
{
    TBrixoOpenRequest request;
    request.InputParts = inputParts;
    open(TBrixoScreen::Pelt, request);
}

void TOrunWorkWindowLink::SetSkipConfirm(bool skip)
{
    if (work_)
        work_->TabSet()->Registry.SkipConfirm = skip;
}

void TOrunWorkWindowLink::OpenKikakugaiList(const QString &catalogCode, const QString &partName,
                                            const brixo::TOrunParts &part)
{
    TBrixoOpenRequest request;
    request.CatalogCode = catalogCode;
    request.PartName = partName;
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
    return work_ && jobs_ && jobs_->canCreate(TBrixoScreen::Pelt);
}
