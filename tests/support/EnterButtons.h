#pragma once
// The push buttons that Enter presses in a shown dialog: its default button
// and every auto-default one (Enter clicks the focused auto-default button,
// and one of them becomes the default that edits and radio buttons pass
// Enter on to). Header only.
#include <QPushButton>
#include <QStringList>
#include <QWidget>

namespace testsupport {

inline QStringList EnterButtons(const QWidget &dialog)
{
    QStringList names;
    for (const QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->isDefault() || b->autoDefault())
            names << (b->objectName().isEmpty() ? b->text() : b->objectName());
    return names;
}

} // namespace testsupport
