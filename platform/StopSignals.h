#pragma once
// SIGTERM and SIGINT (the session ending, Ctrl+C) close the program as its
// window's close box would, so that its settings are written back.
#include <QObject>

class QSocketNotifier;

class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

signals:
    void stopRequested();

private:
    QSocketNotifier *notifier_ = nullptr;
};
