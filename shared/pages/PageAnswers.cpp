/*
 * Parses and writes comma lists with quoted items, and builds the XML answers the pages receive
 * from table rows. BuildTableAnswer reads a function's column names from the shared function
 * table, splits each row with SplitCommaText and pairs values with columns into row elements;
 * SimpleAnswer builds a flat answer. Master lookups walk the makers listed in the MAKER section,
 * and the mount, material and type readers fetch entries from table files under brixodb, quoting
 * each row with QuotedRow before it goes into an answer.
 */
#include "shared/pages/PageAnswers.h"

#include "platform/IniFile.h"
#include "shared/catalogue/EncIniFiles.h"
#include "shared/pages/FlashMessages.h"
#include "shared/text/CommText.h"

#include <QDir>
#include <QFile>

namespace pageanswers {

namespace {

// Section that holds the entries in the mount, material and type tables.
const QString kData = QStringLiteral("DATA");

// A comma or any character at or below a space ends an unquoted item, so blanks also separate
// items.
bool isSeparator(QChar c)
{
    return c == u',' || c.unicode() <= 0x20;
}

// Doubles each inner quote, so a"b becomes "a""b", which SplitCommaText reads back as a"b.
QString quoted(const QString &item)
{
    return u'"' + QString(item).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

// Example: ` a, "b,c" ,` gives a, b,c and an empty item; "a b" gives a and b, because after an
// item the next one starts directly unless a comma follows; ",," gives three empty items.
QStringList SplitCommaText(const QString &text)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Blanks before the first item do not start one.
    while (i < n && text[i].unicode() <= 0x20)
        ++i;
    // Empty or all-blank text gives no items, not one empty item.
    if (i == n)
        return items;
    while (true) {
        QString item;
        // Inside quotes a doubled quote yields one quote; without a closing quote the item runs to
        // the end of the text.
        if (i < n && text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            // Text after the closing quote up to the next separator belongs to the item.
            while (i < n && !isSeparator(text[i]))
                item += text[i++];
        } else {
            while (i < n && !isSeparator(text[i]))
                item += text[i++];
        }
        items << item;
        // Blanks around a comma are skipped, and the comma itself is consumed only once per item.
        while (i < n && text[i].unicode() <= 0x20)
            ++i;
        if (i >= n)
            break;
        if (text[i] == u',') {
            ++i;
            while (i < n && text[i].unicode() <= 0x20)
                ++i;
            if (i >= n) {
                items << QString(); // a trailing comma ends in an empty item
                break;
            }
        }
    }
    return items;
}

// Only items holding a separator or a quote are quoted; an empty item stays empty, so a list of
// one empty item joins to empty text and splits back to no items.
QString JoinCommaText(const QStringList &items)
{
    QStringList out;
    for (const QString &item : items) {
        bool quote = false;
        for (QChar c : item)
            if (isSeparator(c) || c == u'"')
                quote = true;
        out << (quote ? quoted(item) : item);
    }
    return out.join(u',');
}

// Every value is quoted, even an empty one, so {a, ""} becomes "a","".
QString QuotedRow(const QStringList &values)
{
    QStringList out;
    out.reserve(values.size());
    for (const QString &v : values)
        out << quoted(v);
    return out.join(u',');
}

// "#" stands for no value and becomes a null string.
QString NullIfHash(const QString &value)
{
    return value == QStringLiteral("#") ? QString() : value;
}

// Returns false only when FunctionName is empty, or when the column list is missing (errorText
// then set); every other outcome is a complete answer in xml, with head elements in the order
// fname, message, HeadExtra, count.
bool BuildTableAnswer(const TTableAnswer &answer, const QStringList &rows, const QString &baseFolder, QString &xml,
                      QString &errorText)
{
    using flash::XmlElement;
    if (answer.FunctionName.isEmpty())
        return false;
    QString extra;
    for (const auto &[name, value] : answer.HeadExtra)
        extra += XmlElement(name, value);
    const QString head = XmlElement(QStringLiteral("fname"), answer.FunctionName) +
                         XmlElement(QStringLiteral("message"), answer.ErrorText) + extra +
                         XmlElement(QStringLiteral("count"), QString::number(rows.size()));
    const QString open = QLatin1String(flash::kXmlDeclaration) + QStringLiteral("<response>");
    const QString close = QStringLiteral("</response>");
    const QString emptyData = QStringLiteral("<data><row></row></data>");

    // Without rows the status is RowlessStatus, followed by one empty row.
    if (rows.isEmpty()) {
        QString body = head + XmlElement(QStringLiteral("status"), answer.RowlessStatus);
        if (answer.MaterialTitles && answer.RowlessTitles)
            body += QStringLiteral("<title3></title3><title4></title4>");
        xml = open + body + emptyData + close;
        return true;
    }

    // Columns come from the FUNCTION_RES_LIST entry named by ColumnKey, and each row must split
    // into exactly that many values.
    const auto table = OpenSharedEncTable(flash::FunctionTablePath(baseFolder));
    const QString list = table->ReadString(QStringLiteral("FUNCTION_RES_LIST"), answer.ColumnKey, QString());
    const QStringList columns = SplitCommaText(list);
    if (columns.isEmpty()) {
        errorText = QStringLiteral("対象INIデータが見つかりません：") + answer.FunctionName;
        return false;
    }

    QString data, title3, title4;
    bool first = true;
    for (const QString &row : rows) {
        const QStringList values = SplitCommaText(row);
        // The first row of the wrong length ends the answer: rows built so far are dropped and
        // count still gives the total number of rows.
        if (values.size() != columns.size()) {
            // The page only learns that the table and its column list differ.
            xml = open + XmlElement(QStringLiteral("fname"), answer.FunctionName) +
                  XmlElement(QStringLiteral("message"), QStringLiteral("データ数と項目数が一致しません")) + extra +
                  XmlElement(QStringLiteral("count"), QString::number(rows.size())) +
                  XmlElement(QStringLiteral("status"), QStringLiteral("-1")) + QStringLiteral("<typecd></typecd>") +
                  QStringLiteral("<page></page><path></path><sinaname></sinaname>") + close;
            return true;
        }
        QString cells;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QString &column = columns[i];
            const QString &value = values[i];
            // With DropNone a value of 無し leaves its column out of that row.
            if (answer.DropNone && value == QStringLiteral("無し"))
                continue;
            // title3 and title4 never become cells; only the first row's values are kept, for head
            // elements.
            if (answer.MaterialTitles && (column == QStringLiteral("title3") || column == QStringLiteral("title4"))) {
                if (first)
                    (column == QStringLiteral("title3") ? title3 : title4) = value;
                continue;
            }
            cells += XmlElement(column, value);
        }
        first = false;
        // A row left with no cells is still sent unless DropEmptyRows is set.
        if (!cells.isEmpty() || !answer.DropEmptyRows)
            data += QStringLiteral("<row>") + cells + QStringLiteral("</row>");
    }
    QString body = head;
    // An empty first-row title falls back to 表面処理 or 熱処理.
    if (answer.MaterialTitles)
        body += XmlElement(QStringLiteral("title3"), title3.isEmpty() ? QStringLiteral("表面処理") : title3) +
                XmlElement(QStringLiteral("title4"), title4.isEmpty() ? QStringLiteral("熱処理") : title4);
    // When DropEmptyRows removed every row, the answer has status -1 and one empty row, like an
    // answer without rows.
    if (data.isEmpty() && answer.DropEmptyRows)
        xml = open + body + XmlElement(QStringLiteral("status"), QStringLiteral("-1")) + emptyData + close;
    else
        xml = open + body + XmlElement(QStringLiteral("status"), QStringLiteral("0")) + QStringLiteral("<data>") +
              data + QStringLiteral("</data>") + close;
    return true;
}

// Elements follow the order fname, status, message, then each pair of more in the given order.
QString SimpleAnswer(const QString &functionName, const QString &status, const QString &message,
                     const QList<QPair<QString, QString>> &more)
{
    using flash::XmlElement;
    QString xml = QLatin1String(flash::kXmlDeclaration) + QStringLiteral("<response>") +
                  XmlElement(QStringLiteral("fname"), functionName) + XmlElement(QStringLiteral("status"), status) +
                  XmlElement(QStringLiteral("message"), message);
    for (const auto &[name, value] : more)
        xml += XmlElement(name, value);
    return xml + QStringLiteral("</response>");
}

// MAKER holds CNT entries numbered from 1; the first three characters of each value name a section
// whose keys are all visited. A given makercd limits the scan to that section, and visit returning
// false stops the whole scan.
void ScanMasterKeys(const TEncMemIniFile &table, const QString &makercd,
                    const std::function<bool(const QString &key, const QString &value)> &visit)
{
    const QString makers = QStringLiteral("MAKER");
    const int count = table.ReadInteger(makers, QStringLiteral("CNT"), 0);
    for (int i = 1; i <= count; ++i) {
        const QString section = table.ReadString(makers, QString::number(i), QString()).left(3);
        if (!makercd.isEmpty() && section != makercd)
            continue;
        QStringList keys;
        table.ReadSection(section, keys);
        for (const QString &key : keys)
            if (!visit(key, table.ReadString(section, key, QString())))
                return;
    }
}

// Each key is split at the first 0x01 character by SplitFirst; the first key whose remaining part
// equals seq gives seq, optionally the split-off part, then the value's items. No match gives an
// empty list.
QStringList FindMasterRow(const TEncMemIniFile &table, const QString &seq, bool withHead)
{
    QStringList found;
    ScanMasterKeys(table, QString(), [&](const QString &key, const QString &value) {
        QString tail = key, head;
        SplitFirst(tail, QString(QChar(0x01)), head);
        if (tail != seq)
            return true;
        found = QStringList{tail};
        if (withHead)
            found << head;
        found += SplitCommaText(value);
        return false;
    });
    return found;
}

// Kind 1 picks a sensor table by item 9 (S0, S1, S2 giving targets 1 to 3), kind 2 the motor
// table, and any other kind a cylinder table by item mountItem. master.value gives empty text past
// the end, so a short master fails for kind 1 and chooses the end-face table for cylinders.
bool ChooseTargetDetail(int kind, const QStringList &master, const QString &seq, int mountItem,
                        const QString &direction, const QString &rod, TTargetDetail &detail, QString &error)
{
    const QChar sep(0x01);
    detail = TTargetDetail();
    detail.Key = seq;
    if (kind == 1) {
        const QString mtype = master.value(9);
        if (mtype == QStringLiteral("S0"))
            detail.Table = QStringLiteral("TB_NEJI_SENSOR_DTL.ini"), detail.Target = 1;
        else if (mtype == QStringLiteral("S1"))
            detail.Table = QStringLiteral("TB_MARU_SENSOR_DTL.ini"), detail.Target = 2;
        else if (mtype == QStringLiteral("S2"))
            detail.Table = QStringLiteral("TB_HAKO_SENSOR_DTL.ini"), detail.Target = 3;
        else {
            // The message names the seventh item, as it always did.
            error = QStringLiteral("取付タイプ種別の指定が間違っています。MTYPE=") + master.value(6);
            return false;
        }
    } else if (kind == 2) {
        detail.Table = QStringLiteral("TB_MOTER_DTL.ini"), detail.Target = 4;
    } else if (master.value(mountItem) == QStringLiteral("0")) {
        detail.Table = QStringLiteral("TB_CENTER_CYL_DTL.ini"), detail.Target = 5;
        // Cylinder keys add the direction, and the end-face table also the rod, joined by 0x01.
        detail.Key = seq + sep + direction;
    } else {
        detail.Table = QStringLiteral("TB_TANMEN_CYL_DTL.ini"), detail.Target = 6;
        detail.Key = seq + sep + direction + sep + rod;
    }
    return true;
}

int ReadMountRow(const QString &tablePath, const QString &key, int itemCount, QStringList &rows)
{
    rows.clear();
    const auto table = OpenSharedEncTable(tablePath);
    // This default tells an absent key apart from a key with an empty value.
    const QString none = QStringLiteral("\x01none");
    const QString value = table->ReadString(kData, key, none);
    if (value == none)
        return -1;
    // itemCount includes the key itself, so a center cylinder type of 11 items has the key and ten
    // values.
    const QStringList values = QStringList{key} + SplitCommaText(value);
    if (values.size() != itemCount)
        return 0;
    rows << QuotedRow(values);
    return 1;
}

int ReadMountTypeRow(const QString &baseFolder, TMountTable kind, const QString &mountType, QStringList &rows)
{
    // Sensor is the default: TB_MTYPE_SENSOR.ini with 18 items.
    const char *name = "TB_MTYPE_SENSOR.ini";
    int count = 18;
    switch (kind) {
    case TMountTable::Motor: name = "TB_MTYPE_MOTER.ini", count = 14; break;
    case TMountTable::CenterCyl: name = "TB_MTYPE_CENTER_CYL.ini", count = 11; break;
    case TMountTable::TanmenCyl: name = "TB_MTYPE_TANMEN_CYL.ini", count = 15; break;
    case TMountTable::Sensor: break;
    }
    const QString path = QDir(baseFolder).filePath(QStringLiteral("brixodb/") + QLatin1String(name));
    return ReadMountRow(path, mountType, count, rows);
}

// With a code only the key ID-code is read, ID being partsId trimmed and upper-cased, while the
// row starts with partsId trimmed but in its own case. Without a code every key starting ID- in
// any case is read, split at its first '-'.
void ReadMaterialRows(const QString &tablePath, const QString &partsId, const QString &codeName, QStringList &rows)
{
    const platform::IniFile table(tablePath);
    const QString id = TrimBlanks(partsId).toString().toUpper();
    const QString code = TrimBlanks(codeName).toString();
    QList<QStringList> found;
    if (!code.isEmpty()) {
        const QString key = id + u'-' + code;
        if (table.valueExists(kData, key))
            found << (QStringList{TrimBlanks(partsId).toString(), code} + SplitCommaText(table.readString(kData, key, {})));
    } else {
        const QString prefix = id + u'-';
        for (const QString &key : table.readSection(kData)) {
            if (!key.startsWith(prefix, Qt::CaseInsensitive))
                continue;
            QString rest = key, head;
            SplitFirst(rest, QStringLiteral("-"), head);
            found << (QStringList{head, rest} + SplitCommaText(table.readString(kData, key, {})));
        }
    }
    for (QStringList &values : found) {
        // A material that is only made to order is marked for the page.
        if (values.size() >= 10 && values[8].contains(u'('))
            values[9] += QStringLiteral("(×)");
        rows << QuotedRow(values);
    }
}

QString GetTypeName(const QString &baseFolder, const QString &code)
{
    return GetTypeInfo(baseFolder, code).Name;
}

// Empty code or a missing table gives an empty TTypeInfo. The key is the part SplitFirst takes off
// the code before the first '-'; item 0 gives Page and item 2 gives Name, both without quotes.
TTypeInfo GetTypeInfo(const QString &baseFolder, const QString &code)
{
    const QString path = QDir(baseFolder).filePath(QStringLiteral("brixodb/TB_TYPE_INFO.ini"));
    if (code.isEmpty() || !QFile::exists(path))
        return {};
    QString rest = code, type;
    SplitFirst(rest, QStringLiteral("-"), type);
    const QStringList items = SplitCommaText(OpenSharedEncTable(path)->ReadString(kData, type, QString()));
    TTypeInfo info;
    if (!items.isEmpty())
        info.Page = QString(items[0]).remove(u'"');
    if (items.size() > 2)
        info.Name = QString(items[2]).remove(u'"');
    return info;
}

} // namespace pageanswers
