#pragma once
// The navigator's way to the work window that owns its tab.
#include "main/catalogue/BrixoGuideController.h"

#include <QPointer>

class TBrixoCustomForm;
class TfrmBrixoWork;

class TGuideWorkWindowLink : public TGuideWorkLink {
public:
    // work: the window the navigator is a tab of (none: a navigator on its
    // own, whose requests go nowhere).
    TGuideWorkWindowLink(TBrixoCustomForm &form, TfrmBrixoWork *work);
    void SetTabCaption(const QString &caption) override;
    void CloseTabLater() override;
    void OpenOrunForm(const QString &code) override;
    void OpenPeltForm() override;

private:
    QPointer<TBrixoCustomForm> form_;
    QPointer<TfrmBrixoWork> work_;
};
