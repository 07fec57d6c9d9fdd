/*
 * Appends a part's row to a queue kept in an INI table. The row's double quotes are swapped for
 * full-width ones. SEQ, the numbered DATA entry, CNT and MISHORI are then updated together on a
 * working copy and written back in one go. A missing SEQ or CNT stops the call before any write,
 * and any exception becomes a WriteFailed outcome carrying its text.
 */
#include "main/design/OrunShortCodeQueue.h"

#include "platform/IniFile.h"
#include "shared/pages/PageAnswers.h"

namespace {

const QString kSetting = QStringLiteral("SETTING");
const QString kData = QStringLiteral("DATA");

} // namespace

QString ShortCodeQueueRow(const brixo::TOrunParts &part)
{
    // The first field is always "1" and the second is always empty, and AMOUNT is written as a
    // decimal number.
    const QStringList fields{QStringLiteral("1"),
                             QString(),
                             part.sinacd.text(),
                             part.catalogcd.text(),
                             part.DesignCode.text(),
                             part.USER_SINANM.text(),
                             part.USER_SINACD.text(),
                             part.DRAW_PART_NO.text(),
                             QString::number(part.AMOUNT.get()),
                             part.DRAWING_CHECK.text(),
                             part.DESIGN.text(),
                             part.DRAFTING.text(),
                             part.MEMO.text(),
                             part.COMPANY_NAME.text(),
                             part.CreatedStamp.text(),
                             part.UpdatedStamp.text()};
    // The reader takes the row apart without unescaping: a quote inside a
    // field would end it early and shift every field after it.
    QStringList safe;
    safe.reserve(fields.size());
    for (const QString &field : fields)
        safe << QString(field).replace(u'"', QChar(0xFF02));
    return pageanswers::QuotedRow(safe);
}

TShortCodeQueueOutcome QueueShortCodeRequest(platform::IniFile &ini, const brixo::TOrunParts &part)
{
    TShortCodeQueueOutcome outcome;
    try {
        // The whole change is made on a copy read from disk and written in
        // one replacement, so that a failure leaves the queue as it was.
        const bool inMemory = ini.mode() == platform::IniFile::Mode::InMemory;
        // A file-backed table gets a fresh in-memory copy loaded from the same file, while an
        // in-memory table has its text copied in on the next line.
        platform::IniFile work = inMemory ? platform::IniFile()
                                          : platform::IniFile(ini.fileName(), platform::IniFile::Mode::InMemory);
        if (inMemory)
            work.setText(ini.text());
        // -1 is the default given to readInteger, so a missing SEQ is rejected, as is one actually
        // stored as -1.
        const int seq = work.readInteger(kSetting, QStringLiteral("SEQ"), -1);
        if (seq == -1) {
            outcome.Result = TShortCodeQueueResult::BadSeq;
            outcome.Message = QStringLiteral("シーケンスデータSEQが不正です");
            return outcome;
        }
        const int cnt = work.readInteger(kData, QStringLiteral("CNT"), -1);
        if (cnt == -1) {
            outcome.Result = TShortCodeQueueResult::BadCnt;
            outcome.Message = QStringLiteral("カウントデータCNTが不正です");
            return outcome;
        }
        // A missing MISHORI starts from 0, unlike SEQ and CNT; with CNT at 4, the row goes under
        // key "5" and CNT becomes 5.
        const int mishori = work.readInteger(kData, QStringLiteral("MISHORI"), 0);
        work.writeInteger(kSetting, QStringLiteral("SEQ"), seq + 1);
        work.writeString(kData, QString::number(cnt + 1), ShortCodeQueueRow(part));
        work.writeInteger(kData, QStringLiteral("CNT"), cnt + 1);
        work.writeInteger(kData, QStringLiteral("MISHORI"), mishori + 1);
        if (inMemory) {
            // The caller's table keeps its file; it is written as it stands.
            const QByteArray before = ini.text();
            ini.setText(work.text());
            // If the write fails, the caller's table gets its earlier text back before the
            // exception reaches the WriteFailed outcome.
            try {
                ini.updateFile();
            } catch (...) {
                ini.setText(before);
                throw;
            }
        } else {
            work.updateFile();
        }
        outcome.Result = TShortCodeQueueResult::Queued;
    } catch (const std::exception &e) {
        outcome.Result = TShortCodeQueueResult::WriteFailed;
        outcome.Message = QString::fromUtf8(e.what());
    }
    return outcome;
}
