/*
 * A modal dialog that shows a copy of the log's lines in a text area that does not wrap. One
 * button copies all of the text to the clipboard, and 閉じる accepts the dialog.
 */
#include "main/design/UnitLogView.h"

#include "shared/widgets/DialogKeys.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLogView::TfrmLogView(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmLogView"));
    setWindowTitle(QStringLiteral("frmLogView"));
    resize(720, 480);
    auto *layout = new QVBoxLayout(this);
    memLogView = new QPlainTextEdit(this);
    memLogView->setObjectName(QStringLiteral("memLogView"));
    memLogView->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(memLogView, 1);
    auto *buttons = new QHBoxLayout;
    btnCopy = new QPushButton(QStringLiteral("クリップボードにコピー"), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    Button1 = new QPushButton(QStringLiteral("閉じる"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    buttons->addWidget(btnCopy);
    buttons->addStretch();
    buttons->addWidget(Button1);
    layout->addLayout(buttons);
    connect(btnCopy, &QPushButton::clicked, this, &TfrmLogView::btnCopyClick);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    NoAutoDefaultButtons(*this);
}

void TfrmLogView::SetLog(const QStringList &lines)
{
    // Joining with '\n' undoes ShowLogViewer's split, so the text shows line for line.
    memLogView->setPlainText(lines.join(u'\n'));
}

void TfrmLogView::btnCopyClick()
{
    // Selecting everything first makes copy() take the whole text rather than the user's
    // selection. The text stays selected afterward.
    memLogView->selectAll();
    memLogView->copy();
}
