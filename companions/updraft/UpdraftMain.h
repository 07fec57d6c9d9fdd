#pragma once
// The updater's one small window: the address, the progress text, the log
// and the stop button. It shows what its controller tells it and forwards
// the clicks; the road itself is the controller's.
#include "companions/updraft/UpdraftController.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TfrmMain : public QWidget, private TUpdraftView {
    Q_OBJECT
public:
    explicit TfrmMain(TUpdraftContext context, QWidget *parent = nullptr);
    ~TfrmMain() override;

    TUpdraftController &Controller() { return *controller_; }

signals:
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // TUpdraftView
    void SetUrlText(const QString &text) override;
    void SetStatusText(const QString &text) override;
    void SetProgressMax(qint64 value) override;
    void SetProgress(qint64 value) override;
    void AppendLog(const QString &line) override;
    void SetStopVisible(bool visible) override;
    void SetCloseVisible(bool visible) override;
    void CloseWindow() override;
    void ProcessEvents() override;

    std::unique_ptr<TUpdraftController> controller_;
    bool shown_ = false;
    int barShift_ = 0;
    QLabel *ibDLFileURL_ = nullptr;
    QLabel *plProgress_ = nullptr;
    QProgressBar *ProgressBar_ = nullptr;
    QPlainTextEdit *memLog_ = nullptr;
    QPushButton *btnStart_ = nullptr;
    QPushButton *btnStop_ = nullptr;
    QPushButton *btnClose_ = nullptr;
};
