#pragma once
// A label for a path or code that may be longer than its room: it shows the
// text shortened in its middle, so both the start and the end (a folder's own
// name, a code's last dimensions) stay readable, and its hint shows it whole.
#include <QLabel>
#include <QString>

class QResizeEvent;

class TElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit TElidedLabel(QWidget *parent = nullptr);

    void SetFullText(const QString &text);
    QString FullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    QString full_;
};
