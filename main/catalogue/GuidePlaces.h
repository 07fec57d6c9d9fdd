#pragma once
// The navigator as its docked forms and the similar-product window see it:
// one object answers the finder, the product search page and the
// similar-product window with the navigator's controller and form.
#include "main/catalogue/OnlineKensakuController.h"
#include "main/catalogue/PartsFindController.h"
#include "main/catalogue/SerchNaviCodeController.h"

class TBrixoGuideController;
class TBrixoGuideView;

class TGuidePlaces : public TPartsFindHost, public TOnlineKensakuHost, public TSerchNaviCodeHost {
public:
    TGuidePlaces(TBrixoGuideController &guide, TBrixoGuideView &view);

    // The product search page the similar-product window shows documents in.
    void SetOnlineSearch(TOnlineKensakuController *online) { online_ = online; }

    // Both hosts
    int SelectedCategory() const override;
    void PushHistory(const QString &key, int kind, const QString &page) override;
    bool BackEnabled() const override;
    void sbtnBackClick() override;
    void SetNavigating(bool on) override;
    void BringToFront(TGuideDisplay display) override;

    // TPartsFindHost
    const TCategoryTree &CategoryTree() const override;
    void SelectNode(int Index) override;
    void ShowProgress(bool visible, int position, int maximum) override;
    bool LoadPage(const QString &Page) override;
    void SetPageTitle(const QString &Text) override;
    void SelectFirstProduct() override;
    QString BrixodbFolder() const override;
    TCellPaths CellPaths() const override;

    // TOnlineKensakuHost
    void SelectCategoryByCode(const QString &Code) override;
    bool ShowCatalogPage(const QString &Page) override;
    void OpenPeltForm() override;
    void OpenDesign(const QString &code) override;
    QString ProgramFolder() const override;

    // TSerchNaviCodeHost
    void FindNaviCode(const QString &code) override;
    bool SelectCategoryAndClick(const QString &code) override;
    bool ShowLocalDocument(const QString &name) override;
    bool FindPage(const QString &page) override;
    void SetRuijiEnabled(bool enabled) override;
    void SetRuijiFlashing(bool on) override;

private:
    TBrixoGuideController &guide_;
    TBrixoGuideView &view_;
    TOnlineKensakuController *online_ = nullptr;
};
