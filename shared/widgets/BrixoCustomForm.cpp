/*
 * Base of the job forms: the close work runs at most once behind a flag, caption and close
 * requests go to the tab host only when one is set, and busy scopes raise and lower the form's
 * count.
 */
#include "shared/widgets/BrixoCustomForm.h"

TBrixoCustomForm::TBrixoCustomForm(QWidget *parent) : QWidget(parent) {}

TBrixoCustomForm::~TBrixoCustomForm() = default;

QString TBrixoCustomForm::ClassName() const
{
    return QString::fromLatin1(metaObject()->className());
}

void TBrixoCustomForm::RunCloseWork()
{
    if (closeWorkDone_)
        return;
    closeWorkDone_ = true;
    FormClose();
}

void TBrixoCustomForm::SetTabCaption(const QString &caption)
{
    if (tabHost_)
        tabHost_->SetTabCaption(this, caption);
}

void TBrixoCustomForm::CloseTabLater()
{
    if (tabHost_)
        tabHost_->CloseTabLater(this);
}

TBrixoBusyScope::TBrixoBusyScope(TBrixoCustomForm &form) : form_(&form)
{
    ++form.busyCount_;
}

TBrixoBusyScope::~TBrixoBusyScope()
{
    // The pointer is null once the form is gone, and a count already at zero stays there.
    if (form_ && form_->busyCount_ > 0)
        --form_->busyCount_;
}
