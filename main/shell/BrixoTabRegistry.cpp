/*
 * Keeps the work window's list of forms and decides whether a close may go ahead and whether a
 * design screen may open. Each entry pairs a class name, taken once when the form is appended,
 * with a guarded pointer that goes null when the form is deleted, so lookups must allow for
 * vanished forms. FormAt yields null for an index out of range. ConfirmClose and ConfirmCloseAll
 * only decide and leave removal to the caller; their yes/no questions go through askYesNo.
 */
#include "main/shell/BrixoTabRegistry.h"

#include "platform/StopSignals.h"
#include "platform/UserInterface.h"
#include "shared/text/CommMessages.h"
#include "shared/widgets/BrixoCustomForm.h"

#include <QGuiApplication>

namespace {

// Returns true only for a Yes answer; any other answer, such as a dismissed box, counts as No.
bool askYesNo(const QString &text)
{
    platform::MessageRequest request;
    request.kind = platform::MessageKind::Confirmation;
    request.caption = QGuiApplication::applicationDisplayName();
    request.text = text;
    request.buttons = platform::MessageButtons::YesNo;
    return platform::UserInterface::current().showMessage(request) == platform::MessageAnswer::Yes;
}

} // namespace

// The hard maximum is checked first, so a setting above it still refuses at the maximum: with
// setting 12, openCount 10 refuses; with setting 3, openCount 3 asks and openCount 2 opens.
TDesignLimit CheckDesignLimit(int openCount, int setting)
{
    if (openCount >= kMaxDesignScreens)
        return TDesignLimit::Refuse;
    if (openCount >= setting)
        return TDesignLimit::AskThenOpen;
    return TDesignLimit::Open;
}

TBrixoCustomForm *TBrixoTabRegistry::FormAt(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return entries_.at(index).Form.data();
}

int TBrixoTabRegistry::IndexOfForm(const TBrixoCustomForm *form) const
{
    if (!form)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (entries_.at(i).Form == form)
            return i;
    return -1;
}

int TBrixoTabRegistry::CountOf(const QString &className) const
{
    int n = 0;
    for (const Entry &entry : entries_)
        if (entry.ClassName == className)
            ++n;
    return n;
}

void TBrixoTabRegistry::Append(TBrixoCustomForm *form)
{
    entries_.append(Entry{form->ClassName(), form});
}

void TBrixoTabRegistry::RemoveAt(int index)
{
    if (index >= 0 && index < Count())
        entries_.removeAt(index);
}

void TBrixoTabRegistry::Move(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    entries_.move(from, to);
}

bool TBrixoTabRegistry::ConfirmClose(int index)
{
    TBrixoCustomForm *form = FormAt(index);
    if (form && form->Busy()) {
        ShowWarningMessage(QStringLiteral("処理中のため閉じることはできません。"));
        return false;
    }
    // A null form, already deleted, or an unmodified one closes without a question.
    if (!SkipConfirm && form && form->Modified && !askYesNo(QStringLiteral("現在の操作内容を破棄してよろしいですか？")))
        return false;
    SkipConfirm = false;
    return true;
}

bool TBrixoTabRegistry::ConfirmCloseAll() const
{
    // A stopping program (the session ends) asks nothing: it closes once the
    // busy screens have unwound, and what is not saved goes.
    const bool stopping = platform::stopRequested();
    bool modified = false;
    // The first busy form ends the scan, before any question about modified forms is asked.
    for (const Entry &entry : entries_) {
        if (!entry.Form)
            continue;
        if (entry.Form->Busy()) {
            if (!stopping)
                ShowWarningMessage(QStringLiteral("現在処理中の画面があるため閉じることはできません。"));
            return false;
        }
        modified = modified || entry.Form->Modified;
    }
    // One question covers all modified forms, and it is asked only when no form is busy and the
    // session is not stopping.
    return !modified || stopping ||
           askYesNo(QStringLiteral("全ての画面を閉じます。未保存の項目は破棄されます。よろしいですか？"));
}
