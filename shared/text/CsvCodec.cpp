/*
 * Writes and reads the program's CSV form in CP932. WriteRow strictly encodes each field, then
 * quotes it and doubles any quote inside. TCsvReader walks its byte buffer with a position and a
 * line counter, returns one row per ReadRow call and records a fault text for that row. ReadRows
 * turns the first such fault into an exception.
 */
#include "shared/text/CsvCodec.h"

#include "platform/AnsiQt.h"
#include "shared/text/BrixoError.h"

namespace brixo::csv {

namespace {

// Finds the character that made strict encoding fail, taking a surrogate pair as one character so
// the message names a whole character. Empty when every character encodes.
QString firstUnencodable(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        // A high surrogate at the very end of the text is tested alone.
        const int width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, width);
        const QByteArray utf8 = one.toUtf8();
        if (!platform::ansi::canEncode(std::string_view(utf8.constData(), size_t(utf8.size()))))
            return one;
        // Steps over the low half of a pair just tested.
        i += width - 1;
    }
    return QString();
}

} // namespace

QByteArray WriteRow(const QStringList &fields, int rowNumber)
{
    QByteArray row;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString &field = fields.at(i);
        QByteArray bytes;
        try {
            // Quotes are doubled in the encoded bytes; CP932 trail bytes start at 0x40, so a 0x22
            // byte is always a real quote.
            bytes = platform::ansi::fromUnicodeStrict(field);
        } catch (const platform::ansi::CodecError &) {
            throw TBrixoError(QStringLiteral("%1行目の「%2」はCSVファイルに書けない文字です。")
                                  .arg(rowNumber)
                                  .arg(firstUnencodable(field)));
        }
        if (i > 0)
            row += ',';
        row += '"';
        // E.g. the field a"b is written as "a""b".
        row += bytes.replace('"', "\"\"");
        row += '"';
    }
    row += "\r\n";
    return row;
}

QByteArray WriteRows(const QList<QStringList> &rows)
{
    QByteArray text;
    for (qsizetype i = 0; i < rows.size(); ++i)
        text += WriteRow(rows.at(i), int(i + 1));
    return text;
}

TCsvReader::TCsvReader(QByteArray cp932) : data_(std::move(cp932)) {}

bool TCsvReader::ReadRow(QStringList &fields)
{
    fields.clear();
    // Both the fields and the fault are reset first, so a row read after a faulty one starts
    // clean.
    fault_.clear();
    const qsizetype n = data_.size();
    // Empty lines are no rows.
    while (pos_ < n && (data_[pos_] == '\r' || data_[pos_] == '\n')) {
        // Only LF advances the line count, so a CR LF pair counts once.
        if (data_[pos_] == '\n')
            ++line_;
        ++pos_;
    }
    if (pos_ >= n)
        return false;
    // The row's starting line is fixed before quoted line breaks advance line_.
    rowLine_ = line_;

    QByteArray field;
    bool badBytes = false;
    // Each field is decoded strictly. Bytes that are not valid CP932 are decoded leniently instead
    // and mark the row faulty, so the row still has all its fields.
    const auto endField = [&] {
        try {
            fields.append(QString::fromStdString(
                platform::ansi::decodeStrict(std::string_view(field.constData(), size_t(field.size())))));
        } catch (const platform::ansi::CodecError &) {
            badBytes = true;
            fields.append(platform::ansi::toUnicode(field));
        }
        field.clear();
    };
    // Skips to the next line after a row that cannot be read.
    const auto fail = [&](const QString &text) {
        // Drops the rest of the physical line and closes the field read so far, so the row keeps
        // its partial fields and the next call starts on the following line. It returns before the
        // bad-bytes check, so this fault text is not replaced.
        fault_ = text;
        while (pos_ < n && data_[pos_] != '\n')
            ++pos_;
        if (pos_ < n) {
            ++pos_;
            ++line_;
        }
        endField();
        return true;
    };

    for (;;) {
        if (pos_ < n && data_[pos_] == '"') {
            ++pos_;
            for (;;) {
                if (pos_ >= n)
                    return fail(QStringLiteral("閉じていない「\"」があります。"));
                const char c = data_[pos_++];
                if (c == '"') {
                    // A doubled quote inside quotes stands for one quote and does not close the
                    // field.
                    if (pos_ < n && data_[pos_] == '"') {
                        field += '"';
                        ++pos_;
                        continue;
                    }
                    break;
                }
                // A line break inside quotes stays in the field and still advances the line count.
                if (c == '\n')
                    ++line_;
                field += c;
            }
            // After a closing quote only a comma, a line end or the end may follow; "ab"c fails.
            if (pos_ < n && data_[pos_] != ',' && data_[pos_] != '\r' && data_[pos_] != '\n')
                return fail(QStringLiteral("「\"」の後に余分な文字があります。"));
        } else {
            // An unquoted field takes its bytes as they are, quotes included.
            while (pos_ < n && data_[pos_] != ',' && data_[pos_] != '\r' && data_[pos_] != '\n')
                field += data_[pos_++];
        }
        endField();
        // A comma just before the line end makes the next pass append one more empty field.
        if (pos_ < n && data_[pos_] == ',') {
            ++pos_;
            continue;
        }
        // CR LF, LF or the end ends the row.
        if (pos_ < n && data_[pos_] == '\r')
            ++pos_;
        if (pos_ < n && data_[pos_] == '\n') {
            ++pos_;
            ++line_;
        }
        break;
    }
    if (badBytes)
        fault_ = QStringLiteral("Shift-JISとして読めない文字があります。");
    return true;
}

QString TCsvReader::RowError() const
{
    return fault_.isEmpty() ? QString() : QStringLiteral("%1行目：").arg(rowLine_) + fault_;
}

QList<QStringList> ReadRows(const QByteArray &cp932)
{
    QList<QStringList> rows;
    TCsvReader reader(cp932);
    QStringList fields;
    while (reader.ReadRow(fields)) {
        // Stops at the first faulty row; rows read before it are not returned.
        if (!reader.RowError().isEmpty())
            throw TBrixoError(reader.RowError());
        rows.append(fields);
    }
    return rows;
}

} // namespace brixo::csv
