/*
 * Serves the finder, the search page and the similar-product window by forwarding each host call.
 * Most calls go to the controller. Page and folder calls go to its Pages part, the bracket form to
 * its Work part, and only progress to the form. The object keeps no state beyond the optional
 * search-page pointer that SetOnlineSearch sets.
 */
#include "main/catalogue/GuidePlaces.h"

#include "main/catalogue/BrixoGuideController.h"

TGuidePlaces::TGuidePlaces(TBrixoGuideController &guide, TBrixoGuideView &view) : guide_(guide), view_(view) {}

int TGuidePlaces::SelectedCategory() const
{
    return guide_.SelectedCategory();
}

void TGuidePlaces::PushHistory(const QString &key, int kind, const QString &page)
{
    guide_.PushHistory(key, kind, page);
}

bool TGuidePlaces::BackEnabled() const
{
    return guide_.BackEnabled();
}

void TGuidePlaces::sbtnBackClick()
{
    guide_.sbtnBackClick();
}

void TGuidePlaces::SetNavigating(bool on)
{
    guide_.SetNavigating(on);
}

void TGuidePlaces::BringToFront(TGuideDisplay display)
{
    guide_.BringToFront(display);
}

const TCategoryTree &TGuidePlaces::CategoryTree() const
{
    return guide_.Tree();
}

void TGuidePlaces::SelectNode(int Index)
{
    guide_.SelectNode(Index);
}

void TGuidePlaces::ShowProgress(bool visible, int position, int maximum)
{
    // The one call answered by the form rather than the controller.
    view_.ShowProgress(visible, position, maximum);
}

bool TGuidePlaces::LoadPage(const QString &Page)
{
    return guide_.Pages().LoadPage(Page);
}

void TGuidePlaces::SetPageTitle(const QString &Text)
{
    guide_.Pages().SetPageTitle(Text);
}

void TGuidePlaces::SelectFirstProduct()
{
    guide_.Pages().SelectFirstProduct();
}

QString TGuidePlaces::BrixodbFolder() const
{
    return guide_.Pages().BrixodbFolder();
}

TCellPaths TGuidePlaces::CellPaths() const
{
    return guide_.Pages().CellPaths();
}

void TGuidePlaces::SelectCategoryByCode(const QString &Code)
{
    guide_.SelectCategoryByCode(Code);
}

bool TGuidePlaces::ShowCatalogPage(const QString &Page)
{
    return guide_.ShowCatalogPage(Page);
}

void TGuidePlaces::OpenPeltForm()
{
    guide_.Work().OpenPeltForm();
}

void TGuidePlaces::OpenDesign(const QString &code)
{
    guide_.OpenDesign(code);
}

QString TGuidePlaces::ProgramFolder() const
{
    return guide_.Pages().ProgramFolder();
}

void TGuidePlaces::FindNaviCode(const QString &code)
{
    guide_.FindNaviCode(code);
}

bool TGuidePlaces::SelectCategoryAndClick(const QString &code)
{
    return guide_.SelectCategoryAndClick(code);
}

bool TGuidePlaces::ShowLocalDocument(const QString &name)
{
    // False until SetOnlineSearch has supplied a search page; after that, the page's own result.
    return online_ && online_->ShowLocalDocument(name);
}

bool TGuidePlaces::FindPage(const QString &page)
{
    return guide_.FindPage(page);
}

void TGuidePlaces::SetRuijiEnabled(bool enabled)
{
    guide_.SetRuijiEnabled(enabled);
}

void TGuidePlaces::SetRuijiFlashing(bool on)
{
    guide_.SetRuijiFlashing(on);
}
