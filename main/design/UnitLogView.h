#pragma once
// The design screen's server log in a modal window, with copy to the
// clipboard.
#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

class TfrmLogView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogView(QWidget *owner);

    // The lines shown (a copy: the log goes on without the window).
    void SetLog(const QStringList &lines);
    void btnCopyClick();

    QPlainTextEdit *memLogView = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *btnCopy = nullptr;
};
