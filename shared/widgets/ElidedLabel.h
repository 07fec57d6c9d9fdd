#pragma once
// A label for a path or code that may be longer than its room: it shows the
// text shortened in its middle, so both the start and the end (a folder's own
// name, a code's last dimensions) stay readable, and its hint shows it whole.
#include <QLabel>
#include <QSize>
#include <QString>

class QResizeEvent;

class TElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit TElidedLabel(QWidget *parent = nullptr);

    void SetFullText(const QString &text);
    QString FullText() const { return full_; }

    // It asks for room for the whole text but takes what it gets, so a long
    // text never widens the window it stands in.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    QString full_;
};
