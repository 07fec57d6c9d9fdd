/*
 * Checks design codes typed by the user and records accepted ones in a list of recent codes.
 * CheckCodeText trims the text, optionally upper-cases ASCII letters and strips line breaks, then
 * refuses a code with full-width or invalid characters. GoOrun reports the outcome, writes the
 * cleaned code back to the caller, and on success adds the code to the list and sets Choice to 1.
 */
#include "main/shell/PopDesignController.h"

#include "main/shell/PopMruList.h"
#include "platform/AnsiQt.h"
#include "shared/text/CommMessages.h"
#include "shared/text/CommText.h"

namespace {

QString upperAscii(QString text)
{
    // Only the letters a to z change; all other characters, including full-width letters, stay as
    // they are.
    for (QChar &c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return text;
}

TMruList recentCodes(platform::Registry *given)
{
    return PopMruList(given, kPopDesignMruSection);
}

} // namespace

TDesignCodeCheck CheckCodeText(const QString &text, bool upperCase)
{
    TDesignCodeCheck check;
    check.Code = TrimBlanks(text).toString();
    if (upperCase)
        check.Code = upperAscii(check.Code);
    check.Code.remove(u'\r');
    check.Code.remove(u'\n');
    // An empty code returns before any check, with Outcome left at its default and no Error.
    if (check.Code.isEmpty())
        return check;
    check.Outcome = TDesignCodeOutcome::Refused;
    // A code whose ANSI-encoded length differs from its character count is refused as containing a
    // full-width character.
    if (platform::ansi::ansiLength(check.Code) != check.Code.size()) {
        check.Error = QStringLiteral("入力したコードに全角文字が含まれています");
        return check;
    }
    const QChar invalid = FindInvalidCodeChar(check.Code);
    if (!invalid.isNull()) {
        check.Error = QStringLiteral("入力したコードに不正な文字が含まれています→") + u'"' + invalid + u'"';
        return check;
    }
    check.Outcome = TDesignCodeOutcome::Accepted;
    return check;
}

TDesignCodeCheck CheckDesignCode(const QString &text)
{
    return CheckCodeText(text, true);
}

TPopDesignController::TPopDesignController(TPopDesignContext context) : ctx_(context) {}

bool TPopDesignController::GoOrun(QString &text)
{
    const TDesignCodeCheck check = CheckDesignCode(text);
    // The cleaned code is written back even when it is refused or empty.
    text = check.Code;
    switch (check.Outcome) {
    case TDesignCodeOutcome::Empty:
        return false;
    case TDesignCodeOutcome::Refused:
        ShowErrorMessage(check.Error);
        return false;
    case TDesignCodeOutcome::Accepted:
        break;
    }
    recentCodes(ctx_.MruStore).Add(check.Code);
    Choice = 1;
    return true;
}

QStringList TPopDesignController::RecentCodes() const
{
    return recentCodes(ctx_.MruStore).Items();
}
