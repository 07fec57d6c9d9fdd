#pragma once
// The application's hidden main form: never shown; closing it ends the run.
#include <QWidget>

class TfrmBrixoDummyMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmBrixoDummyMain(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
};
