/*
 * Checks each typed character against the rule of the filter's kind. A key press carrying any
 * refused character is swallowed whole, while editing keys and Ctrl or Meta chords go through
 * untouched. Input-method commits are not swallowed: their refused characters are removed from the
 * commit string and the rest goes on. Every other event goes on to the default filtering.
 */
#include "shared/widgets/CommKeyFilter.h"

#include "shared/text/CommText.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

bool isEditingKey(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

} // namespace

KeyCharFilter::KeyCharFilter(KeyCharKind kind, QObject *parent) : QObject(parent), m_kind(kind) {}

KeyCharFilter *KeyCharFilter::install(QObject *target, KeyCharKind kind)
{
    // Parented to the target, so the filter is deleted along with it.
    auto *filter = new KeyCharFilter(kind, target);
    target->installEventFilter(filter);
    return filter;
}

bool KeyCharFilter::allows(QChar c) const
{
    switch (m_kind) {
    case KeyCharKind::Number:
        // The checks return a null QChar for a character they refuse; any other value lets it
        // through.
        return !IsNumberKey(c).isNull();
    case KeyCharKind::Code:
        return !IsCodeChar(c).isNull();
    case KeyCharKind::MailAddress:
        return !IsMailAddressChar(c).isNull();
    }
    return false;
}

bool KeyCharFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Decided by key code before the text is looked at, so a chord such as Ctrl+V passes
        // whatever text it carries.
        if (isEditingKey(key->key()) || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        // A key with no text, such as a function key, passes. With several characters, one refused
        // character blocks them all.
        for (QChar c : key->text()) {
            if (!allows(c))
                return true; // swallowed: the field never sees it
        }
        return false;
    }
    if (event->type() == QEvent::InputMethod) {
        auto *ime = static_cast<QInputMethodEvent *>(event);
        QString kept;
        for (QChar c : ime->commitString()) {
            if (allows(c))
                kept += c;
        }
        // The commit is rewritten only when something was dropped, keeping its replacement range.
        // The preedit text is not filtered.
        if (kept.size() != ime->commitString().size())
            ime->setCommitString(kept, ime->replacementStart(), ime->replacementLength());
        return false;
    }
    return QObject::eventFilter(watched, event);
}
