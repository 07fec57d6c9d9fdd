/*
 * Removes Enter's implicit targets from a dialog's push buttons, and builds an OK and Cancel row
 * whose buttons are never auto-default.
 */
#include "shared/widgets/DialogKeys.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

void NoAutoDefaultButtons(QWidget &widget)
{
    for (QPushButton *button : widget.findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        // This also clears a default set earlier, for example in the designer, so afterwards no
        // button answers Enter.
        button->setDefault(false);
    }
}

QHBoxLayout *OkCancelRow(QDialog &dialog)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), &dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *b : {ok, cancel}) {
        // Only auto-default is cleared. The buttons are new, so neither of them can already be the
        // default.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return row;
}
