/*
 * Runs the search pop-up's two searches. Each cleans the typed text and refuses it when empty;
 * otherwise it records the text in its own recent list and leaves the choice and text for the
 * caller.
 */
#include "main/shell/PopKensakuController.h"

#include "main/shell/PopMruList.h"
#include "shared/text/CommText.h"

TPopKensakuController::TPopKensakuController(TPopKensakuContext context) : ctx_(context) {}

bool TPopKensakuController::FindNavi(const QString &text)
{
    // Only the code is folded to half width. The name search trims blanks but keeps full-width
    // characters.
    const QString code = TrimBlanks(ToHalfWidth(text)).toString();
    if (code.isEmpty())
        return false;
    PopMruList(ctx_.MruStore, kPopKensakuNaviSection).Add(code);
    Choice = 2;
    ChoiceText = code;
    return true;
}

bool TPopKensakuController::FindName(const QString &text)
{
    const QString name = TrimBlanks(text).toString();
    if (name.isEmpty())
        return false;
    PopMruList(ctx_.MruStore, kPopKensakuNameSection).Add(name);
    Choice = 4;
    ChoiceText = name;
    return true;
}

QStringList TPopKensakuController::RecentCodes() const
{
    return PopMruList(ctx_.MruStore, kPopKensakuNaviSection).Items();
}

QStringList TPopKensakuController::RecentNames() const
{
    return PopMruList(ctx_.MruStore, kPopKensakuNameSection).Items();
}
