#pragma once
// The header's banner: the text runs once from the right edge to the left
// and the banner then reports that it stopped (the window shows the same
// text as a still label in its place).
#include <QTimer>
#include <QWidget>

class TScrollText : public QWidget {
    Q_OBJECT
public:
    explicit TScrollText(const QString &text, QWidget *parent = nullptr);
    QString text() const { return text_; }
    void start();

signals:
    void stopped();

protected:
    void paintEvent(QPaintEvent *event) override;
    QSize sizeHint() const override;

private:
    void step();

    QString text_;
    QTimer timer_;
    int offset_ = 0;
};
