#pragma once
// The saved-parts screens' way to the work window that owns their tab.
#include "main/saved/FileMenteController.h"

#include <QPointer>

class TBrixoCustomForm;
class TBrixoJobFactory;
class TfrmBrixoWork;

class TSavedPartsWorkWindowLink : public TFileMenteWorkLink {
public:
    // work: the window the screen is a tab of (none: a screen on its own,
    // whose requests go nowhere); jobs: the screens that window can make.
    TSavedPartsWorkWindowLink(TBrixoCustomForm &form, TfrmBrixoWork *work, const TBrixoJobFactory *jobs);

    void SetTabCaption(const QString &caption) override;
    void CloseTabLater() override;
    bool CanOpen(TBrixoScreen kind) const override;
    void OpenSavedParts(TBrixoScreen kind, const QString &folder, const QString &fileName) override;
    bool OpenOrunForPart(const TOrunHandOver &handOver) override;

private:
    QPointer<TBrixoCustomForm> form_;
    QPointer<TfrmBrixoWork> work_;
    const TBrixoJobFactory *jobs_;
};
