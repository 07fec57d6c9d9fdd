/*
 * Reads and rewrites the short-code request file, and builds a part file from one of its rows.
 * Rows are split from comma text into 16 fields, where field 0 is the status and fields 1 to 15
 * map to a part through partOfFields. LoadRows filters rows by a status bit mask, and RowOfPart
 * and RowWithStatus turn fields back into quoted rows. Every change to the ini table goes through
 * editOnce, which runs the edit on an in-memory copy and writes it once. The counters CNT, MISHORI
 * and SEQ are therefore written by writeCounts in the same write as the rows they count.
 * QueueShortCodeRequest instead requires both counters to exist before it appends a row.
 */
#include "shared/orders/NaviTanQueue.h"

#include "platform/IniFile.h"
#include "shared/pages/PageAnswers.h"
#include "shared/records/BrixoNVF.h"

#include <algorithm>
#include <exception>

namespace navitan {

namespace {

// Section and key names of the request file. CountRows compares the two counter keys without
// regard to case.
const QString kSetting = QStringLiteral("SETTING");
const QString kData = QStringLiteral("DATA");
const QString kCodes = QStringLiteral("NAVITAN_CODE");
const QString kSeq = QStringLiteral("SEQ");
const QString kCnt = QStringLiteral("CNT");
const QString kMishori = QStringLiteral("MISHORI");

// The match ignores case, so a counter written as "cnt" or "Mishori" is still not counted as a row
// by CountRows.
bool isCounterKey(const QString &key)
{
    return key.compare(kCnt, Qt::CaseInsensitive) == 0 || key.compare(kMishori, Qt::CaseInsensitive) == 0;
}

// A status that is no number reads as 1. For example, 1 & 3 = 1, so LoadRows lists such a row in
// mode 0 but not under mask 2 or mask 4.
int statusNumber(const QString &status)
{
    bool ok = false;
    const int n = status.trimmed().toInt(&ok);
    return ok ? n : 1;
}

// Runs the change on a copy of the file's table and writes it in one
// replacement; a failure (or a change that throws) leaves ini as it was.
template <class Change> auto editOnce(platform::IniFile &ini, Change change)
{
    // For an in-memory table the edit runs on a copy of its text. For a file-backed one, a
    // separate in-memory table is opened on the same file name, so the change itself never touches
    // ini.
    const bool inMemory = ini.mode() == platform::IniFile::Mode::InMemory;
    platform::IniFile work =
        inMemory ? platform::IniFile() : platform::IniFile(ini.fileName(), platform::IniFile::Mode::InMemory);
    if (inMemory)
        work.setText(ini.text());
    // If change throws, nothing has been written to ini or to the file yet, so both stay as they
    // were.
    auto result = change(work);
    if (inMemory) {
        // The caller's table keeps its file; it is written as it stands.
        const QByteArray before = ini.text();
        ini.setText(work.text());
        try {
            ini.updateFile();
        } catch (...) {
            ini.setText(before);
            throw;
        }
    } else {
        work.updateFile();
    }
    // The result is whatever change returned, a TRecount or the 0 of the edits that give nothing
    // back.
    return result;
}

// The counts are taken from work after the edit, so the written counters describe the rows of the
// same write. For example, keys "1", "2", "5" with statuses 1, 4, 2 give Rows 3, Unprocessed 2 and
// Seq max(3, 5) = 5.
TRecount writeCounts(platform::IniFile &work)
{
    const TRecount counts = CountRows(work);
    work.writeInteger(kData, kMishori, counts.Unprocessed);
    work.writeInteger(kData, kCnt, counts.Rows);
    work.writeInteger(kSetting, kSeq, counts.Seq);
    return counts;
}

// The part of the fields short code .. updated stamp; a quantity that is no
// number takes the default.
brixo::TOrunParts partOfFields(const QStringList &fields, int defaultAmount)
{
    brixo::TOrunParts part;
    // Missing trailing fields read as empty, so a short list still yields a part.
    const auto field = [&](int i) { return i < fields.size() ? fields[i] : QString(); };
    part.NaviTanCode.setText(field(0));
    part.sinacd.setText(field(1));
    part.catalogcd.setText(field(2));
    part.DesignCode.setText(field(3));
    part.USER_SINANM.setText(field(4));
    part.USER_SINACD.setText(field(5));
    part.DRAW_PART_NO.setText(field(6));
    bool ok = false;
    const int amount = field(7).trimmed().toInt(&ok);
    // AMOUNT takes 0 to 65535. "12" gives 12, while "-1", "70000" or "abc" give defaultAmount: 0
    // from PartOfRow, 1 from MakePartFileFromRow.
    part.AMOUNT.set(ok && amount >= 0 && amount <= 0xFFFF ? amount : defaultAmount);
    part.DRAWING_CHECK.setText(field(8));
    part.DESIGN.setText(field(9));
    part.DRAFTING.setText(field(10));
    part.MEMO.setText(field(11));
    part.COMPANY_NAME.setText(field(12));
    part.CreatedStamp.setText(field(13));
    part.UpdatedStamp.setText(field(14));
    return part;
}

} // namespace

QString StatusName(const QString &status)
{
    if (status == kStatusNew)
        return QStringLiteral("未");
    if (status == kStatusPrinted)
        return QStringLiteral("印刷済");
    if (status == kStatusIssued)
        return QStringLiteral("発行済");
    if (status == kStatusWithdrawn)
        return QStringLiteral("削除");
    return QString();
}

// Mode 0 and any unknown mode give 3. LoadRows tests these masks with & against the status number,
// so status 8 (8 & 3, 8 & 2 and 8 & 4 are all 0) is listed by no mode.
int ModeMask(int mode)
{
    switch (mode) {
    case 1:
        return 2;
    case 2:
        return 4;
    default:
        return 3;
    }
}

std::optional<QStringList> ParseRow(const QString &text)
{
    // A 15-field row lacks its updated stamp. Appending field 14, the created stamp, gives it 16
    // fields, so the check below passes.
    QStringList fields = pageanswers::SplitCommaText(text);
    if (fields.size() == kRowFields - 1)
        fields << fields[14];
    if (fields.size() != kRowFields)
        return std::nullopt;
    return fields;
}

QStringList PartFields(const brixo::TOrunParts &part)
{
    return {part.NaviTanCode.text(),   part.sinacd.text(),       part.catalogcd.text(),   part.DesignCode.text(),
            part.USER_SINANM.text(),   part.USER_SINACD.text(),  part.DRAW_PART_NO.text(), QString::number(part.AMOUNT.get()),
            part.DRAWING_CHECK.text(), part.DESIGN.text(),       part.DRAFTING.text(),    part.MEMO.text(),
            part.COMPANY_NAME.text(),  part.CreatedStamp.text(), part.UpdatedStamp.text()};
}

QString RowOfPart(const QString &status, const brixo::TOrunParts &part)
{
    // The rows are read without unescaping: a quote inside a field would end
    // it early and shift every field after it.
    QStringList safe{status};
    // PartFields gives 15 fields, so together with the status the row holds kRowFields = 16.
    for (const QString &field : PartFields(part))
        safe << QString(field).replace(u'"', QChar(0xFF02));
    return pageanswers::QuotedRow(safe);
}

QString ShortCodeQueueRow(const brixo::TOrunParts &part)
{
    // Only the copy loses its short code. The caller's part keeps its own, and the queued row has
    // an empty field 1.
    brixo::TOrunParts request = part;
    request.NaviTanCode.setText(QString());
    return RowOfPart(kStatusNew, request);
}

std::optional<QString> RowWithStatus(const QString &text, const QString &status)
{
    QString row = text;
    // Adding back outer quotes that were trimmed lets the first and last fields be read as quoted
    // ones.
    if (!row.startsWith(u'"'))
        row.prepend(u'"');
    if (!row.endsWith(u'"'))
        row.append(u'"');
    std::optional<QStringList> fields = ParseRow(row);
    if (!fields)
        return std::nullopt;
    (*fields)[0] = status;
    // Only field 0 changes, and the fields are re-quoted by QuotedRow. A 15-field row comes back
    // with 16, its created stamp repeated.
    return pageanswers::QuotedRow(*fields);
}

brixo::TOrunParts PartOfRow(const QStringList &fields)
{
    // mid(1) drops the status, so field 0 seen by partOfFields is the short code.
    return partOfFields(fields.mid(1), 0);
}

TLoadedRows LoadRows(const platform::IniFile &ini, int mask)
{
    TLoadedRows loaded;
    // A missing or negative CNT becomes 0, which no key passes in the range test below, so nothing
    // is loaded.
    loaded.Count = qMax(0, ini.readInteger(kData, kCnt, 0));
    // The numbered keys the file holds, not every number up to CNT: a
    // damaged count would have the window look for millions of rows.
    std::vector<int> numbers;
    for (const QString &key : ini.readSection(kData)) {
        bool ok = false;
        const int n = key.toInt(&ok);
        if (ok && n >= 1 && n <= loaded.Count)
            numbers.push_back(n);
    }
    // The numbers sort numerically, so 2 comes before 10. unique drops keys that parse to the same
    // number, such as "07" and "7".
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (const int n : numbers) {
        const QString key = QString::number(n);
        // The key is rebuilt from the number, so a row stored only under a form like "07" is
        // skipped.
        if (!ini.valueExists(kData, key))
            continue;
        std::optional<QStringList> fields = ParseRow(ini.readString(kData, key, QString()));
        // With mask 2, a row of status "2" is kept (2 & 2 = 2) and one of status "1" is skipped (1
        // & 2 = 0).
        if (!fields || (statusNumber((*fields)[0]) & mask) == 0)
            continue;
        loaded.Rows.push_back({key, *fields});
    }
    return loaded;
}

TRecount CountRows(const platform::IniFile &ini)
{
    TRecount counts;
    // lastKey is the last row key in section order, not the largest. A key that is no number gives
    // toInt 0, and Seq then falls back to Rows.
    QString lastKey;
    for (const QString &key : ini.readSection(kData)) {
        if (key.isEmpty() || isCounterKey(key))
            continue;
        ++counts.Rows;
        lastKey = key;
        const std::optional<QStringList> fields = ParseRow(ini.readString(kData, key, QString()));
        // The status is compared as text, so " 1" or "01" counts as a row but not as unprocessed.
        if (fields && ((*fields)[0] == kStatusNew || (*fields)[0] == kStatusPrinted))
            ++counts.Unprocessed;
    }
    // For example, keys 1, 2 and 9 give Rows 3 and Seq 9.
    counts.Seq = qMax(counts.Rows, lastKey.toInt());
    return counts;
}

QString IssuedPath(const platform::IniFile &ini, const QString &shortCode)
{
    return ini.readString(kCodes, shortCode, QString());
}

TShortCodeQueueOutcome QueueShortCodeRequest(platform::IniFile &ini, const brixo::TOrunParts &part)
{
    TShortCodeQueueOutcome outcome;
    try {
        // A missing counter refuses the row before anything is written.
        if (ini.readInteger(kSetting, kSeq, -1) == -1) {
            outcome.Result = TShortCodeQueueResult::BadSeq;
            outcome.Message = QStringLiteral("シーケンスデータSEQが不正です");
            return outcome;
        }
        if (ini.readInteger(kData, kCnt, -1) == -1) {
            outcome.Result = TShortCodeQueueResult::BadCnt;
            outcome.Message = QStringLiteral("カウントデータCNTが不正です");
            return outcome;
        }
        editOnce(ini, [&](platform::IniFile &work) {
            // The counters are read again from work inside the edit. For example, SEQ 7, CNT 3 and
            // MISHORI 2 write row "4" and set SEQ 8, CNT 4 and MISHORI 3.
            const int seq = work.readInteger(kSetting, kSeq, 0);
            const int cnt = work.readInteger(kData, kCnt, 0);
            const int mishori = work.readInteger(kData, kMishori, 0);
            work.writeInteger(kSetting, kSeq, seq + 1);
            work.writeString(kData, QString::number(cnt + 1), ShortCodeQueueRow(part));
            work.writeInteger(kData, kCnt, cnt + 1);
            work.writeInteger(kData, kMishori, mishori + 1);
            return 0;
        });
        outcome.Result = TShortCodeQueueResult::Queued;
    } catch (const std::exception &e) {
        outcome.Result = TShortCodeQueueResult::WriteFailed;
        outcome.Message = QString::fromUtf8(e.what());
    }
    return outcome;
}

TRecount RecountRequests(platform::IniFile &ini)
{
    return editOnce(ini, writeCounts);
}

TRecount RewriteRows(platform::IniFile &ini, const std::vector<std::pair<QString, QString>> &rows)
{
    // The rows are written first and writeCounts counts after them. A status change such as "1" to
    // "4" therefore lowers MISHORI in the same write.
    return editOnce(ini, [&](platform::IniFile &work) {
        for (const auto &[key, row] : rows)
            work.writeString(kData, key, row);
        return writeCounts(work);
    });
}

TRecount RecordIssuedCode(platform::IniFile &ini, const QString &key, const QString &row, const QString &shortCode,
                          const QString &path)
{
    return editOnce(ini, [&](platform::IniFile &work) {
        // The code's path and the row are written together with the recount, so the file never
        // holds an issued row without its path.
        work.writeString(kCodes, shortCode, path);
        work.writeString(kData, key, row);
        return writeCounts(work);
    });
}

void ResetRequests(platform::IniFile &ini)
{
    editOnce(ini, [](platform::IniFile &work) {
        // Erasing [DATA] also drops CNT and MISHORI, so both are written again as 0 afterwards.
        work.eraseSection(kData);
        work.eraseSection(kCodes);
        work.writeInteger(kData, kMishori, 0);
        work.writeInteger(kData, kCnt, 0);
        work.writeInteger(kSetting, kSeq, 0);
        return 0;
    });
}

bool MakePartFileFromRow(const QStringList &fields, const QString &path, const brixo::PartFileEnv &env)
{
    // Here fields is the 15-field part list without a status, unlike the 16 fields PartOfRow
    // takes.
    if (fields.size() != kRowFields - 1)
        return false;
    brixo::TOrunParts part = partOfFields(fields, 1);
    part.SysVersionNo.set(env.sysVersionNo);
    // A short code that does not start with "B1-" is cleared rather than written into the part
    // file.
    if (!fields[0].startsWith(QStringLiteral("B1-")))
        part.NaviTanCode.setText(QString());
    part.checkstatus.setCh('1');
    part.mode.setCh('0');
    // The short code is always a "B1-" code: the order code tells an add-on
    // machining part.
    part.Kapa1Flag.set(fields[1].startsWith(QStringLiteral("KAPA1-")) ? 1 : 0);

    // The image holds exactly one part, and PartCount states that count.
    brixo::TOrunFILE image;
    image.Version.set(brixo::kNvfVersion);
    image.PartCount.set(1);
    image.Parts = {part};
    try {
        brixo::TBrixoNVF nvf(env);
        // Only kPartFileRead counts as written. Any other return, or a throw from the writer,
        // gives false.
        return nvf.WriteFile(path, image) == brixo::kPartFileRead;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace navitan
