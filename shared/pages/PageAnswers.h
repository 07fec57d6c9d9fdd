#pragma once
// What the parts and bracket pages' handlers share: the comma lists of the
// catalogue tables, the table answer built from rows of double-quoted values,
// and the row readers of the mount and material tables.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class TEncMemIniFile;

namespace pageanswers {

// A table's comma list: items separated by commas or blanks, an item in
// double quotes taken whole ("" inside standing for one quote).
QStringList SplitCommaText(const QString &text);
// The items joined by commas, an item holding a comma, blank or quote put in
// double quotes.
QString JoinCommaText(const QStringList &items);
// Every value double-quoted, joined by commas: one answer row.
QString QuotedRow(const QStringList &values);
// Empty for "#", the value otherwise.
QString NullIfHash(const QString &value);

struct TTableAnswer {
    QString FunctionName; // as the page sent it
    QString ColumnKey;    // the FUNCTION_RES_LIST key, lower case
    QString ErrorText;    // the answer's message
    // Elements between message and count (the type data's head).
    QList<QPair<QString, QString>> HeadExtra;
    bool DropNone = false;       // pattern rows: values "無し" are left out
    bool MaterialTitles = false; // title3 and title4 go into the head
    // Where the pages' answers differ; the defaults are the parts page's.
    QString RowlessStatus = QStringLiteral("0"); // the status of an answer without rows
    bool RowlessTitles = true; // a rowless material answer still carries empty title3 and title4
    bool DropEmptyRows = true; // a row left without elements is dropped; none left answers "-1"
};

// The answer of fname, status and message, then the further elements.
QString SimpleAnswer(const QString &functionName, const QString &status, const QString &message,
                     const QList<QPair<QString, QString>> &more = {});

// The table answer of rows (each a QuotedRow) into xml. False with errorText
// when the column list is missing or empty.
bool BuildTableAnswer(const TTableAnswer &answer, const QStringList &rows, const QString &baseFolder, QString &xml,
                      QString &errorText);

// The mount row of key in table (a scrambled table of brixodb): the key and
// the values of its DATA entry. 1 when the row has itemCount values (the row
// is added to rows), 0 when it has another count, -1 when the entry is
// missing.
int ReadMountRow(const QString &tablePath, const QString &key, int itemCount, QStringList &rows);

// The mount-type tables of brixodb, one per kind of target.
enum class TMountTable { Sensor, Motor, CenterCyl, TanmenCyl };

// The row of mountType in its kind's table below baseFolder, answered as
// ReadMountRow answers it.
int ReadMountTypeRow(const QString &baseFolder, TMountTable kind, const QString &mountType, QStringList &rows);

// The material rows of a part type (and one material when codeName is not
// empty) from the plain table at tablePath, marked as the page shows them.
void ReadMaterialRows(const QString &tablePath, const QString &partsId, const QString &codeName, QStringList &rows);

// The keys of a master table (sensors, motors, cylinders) with their values:
// for n = 1 to [MAKER] CNT, the keys of the section named by the first three
// characters of MAKER n, in file order; makercd, when given, keeps only the
// maker of that section. visit answers false to end the scan.
void ScanMasterKeys(const TEncMemIniFile &table, const QString &makercd,
                    const std::function<bool(const QString &key, const QString &value)> &visit);

// The row of seq in a master table: the SEQ (the key after its first 0x01),
// with withHead the key's head (before it), then the value's items; empty
// when no key has that SEQ.
QStringList FindMasterRow(const TEncMemIniFile &table, const QString &seq, bool withHead);

// Where target information finds a target's detail row.
struct TTargetDetail {
    QString Table; // the detail table's file name
    QString Key;   // its DATA key
    int Target = 0; // 1-3 sensor S0-S2, 4 motor, 5 centre-mounted cylinder, 6 end-face cylinder
};

// The detail of a master row: kind 1 a sensor (by its item 9), 2 a motor, 3
// a cylinder (centre-mounted when master item mountItem is "0"; the key
// adds the direction, and for the end face the rod direction). False with
// the message when a sensor's mount type is unknown.
bool ChooseTargetDetail(int kind, const QStringList &master, const QString &seq, int mountItem,
                        const QString &direction, const QString &rod, TTargetDetail &detail, QString &error);

// The product name of a code's type from "brixodb/TB_TYPE_INFO.ini" below
// baseFolder; empty when the table or the type is missing.
QString GetTypeName(const QString &baseFolder, const QString &code);

// The same row's catalogue page (item 0) and name (item 2); both empty when
// the table or the type is missing.
struct TTypeInfo {
    QString Page;
    QString Name;
};
TTypeInfo GetTypeInfo(const QString &baseFolder, const QString &code);

} // namespace pageanswers
