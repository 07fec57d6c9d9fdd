#pragma once
// The design screens' way to the work window that owns their tab: the parts
// design screen's link, and the bracket page's (its hand-over and new tabs).
#include "main/core/BrixoScreens.h"
#include "main/design/OrunController.h"
#include "shared/pages/PeltXML.h"

#include <QPointer>

class TBrixoCustomForm;
class TBrixoJobFactory;
class TfrmBrixoWork;

class TOrunWorkWindowLink : public TOrunWorkLink, public IPeltWorkLink {
public:
    // work: the window the screen is a tab of (none: a screen on its own,
    // whose requests go nowhere); jobs: the screens that window can make.
    TOrunWorkWindowLink(TBrixoCustomForm &form, TfrmBrixoWork *work, const TBrixoJobFactory *jobs);

    void SetTabCaption(const QString &caption) override;
    void CloseTabLater() override;
    bool OpenPeltForm(const QString &inputParts) override;
    // IPeltWorkLink
    void SetIsOrderCode(bool orderCode) override;
    bool OpenOrunForm(const QString &code, const QString &inputParts, const QString &stackPanel) override;
    void SetSkipConfirm(bool skip) override;
    void OpenKikakugaiList(const QString &catalogCode, const QString &partName,
                           const brixo::TOrunParts &part) override;
    void OpenEsteOrder(const QString &folder, const QString &fileName) override;
    bool CanOpenPelt() const override;

private:
    // The screen of the kind, asked for by this one (withSender: with this
    // screen as its sender). True when it opened or activated one.
    bool open(TBrixoScreen kind, TBrixoOpenRequest request, bool withSender = true);

    QPointer<TBrixoCustomForm> form_;
    QPointer<TfrmBrixoWork> work_;
    const TBrixoJobFactory *jobs_;
};
