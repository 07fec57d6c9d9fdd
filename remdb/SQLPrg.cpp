/*
 * Builds the progress dialog and the thousands-separated byte count it shows. track turns each
 * progress snapshot into the four Client* events through the stages Waiting, Connected, Sending,
 * Sent and Receiving, and finish moves Receiving to Done. Each handler rewrites the labels and the
 * bar, then repaints at once. lastCount_ keeps an unchanged byte count from raising ClientWork
 * again. The animation shows only if the dialog was built with animation on, and it starts when
 * the dialog is shown.
 */
#include "remdb/SQLPrg.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace remdb {

namespace {

const char *const kSending = "サーバーに処理内容を送信しています。しばらくお待ちください。";
const char *const kReceiving = "サーバーより処理結果を受信しています。しばらくお待ちください。";

// A sheet moving from one folder to the other, in a loop.
class CopyAnimation : public QWidget {
public:
    explicit CopyAnimation(QWidget *parent) : QWidget(parent)
    {
        // 60 ms per frame over 32 frames gives one loop about every 1.9 seconds.
        timer_.setInterval(60);
        connect(&timer_, &QTimer::timeout, this, [this] {
            frame_ = (frame_ + 1) % 32;
            update();
        });
    }
    void play() { timer_.start(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int h = height();
        p.setBrush(QColor(230, 190, 90));
        p.drawRect(10, h / 2 - 12, 40, 28);
        p.drawRect(width() - 50, h / 2 - 12, 40, 28);
        // Across frames 0 to 31, x runs from 40 to width - 60, and y rises on a half sine arc up
        // to 18 px above its base. Example: at a width of 272, x goes from 40 to 212.
        const int x = 40 + (width() - 100) * frame_ / 31;
        const int y = h / 2 - 10 - int(18.0 * std::sin(3.14159 * frame_ / 31.0));
        p.setBrush(Qt::white);
        p.drawRect(x, y, 16, 20);
    }

private:
    QTimer timer_;
    int frame_ = 0;
};

} // namespace

// 0 gives empty text. A comma goes before a digit when the digits from it to the end number a
// multiple of three. Example: 1234567 has 7 digits, so commas go before indices 1 and 4, giving
// "1,234,567".
std::string formatCount(std::int64_t count)
{
    if (count == 0)
        return {};
    const bool negative = count < 0;
    std::string digits = std::to_string(negative ? -count : count);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

TfrmSQLPrg::TfrmSQLPrg(bool animation) : QDialog(nullptr), animation_(animation)
{
    setObjectName(QStringLiteral("frmSQLPrg"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The dialog deletes itself when closed, so no pointer to it may be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("処理中..."));
    setFixedSize(302, 145);
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);

    anStatus = new CopyAnimation(this);
    anStatus->setObjectName(QStringLiteral("anStatus"));
    anStatus->setGeometry(16, 0, 272, 60);
    lblMsg1 = new QLabel(QStringLiteral("サーバーに接続しています。しばらくお待ちください。"), this);
    lblMsg1->setObjectName(QStringLiteral("lblMsg1"));
    lblMsg1->setGeometry(16, 64, 273, 33);
    lblMsg1->setWordWrap(true);
    pgStatus = new QProgressBar(this);
    pgStatus->setObjectName(QStringLiteral("pgStatus"));
    pgStatus->setGeometry(16, 100, 273, 17);
    pgStatus->setTextVisible(false);
    pgStatus->setRange(0, 100);
    pgStatus->setValue(0);
    lblMsg2 = new QLabel(this);
    lblMsg2->setObjectName(QStringLiteral("lblMsg2"));
    lblMsg2->setGeometry(16, 124, 273, 12);
    lblMsg2->setAlignment(Qt::AlignCenter);
}

void TfrmSQLPrg::showEvent(QShowEvent *event)
{
    // The dialog is centred on the primary screen each time it is shown. If there is no primary
    // screen, it stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    anStatus->setVisible(animation_);
    if (animation_)
        static_cast<CopyAnimation *>(anStatus)->play();
    QDialog::showEvent(event);
}

void TfrmSQLPrg::ClientConnected()
{
    lblMsg1->clear();
    lblMsg2->clear();
    pgStatus->setValue(0);
}

void TfrmSQLPrg::ClientWorkBegin(WorkMode mode, std::int64_t max)
{
    lblMsg1->setText(QString::fromUtf8(mode == WorkMode::Sending ? kSending : kReceiving));
    lblMsg2->clear();
    // Clamped to what the bar holds.
    pgStatus->setRange(0, int(std::min<std::int64_t>(std::max<std::int64_t>(max, 0), INT32_MAX)));
    pgStatus->setValue(0);
    repaint();
}

void TfrmSQLPrg::ClientWork(WorkMode mode, std::int64_t count)
{
    const bool sending = mode == WorkMode::Sending;
    lblMsg1->setText(QString::fromUtf8(sending ? kSending : kReceiving));
    const QString number = QString::fromStdString(formatCount(count));
    lblMsg2->setText(
        (sending ? QStringLiteral("%1 バイトを送信しました。") : QStringLiteral("%1 バイトを受信しました。"))
            .arg(number));
    // The value is capped at the bar's maximum, so a count past the announced total fills the bar
    // without exceeding it.
    pgStatus->setValue(int(std::min<std::int64_t>(count, pgStatus->maximum())));
    repaint();
}

void TfrmSQLPrg::ClientWorkEnd(WorkMode mode)
{
    lblMsg1->setText(mode == WorkMode::Sending
                         ? QStringLiteral("サーバーで処理を実行しています。しばらくお待ちください。")
                         : QStringLiteral("受信が完了しました。"));
    lblMsg2->clear();
    repaint();
}

void TfrmSQLPrg::track(const platform::HttpProgress &p)
{
    // The first snapshot with any non-zero field counts as the connection.
    if (stage_ == Stage::Waiting && (p.uploadTotal > 0 || p.uploaded > 0 || p.downloaded > 0 || p.downloadTotal > 0)) {
        ClientConnected();
        stage_ = Stage::Connected;
    }
    // Sending starts only once upload bytes show up. A request with no upload goes from Connected
    // straight to Receiving below.
    if (stage_ == Stage::Connected && (p.uploadTotal > 0 || p.uploaded > 0)) {
        ClientWorkBegin(WorkMode::Sending, p.uploadTotal);
        stage_ = Stage::Sending;
        // Reset to -1 so that the first count, even 0, is reported.
        lastCount_ = -1;
    }
    if (stage_ == Stage::Sending) {
        if (p.uploaded != lastCount_) {
            ClientWork(WorkMode::Sending, p.uploaded);
            lastCount_ = p.uploaded;
        }
        // Sending ends when the total is reached, or as soon as download bytes arrive while the
        // upload total is still unknown.
        if ((p.uploadTotal > 0 && p.uploaded >= p.uploadTotal) || p.downloaded > 0) {
            ClientWorkEnd(WorkMode::Sending);
            stage_ = Stage::Sent;
        }
    }
    if ((stage_ == Stage::Connected || stage_ == Stage::Sent) && (p.downloaded > 0 || p.downloadTotal > 0)) {
        ClientWorkBegin(WorkMode::Receiving, p.downloadTotal);
        stage_ = Stage::Receiving;
        lastCount_ = -1;
    }
    if (stage_ == Stage::Receiving && p.downloaded != lastCount_) {
        ClientWork(WorkMode::Receiving, p.downloaded);
        lastCount_ = p.downloaded;
    }
}

void TfrmSQLPrg::finish()
{
    // An end event is raised only if receiving had begun; otherwise finish does nothing.
    if (stage_ == Stage::Receiving) {
        ClientWorkEnd(WorkMode::Receiving);
        stage_ = Stage::Done;
    }
}

} // namespace remdb
