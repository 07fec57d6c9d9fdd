#pragma once
// The guide-book shell's one window: a frame whose guide-book pages are
// tabbed child windows, and the receiver of texts from other programs.
#include "companions/ebookbrixo/EbookReceiver.h"

#include <QMainWindow>

#include <memory>

class QMdiArea;

namespace Ui {
class TfrmEbookBMain;
}

class TfrmEbookBMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmEbookBMain(QWidget *parent = nullptr);
    ~TfrmEbookBMain() override;

    // Starts receiving on the user's channel of the window's name.
    bool OpenReceiver(const QString &name, QString *error = nullptr);
    const QString &ReceivedText() const { return receiver_.ReceivedText; }
    TEbookReceiver &Receiver() { return receiver_; }
    QMdiArea *MdiArea() const;

private:
    std::unique_ptr<Ui::TfrmEbookBMain> ui_;
    TEbookReceiver receiver_;
};
