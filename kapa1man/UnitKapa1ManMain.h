#pragma once
// The add-on machining manager's window: the flashing title, the log and
// the two buttons. It shows what its controller tells it and hands on the
// clicks; it closes only when the controller allows.
#include "kapa1man/Kapa1ManController.h"

#include <QTimer>
#include <QWidget>

#include <memory>

namespace Ui {
class TfrmKapa1ManMain;
}

class TfrmKapa1ManMain : public QWidget, public TKapa1ManView {
    Q_OBJECT
public:
    static constexpr int kTitleShownMs = 1000;
    static constexpr int kTitleHiddenMs = 800;

    explicit TfrmKapa1ManMain(TKapa1ManContext context, QWidget *parent = nullptr);
    ~TfrmKapa1ManMain() override;

    TKapa1ManController &controller() { return *controller_; }
    // False when the arguments were not valid: the window is not shown.
    bool created() const { return created_; }
    // A second start asked for this window.
    void BringToFront();
    // Ends the program whatever waits (the session ends).
    void ForceClose();

    void AppendLog(const QString &line) override;
    void SetTitleFlashing(bool on) override;
    void SetStopEnabled(bool enabled) override;
    void SetCloseEnabled(bool enabled) override;
    void SetPlace(const QRect &place) override;
    QRect Place() const override;
    bool IsMaximized() const override { return isMaximized(); }
    void CloseWindow() override;

signals:
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void flashTitle();

    std::unique_ptr<Ui::TfrmKapa1ManMain> ui_;
    std::unique_ptr<TKapa1ManController> controller_;
    QTimer timer3_; // the title's flashing
    bool created_ = false;
    bool shown_ = false;
    bool forced_ = false;
    bool destroyed_ = false;
};
