#pragma once
// The progress window shown while a request runs: what the transfer is
// doing, the byte count and a small looping animation. It has no button; a
// request cannot be cancelled from it.
#include "platform/HttpClient.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QProgressBar;

namespace remdb {

enum class WorkMode { Sending, Receiving };

// Count formatted by the pattern "#,#": thousands separated, 0 as empty text.
std::string formatCount(std::int64_t count);

class TfrmSQLPrg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSQLPrg(bool animation);

    // The transfer's four events.
    void ClientConnected();
    void ClientWorkBegin(WorkMode mode, std::int64_t max);
    void ClientWork(WorkMode mode, std::int64_t count);
    void ClientWorkEnd(WorkMode mode);

    // Turns a progress snapshot of the transfer into the events above.
    void track(const platform::HttpProgress &progress);
    // The answer is in.
    void finish();

    QLabel *lblMsg1 = nullptr;
    QProgressBar *pgStatus = nullptr;
    QLabel *lblMsg2 = nullptr;
    QWidget *anStatus = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class Stage { Waiting, Connected, Sending, Sent, Receiving, Done };
    Stage stage_ = Stage::Waiting;
    std::int64_t lastCount_ = -1;
    bool animation_ = true;
};

} // namespace remdb
