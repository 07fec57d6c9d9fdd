#pragma once
// An edit field of a pop-up with its button and the drop-down of recent
// entries: a chosen entry goes into the field.
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QMenu;
class QToolButton;
class QWidget;

struct TPopField {
    QWidget *Row = nullptr;
    QLineEdit *Edit = nullptr;
    QToolButton *Button = nullptr;
    QMenu *Recent = nullptr;
};

TPopField MakePopField(QWidget *parent, const QString &editName, const QString &buttonName,
                       const QString &buttonText, const QString &recentName, std::function<QStringList()> recent);
