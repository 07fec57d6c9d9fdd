/*
 * Builds one row of a pop-up: a line edit that takes the spare width and a tool button whose
 * attached menu lists recent entries. The menu's contents come from the recent callback each time
 * it opens, and picking an entry writes it into the edit.
 */
#include "main/shell/PopFields.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

TPopField MakePopField(QWidget *parent, const QString &editName, const QString &buttonName,
                       const QString &buttonText, const QString &recentName, std::function<QStringList()> recent)
{
    TPopField field;
    field.Row = new QWidget(parent);
    auto *row = new QHBoxLayout(field.Row);
    row->setContentsMargins(0, 0, 0, 0);
    field.Edit = new QLineEdit(field.Row);
    field.Edit->setObjectName(editName);
    field.Edit->setMinimumWidth(180);
    field.Button = new QToolButton(field.Row);
    field.Button->setObjectName(buttonName);
    field.Button->setText(buttonText);
    field.Button->setPopupMode(QToolButton::MenuButtonPopup);
    field.Recent = new QMenu(field.Button);
    field.Recent->setObjectName(recentName);
    field.Button->setMenu(field.Recent);
    QLineEdit *edit = field.Edit;
    QMenu *menu = field.Recent;
    // The menu is emptied and refilled on every aboutToShow, so entries added since it last opened
    // appear. The callback is moved into the lambda and lives as long as the connection, which
    // ends with the menu.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, edit, recent = std::move(recent)] {
        menu->clear();
        for (const QString &entry : recent())
            menu->addAction(entry, edit, [edit, entry] { edit->setText(entry); });
    });
    row->addWidget(field.Edit, 1);
    row->addWidget(field.Button);
    return field;
}
