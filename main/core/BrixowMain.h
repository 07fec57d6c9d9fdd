#pragma once
// The top window of BrixoW. For now an empty window: its toolbar, menus and
// start-up work come with the top window itself.
#include <QMainWindow>

class TfrmBrixowMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmBrixowMain(QWidget *parent = nullptr);

    // Brings the window to the front, restored when minimised (a second
    // start asked for it).
    void BringToFront();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
};
