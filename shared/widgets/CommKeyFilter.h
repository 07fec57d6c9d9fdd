#pragma once
// Typing filter for edit fields: applies IsNumberKey, IsCodeChar or
// IsMailAddressChar to the text of each key press and to input-method
// commits. Editing and navigation keys (Backspace, Delete, arrows, Home, End,
// page keys, Tab, Return, Escape) and shortcuts (any chord with Ctrl or Meta,
// such as Ctrl+C/V/X/A/Z) pass by their key code, whatever text they carry, so
// that the fields stay editable. Pasted text is not filtered: check it with
// FindInvalidCodeChar.
#include <QObject>

enum class KeyCharKind { Number, Code, MailAddress };

class KeyCharFilter : public QObject {
    Q_OBJECT

public:
    explicit KeyCharFilter(KeyCharKind kind, QObject *parent = nullptr);

    // Installs a filter owned by the widget (or any QObject that gets the key events).
    static KeyCharFilter *install(QObject *target, KeyCharKind kind);

    KeyCharKind kind() const { return m_kind; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool allows(QChar c) const;

    KeyCharKind m_kind;
};
