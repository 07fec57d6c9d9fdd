#pragma once
// The one CSV form of the program's lists and exchange files (the saved-parts
// list, import and export, the order history, conversion batches): CP932
// text, CR LF line ends, every field in double quotes, a double quote inside a
// field doubled. The reader takes back exactly what the writer writes.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace brixo::csv {

// One row with its CR LF. A field holding a character that has no CP932 form
// is refused (TBrixoError naming the row and the character) rather than
// written as "?". rowNumber counts from 1 and only names the row.
QByteArray WriteRow(const QStringList &fields, int rowNumber);
// Every row, numbered from 1.
QByteArray WriteRows(const QList<QStringList> &rows);

// Rows of a CSV text one at a time. Besides what the writer writes it takes
// unquoted fields, LF line ends and line breaks inside quotes. A row it cannot
// read (a quote left open, text after a closing quote, bytes that are no
// CP932) comes back with an error text and the reader goes on at the next row.
class TCsvReader {
public:
    explicit TCsvReader(QByteArray cp932);

    // The next row; false at the end. Empty lines are skipped.
    bool ReadRow(QStringList &fields);
    // The error of the row just read, named by the line it began on; empty
    // when it read cleanly.
    QString RowError() const;
    // The same error without the line, for a caller that numbers its rows
    // itself (records rather than lines).
    const QString &RowFault() const { return fault_; }
    // The line (from 1) the row just read began on.
    int RowLine() const { return rowLine_; }

private:
    QByteArray data_;
    qsizetype pos_ = 0;
    int line_ = 1;
    int rowLine_ = 0;
    QString fault_;
};

// Every row of a CSV text; the first row that cannot be read is refused with
// TBrixoError naming its line.
QList<QStringList> ReadRows(const QByteArray &cp932);

} // namespace brixo::csv
