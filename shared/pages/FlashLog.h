#pragma once
// The bridge log of a design screen: what the page asked and what the
// program answered, for the screen's maintenance tab. It starts afresh above
// 1000 lines, so that a long session does not grow it without end.
#include <QObject>
#include <QStringList>

class TFlashLog : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 1000;

    using QObject::QObject;

    void Add(const QString &line);
    const QStringList &Lines() const { return lines_; }
    void Clear();

signals:
    void cleared();
    void lineAdded(const QString &line);

private:
    QStringList lines_;
};
