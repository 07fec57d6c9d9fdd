/*
 * Runs the price calculation and the short-code issue against the remote database, and writes the
 * results back into part files. CalcPriceAtWeb checks the batch; CalcKakaku then inserts or
 * updates rows of BRIXO_CALC_PRICE_TBL under one estimate number and copies the calculated tiers
 * into each part. FileUpdate rewrites the part files with those prices. NaviTanAtWeb prices the
 * files, gets an existing or new B1- code from GetNavitanCode, registers a new one through
 * InsertKapa1Draw and stores it with NaviTanSetToFile. The steps share the Cancel flag, the log
 * memo and BrowserResult; most return 0 on success, -1 on failure and -2 when cancelled.
 */
#include "shared/orders/ZorDBMan.h"

#include "shared/orders/ZorDBManRules.h"

#include "BuildConfig.h"
#include "platform/UserInterface.h"
#include "shared/records/BrixoNVF.h"
#include "shared/sql/RemoteSql.h"
#include "shared/sql/SqlLiteral.h"
#include "shared/status/NowUserInfo.h"
#include "shared/text/BrixoError.h"
#include "shared/text/Clock.h"
#include "shared/text/CommMessages.h"
#include "shared/text/CommText.h"

#include <QFileInfo>
#include <QStringList>

using brixo::OrunPartsRecord;
using brixo::TOrunFILE;
using brixo::TOrunFILERec;
using brixo::TPriceTier;

namespace {

// The widths of the part record's fields, terminator excluded.
constexpr int kErnoWidth = 12;
// A short code longer than this is refused by shortCode and GetNavitanCode rather than cut.
constexpr int kNaviTanWidth = 30;

using zorrules::batchText;
using zorrules::toInteger;

// A part's code as the saved-parts lists show it: its short code when it has
// one.
QString shownCode(const OrunPartsRecord &part)
{
    return part.NaviTanCode.empty() ? part.sinacd.text() : part.NaviTanCode.text();
}

// A null or empty NBK_FLG reads as "0", so callers always find a character at index 0.
QString flagOf(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("0") : text.left(1);
}

// These names are the columns readCalculation reads back: seven fixed ones, then seven per tier.
QStringList priceFields()
{
    QStringList f{QStringLiteral("STATUS"),  QStringLiteral("ERRMES"),      QStringLiteral("SIIRECD"),
                  QStringLiteral("STOK_V3"), QStringLiteral("PRICE_BIKOU"), QStringLiteral("MITUMORI_MES"),
                  QStringLiteral("NBK_FLG")};
    // The column names per tier are NUMMIN1, NUMMAX1 up to NBK_SITANKA1, then the same ending in
    // 2, so the columns of tier k end in k.
    for (int k = 1; k <= int(brixo::kPriceTierCount); ++k)
        for (const char *c : {"NUMMIN", "NUMMAX", "URI", "SITANKA", "NOUKI", "NBK_URI", "NBK_SITANKA"})
            f << QString::fromLatin1(c) + QString::number(k);
    return f;
}

QStringList shortCodeFields()
{
    // Only five tiers, matching the NUMMIN1 to NOUKI5 columns that InsertKapa1Draw writes into
    // KAPA1DRAW.
    QStringList f{QStringLiteral("SINACD"), QStringLiteral("SIIRECD"), QStringLiteral("NBK_FLG")};
    for (int k = 1; k <= 5; ++k)
        for (const char *c : {"NUMMIN", "NUMMAX", "URI", "SITANKA", "NOUKI", "NBK_URI", "NBK_SITANKA"})
            f << QString::fromLatin1(c) + QString::number(k);
    return f;
}

// Tier k (from 1) of a row: the second table takes its prices from the
// NBK_ columns.
void fillTier(TPriceTier &tier, const TSqlRecordSet &set, int row, int k, bool second)
{
    const QString n = QString::number(k);
    const QString uri = second ? QStringLiteral("NBK_URI") : QStringLiteral("URI");
    const QString sitanka = second ? QStringLiteral("NBK_SITANKA") : QStringLiteral("SITANKA");
    // A tier the code has no price for holds nulls: it stays empty.
    const auto number = [&](const QString &field) {
        const QString text = set.value(row, field + n);
        return text.trimmed().isEmpty() ? 0 : toInteger(text);
    };
    tier.NUMMIN.set(number(QStringLiteral("NUMMIN")));
    tier.NUMMAX.set(number(QStringLiteral("NUMMAX")));
    tier.URI.set(number(uri));
    tier.SITANKA.set(number(sitanka));
    tier.NOUKI.set(number(QStringLiteral("NOUKI")));
    // SIIRECD is one column per row, so every tier filled from a row gets the same supplier code.
    tier.SIIRECD.setText(set.value(row, QStringLiteral("SIIRECD")));
}

} // namespace

TZorDBMan::TZorDBMan(const TZorDBManContext &context) : context_(context)
{
    // Empty codes in the context fall back to the build defaults, so later code uses them without
    // a check.
    if (context_.DefaultCustomerCode.isEmpty())
        context_.DefaultCustomerCode = QString::fromLatin1(buildconfig::kDefaultCustomerCode);
    if (context_.DefaultSupplierCode.isEmpty())
        context_.DefaultSupplierCode = QString::fromLatin1(buildconfig::kDefaultSupplierCode);
}

TZorDBMan::~TZorDBMan()
{
    // Clears the handler so that the browser cannot call back into a destroyed object.
    if (Browser)
        Browser->setLoadedHandler({});
}

QDateTime TZorDBMan::now() const
{
    // A clock given in the context fixes the time used for estimate numbers, stamps and log lines.
    return (context_.Clock ? *context_.Clock : TClock::system()).now();
}

TRemoteSql &TZorDBMan::sql() const
{
    // Throws instead of returning null. Every caller runs inside a try that turns the error into
    // Msg.
    if (!context_.Sql)
        throw TBrixoError(QStringLiteral("サーバーに接続されていません"));
    return *context_.Sql;
}

qint32 TZorDBMan::nextSequence(const QString &sequence)
{
    // The sequence name is put into the SQL text as is. Callers pass only BRIXO_CALC_PRICE_SEQ or
    // BRIXO_DRAW_SEQ.
    const auto sets = sql().execute({QStringLiteral("Select ") + sequence + QStringLiteral(".NEXTVAL SEQ From DUAL")},
                                    {{QStringLiteral("SEQ")}});
    if (sets.empty() || sets[0].Rows.isEmpty())
        throw TBrixoError(QStringLiteral("番号を採番できませんでした（") + sequence + QStringLiteral("）"));
    // Only the first row's SEQ is read.
    return toInteger(sets[0].value(0, QStringLiteral("SEQ")));
}

void TZorDBMan::BindBrowser(IBrowserHost *browser)
{
    // The handler of a browser bound earlier is removed first, so only one browser reports to this
    // object.
    if (Browser)
        Browser->setLoadedHandler({});
    Browser = browser;
    if (Browser)
        Browser->setLoadedHandler([this](const QString &body) { BrowserDocumentComplete(body); });
}

void TZorDBMan::BrowserDocumentComplete(const QString &bodyText)
{
    // "OK DONE" is tested first, so a body holding both texts counts as success. A body with
    // neither leaves BrowserResult as it was.
    if (bodyText.contains(QStringLiteral("OK DONE"))) {
        WriteLog(QStringLiteral("WebBrowser:OK DONE"));
        BrowserResult = 1;
    } else if (bodyText.contains(QStringLiteral("NG"))) {
        WriteLog(QStringLiteral("WebBrowser:NG"));
        BrowserResult = -1;
    }
}

void WriteStampedLog(ILogSink &log, const QDateTime &now, int maxLines, const QString &text)
{
    // Once the memo exceeds maxLines it is emptied, and the new line starts it again.
    if (log.lineCount() > maxLines)
        log.clear();
    // An empty text appends a blank line without a stamp.
    if (text.isEmpty())
        log.appendLine(QString());
    else
        log.appendLine(QStringLiteral("[%1]%2").arg(now.toString(QStringLiteral("yy/MM/dd HH:mm:ss")), text));
}

void TZorDBMan::WriteLog(const QString &Msg)
{
    // Without a log memo, messages are dropped.
    if (LogMemo)
        WriteStampedLog(*LogMemo, now(), kMaxLogLines, Msg);
}

QString TZorDBMan::estimateNumber(const QDateTime &now, qint64 seq)
{
    // "BPM", yy, "-" and six digits make 12 characters, exactly kErnoWidth. A seq of 1000000 pads
    // to seven digits, giving 13 characters, and throws.
    const QString erno =
        QStringLiteral("BPM%1-%2").arg(now.toString(QStringLiteral("yy"))).arg(seq, 6, 10, QChar(u'0'));
    // A longer number would be cut in the part and no longer name its rows.
    if (seq < 0 || erno.size() > kErnoWidth)
        throw TBrixoError(QStringLiteral("見積番号を採番できません（番号＝%1）").arg(seq));
    return erno;
}

QString TZorDBMan::shortCode(const QString &orderCode, const QDateTime &now, qint64 seq)
{
    // head is the order code up to its first '-'. For "ABC-12-3" and seq 5 the code is "B1-ABC-",
    // then yy, then "000005".
    const QString head = orderCode.section(u'-', 0, 0);
    const QString code =
        QStringLiteral("B1-%1-%2%3").arg(head, now.toString(QStringLiteral("yy"))).arg(seq, 6, 10, QChar(u'0'));
    if (seq < 0 || code.size() > kNaviTanWidth)
        throw TBrixoError(QStringLiteral("ナビ短コードが長すぎます：") + code);
    return code;
}

QString TZorDBMan::registrationStamp(const QString &updatedStamp, const QDateTime &now)
{
    // Blanks, '/' and ':' are removed and "20" is put in front, so "yy/MM/dd HH:mm:ss" becomes
    // "20yyMMddHHmmss" and left(12) keeps it to the minute. A blank stamp leaves only "20", which
    // then takes now as yyMMddHHmmss.
    QString stamp = QStringLiteral("20") + QString(updatedStamp).remove(u' ');
    if (stamp == QLatin1String("20"))
        stamp += now.toString(QStringLiteral("yyMMddHHmmss"));
    stamp.remove(u'/').remove(u':');
    return stamp.left(12);
}

TZorDBMan::CodeKind TZorDBMan::codeKind(const OrunPartsRecord &part)
{
    return codeKind(part.sinacd.text(), part.NaviTanCode.text());
}

TZorDBMan::CodeKind TZorDBMan::codeKind(const QString &orderCode, const QString &shortCode)
{
    // KAPA1- and K1- order codes are kind 3 and go by the order code even when a short code is
    // set. Otherwise a short code wins as kind 2, and a plain order code is kind 1.
    if (orderCode.startsWith(QLatin1String("KAPA1-")) || orderCode.startsWith(QLatin1String("K1-")))
        return {QStringLiteral("3"), orderCode};
    if (!shortCode.isEmpty())
        return {QStringLiteral("2"), shortCode};
    return {QStringLiteral("1"), orderCode};
}

QString TZorDBMan::partPath(const TOrunFILE &file) const
{
    // The path the file was read from comes first; FileNote's text serves when it is empty.
    return file.SourcePath.isEmpty() ? file.FileNote.text() : file.SourcePath;
}

int TZorDBMan::checkBatch(const QString &prefix, std::size_t count, QString &Msg)
{
    // Returns -1 for an empty or too large batch, 0 when cancelled and 1 to go on; callers proceed
    // only on 1. An empty batch sets no Msg.
    if (count == 0)
        return -1;
    if (count > std::size_t(kMaxBatch)) {
        Msg = batchText(count);
        WriteLog(prefix + Msg);
        return -1;
    }
    if (Cancel) {
        WriteLog(prefix + zorrules::cancelledText());
        return 0;
    }
    return 1;
}

std::optional<TSqlRecordSet> TZorDBMan::readCalculation(const QString &prefix, const QString &erno,
                                                        const QStringList &fields, QString &Msg)
{
    WriteLog(prefix + QStringLiteral("計算結果を取得開始"));
    auto sets = sql().execute({QStringLiteral("Select * from BRIXO_CALC_PRICE_TBL Where ERNO = ") + SqlQuoted(erno) +
                               QStringLiteral(" order by IDX")},
                              {fields});
    WriteLog(prefix + QStringLiteral("計算結果を取得終了"));
    // An empty result is a failure, not a calculation of zero parts.
    if (sets.empty() || sets[0].Rows.isEmpty()) {
        Msg = QStringLiteral("計算結果の取得に失敗しました");
        WriteLog(prefix + Msg);
        return std::nullopt;
    }
    return std::move(sets[0]);
}

bool TZorDBMan::innerBatchTaken(const QString &prefix, std::size_t count, QString &Msg)
{
    // Unlike checkBatch, this also shows the warning box and ignores Cancel.
    if (count == 0)
        return false;
    if (count > std::size_t(kMaxBatch)) {
        Msg = batchText(count);
        WriteLog(prefix + Msg);
        ShowWarningMessage(Msg);
        return false;
    }
    return true;
}

int TZorDBMan::CalcPriceAtWeb(int Mode, TOrunFILERec &Files, QString &Msg)
{
    const QString p = QStringLiteral("CalcPriceAtWeb:");
    Msg.clear();
    int result = -1;
    // Without a browser, or with a mode outside 0 to 10, nothing runs and -1 is returned. Modes 3
    // to 9 pass the batch check and return 0 without calculating.
    if (Browser && Mode >= 0 && Mode <= 10) {
        platform::BusyCursor busy;
        try {
            result = checkBatch(p, Files.size(), Msg);
            if (result == 1) {
                switch (Mode) {
                case 0:
                    WriteLog(p + QStringLiteral("価格計算のみの処理中です"));
                    // Any nonzero CalcKakaku result, -2 included, becomes -1.
                    result = CalcKakaku(Files, Msg) == 0 ? 0 : -1;
                    if (result == 0)
                        WriteLog(p + QStringLiteral("価格計算のみの処理終了"));
                    break;
                case 1:
                case 2:
                    WriteLog(p + (Mode == 1 ? QStringLiteral("価格計算の処理中です")
                                            : QStringLiteral("個別の価格計算の処理を開始しました")));
                    if (CalcKakaku(Files, Msg) != 0) {
                        result = -1;
                        break;
                    }
                    if (Mode == 1) {
                        WriteLog(p + QStringLiteral("価格計算の処理終了しました"));
                        WriteLog(p + QStringLiteral("価格計算書表示処理を開始しました"));
                    } else {
                        WriteLog(p + QStringLiteral("個別の価格計算の処理終了しました"));
                        WriteLog(p + QStringLiteral("見積書表示処理を開始しました"));
                    }
                    // Success is judged by the first part holding an estimate number. CalcKakaku
                    // clears ERNO on a part whose row did not finish.
                    if (!Files.front().Parts.front().ERNO.text().isEmpty()) {
                        result = 0;
                    } else {
                        // Msg from CalcKakaku, holding the last failed row's estimate number and
                        // error, is wrapped into the message.
                        Msg = QStringLiteral("価格計算に失敗しました（") + Msg + QStringLiteral("）");
                        WriteLog(p + Msg);
                        result = -1;
                    }
                    break;
                case 10:
                    WriteLog(p + QStringLiteral("一括価格計算の処理を開始しました"));
                    // FileUpdate runs only when CalcKakaku returned 0, because && stops at the
                    // first failure.
                    result = CalcKakaku(Files, Msg) == 0 && FileUpdate(Files, Msg) == 0 ? 0 : -1;
                    if (result == 0)
                        WriteLog(p + QStringLiteral("一括価格計算の処理を終了しました"));
                    break;
                default:
                    result = 0;
                    break;
                }
            }
        } catch (const std::exception &e) {
            // Errors from any step become Msg, and the end line is logged in every case.
            Msg = ErrorMessageOf(e);
            WriteLog(p + Msg);
            result = -1;
        }
    }
    WriteLog(p + QStringLiteral("処理終了"));
    return result;
}

int TZorDBMan::CalcKakaku(TOrunFILERec &Files, QString &Msg)
{
    const QString p = QStringLiteral("CalcKakaku:");
    Msg.clear();
    if (!innerBatchTaken(p, Files.size(), Msg))
        return -1;
    platform::BusyCursor busy;
    try {
        TRemoteSql &sql = this->sql();
        bool exists = false;
        // Files is not empty here, because innerBatchTaken refused an empty batch.
        const QString firstErno = Files.front().Parts.front().ERNO.text();
        // Only a single part that already holds an estimate number is checked for an existing row.
        // A batch always gets a new number.
        if (Files.size() == 1 && !firstErno.isEmpty()) {
            WriteLog(p + QStringLiteral("既存レコードチェック開始"));
            const auto sets = sql.execute(
                {QStringLiteral("Select count(*) cnt from BRIXO_CALC_PRICE_TBL Where ERNO = ") + SqlQuoted(firstErno)},
                {{QStringLiteral("cnt")}});
            // The count must read as the text "1". Zero, two or any other form leads to an insert
            // under a new number.
            exists = !sets.empty() && !sets[0].Rows.isEmpty() && sets[0].value(0, QStringLiteral("cnt")) == u"1";
            WriteLog(p + QStringLiteral("既存レコードチェック終了"));
        }
        if (exists) {
            // A nonzero result from the write is returned as is, with its Msg.
            if (const int rc = UpdateCALC_PRICE_TBL(Files, Msg); rc != 0)
                return rc;
            WriteLog(p + QStringLiteral("データを更新しました"));
        } else {
            if (const int rc = InsertCALC_PRICE_TBL(Files, Msg); rc != 0)
                return rc;
            WriteLog(p + QStringLiteral("データを追加しました"));
        }

        // Rows are read by ERNO in IDX order, and row i is matched to Files[i] because the insert
        // gave file i the IDX i.
        const std::optional<TSqlRecordSet> rows =
            readCalculation(p, Files.front().Parts.front().ERNO.text(), priceFields(), Msg);
        if (!rows)
            return -1;
        const TSqlRecordSet &set = *rows;
        // Both limits apply, so extra rows or extra files are left alone.
        for (int i = 0; i < set.Rows.size() && std::size_t(i) < Files.size(); ++i) {
            if (Cancel) {
                WriteLog(p + zorrules::cancelledText());
                return -2;
            }
            OrunPartsRecord &part = Files[std::size_t(i)].Parts.front();
            // Only STATUS "2" fills the part. Any other status clears ERNO, stores ERRMES cut to
            // 200 characters and goes on with the next row.
            if (set.value(i, QStringLiteral("STATUS")) != u"2") {
                const QString error = set.value(i, QStringLiteral("ERRMES"));
                Msg = part.ERNO.text() + QStringLiteral("→") + error;
                WriteLog(p + Msg);
                part.ERNO.setText(QString());
                part.ERRMES.setText(error.left(200));
                continue;
            }
            const QString nbk = flagOf(set.value(i, QStringLiteral("NBK_FLG")));
            // An NBK_FLG of 1 or 2 also fills the second tier set from the NBK_ columns.
            const bool second = nbk == u"1" || nbk == u"2";
            for (int k = 1; k <= int(brixo::kPriceTierCount); ++k) {
                const QString min = set.value(i, QStringLiteral("NUMMIN%1").arg(k));
                // A tier with an empty or 0 NUMMIN is skipped and keeps whatever the part held.
                if (min.isEmpty() || min == u"0")
                    continue;
                // Each tier filled here gets TierStatus '0'.
                fillTier(part.PriceTiers[k - 1], set, i, k, false);
                part.PriceTiers[k - 1].TierStatus.setCh('0');
                if (second) {
                    fillTier(part.NbkPriceTiers[k - 1], set, i, k, true);
                    part.NbkPriceTiers[k - 1].TierStatus.setCh('0');
                }
            }
            part.STOK_V3.setText(set.value(i, QStringLiteral("STOK_V3")));
            // PriceRemark and EstimateMessage are single members, so after a batch they hold the
            // values of the last finished row.
            PriceRemark = set.value(i, QStringLiteral("PRICE_BIKOU"));
            EstimateMessage = set.value(i, QStringLiteral("MITUMORI_MES"));
            // flagOf gives at least one character, so at(0) is in range.
            part.NBK_FLG.setCh(char(nbk.at(0).toLatin1()));
        }
        WriteLog(p + QStringLiteral("価格計算書の処理が終了しました"));
        return 0;
    } catch (const std::exception &e) {
        Msg = ErrorMessageOf(e);
        WriteLog(p + Msg);
        return -1;
    }
}

QString TZorDBMan::insertPriceRow(OrunPartsRecord &part, const QString &erno, int idx)
{
    // An empty catalogue code takes the order code. The change stays in the part and is what
    // rewritePartFile later compares.
    if (part.catalogcd.text().isEmpty())
        part.catalogcd.setText(part.sinacd.text());
    const CodeKind kind = codeKind(part);
    const QDateTime at = now();
    const QString cstNo = context_.User ? context_.User->CST_NO : QString();
    WriteLog(QStringLiteral("InsertCALC_PRICE_TBL:追加対象コード：") + kind.code);
    return QStringLiteral("INSERT INTO BRIXO_CALC_PRICE_TBL (ERNO, IDX, CST_CD, KIND, SINACD, SCATALOG, HAKKOUDAY, "
                          "TOROKUDAY, BAITAI_KBN) VALUES (") +
           SqlQuoted(erno) + QStringLiteral(", ") + QString::number(idx) + QStringLiteral(", ") + SqlQuoted(cstNo) +
           QStringLiteral(", ") + SqlQuoted(kind.kind) + QStringLiteral(", ") + SqlQuoted(kind.code) +
           QStringLiteral(", ") + SqlQuoted(part.catalogcd.text().left(256)) + QStringLiteral(", ") +
           SqlQuoted(at.toString(QStringLiteral("yyyyMMdd"))) + QStringLiteral(", ") +
           SqlQuoted(registrationStamp(part.UpdatedStamp.text(), at)) + QStringLiteral(", ") +
           SqlQuoted(QStringLiteral("C")) + QStringLiteral(")");
}

int TZorDBMan::InsertCALC_PRICE_TBL(TOrunFILERec &Files, QString &Msg)
{
    const QString p = QStringLiteral("InsertCALC_PRICE_TBL:");
    Msg.clear();
    try {
        WriteLog(p + QStringLiteral("見積No採番開始"));
        // One number serves the whole batch, and rows tell the parts apart by IDX 0, 1 and so on.
        const QString erno = estimateNumber(now(), nextSequence(QStringLiteral("BRIXO_CALC_PRICE_SEQ")));
        WriteLog(p + QStringLiteral("見積No採番終了"));
        QStringList statements;
        for (std::size_t i = 0; i < Files.size(); ++i)
            statements << insertPriceRow(Files[i].Parts.front(), erno, int(i));
        WriteLog(p + QStringLiteral("インサート実行"));
        // All inserts go in one execute. ERNO and IDX are set on the parts only after it succeeds,
        // so a failure leaves them unnumbered.
        sql().execute(statements, {});
        WriteLog(p + QStringLiteral("インサート終了"));
        for (std::size_t i = 0; i < Files.size(); ++i) {
            Files[i].Parts.front().ERNO.setText(erno);
            // This IDX matches the one in the insert, and updatePriceRow later uses it in its
            // Where.
            Files[i].Parts.front().IDX.set(std::uint8_t(i));
        }
        WriteLog(p + QStringLiteral("対象データ更新終了"));
        return 0;
    } catch (const std::exception &e) {
        Msg = ErrorMessageOf(e);
        WriteLog(p + Msg);
        return -1;
    }
}

QString TZorDBMan::updatePriceRow(OrunPartsRecord &part)
{
    if (part.catalogcd.text().isEmpty())
        part.catalogcd.setText(part.sinacd.text());
    const CodeKind kind = codeKind(part);
    const QDateTime at = now();
    WriteLog(QStringLiteral("UpdateCALC_PRICE_TBL:更新対象コード：") + SqlQuoted(kind.code));
    // The row is found by the part's stored ERNO and IDX, and STATUS and DELFLG are set back to
    // '0'.
    return QStringLiteral("UPDATE BRIXO_CALC_PRICE_TBL SET KIND = ") + SqlQuoted(kind.kind) +
           QStringLiteral(", SINACD = ") + SqlQuoted(kind.code) + QStringLiteral(", SCATALOG = ") +
           SqlQuoted(part.catalogcd.text().left(256)) + QStringLiteral(", HAKKOUDAY = ") +
           SqlQuoted(at.toString(QStringLiteral("yyyyMMdd"))) +
           QStringLiteral(", STATUS = '0', DELFLG = '0', TOROKUDAY = ") +
           SqlQuoted(registrationStamp(part.UpdatedStamp.text(), at)) +
           QStringLiteral(", BAITAI_KBN = 'C' Where ERNO = ") + SqlQuoted(part.ERNO.text()) +
           QStringLiteral(" AND IDX = ") + QString::number(part.IDX.get());
}

int TZorDBMan::UpdateCALC_PRICE_TBL(TOrunFILERec &Files, QString &Msg)
{
    const QString p = QStringLiteral("UpdateCALC_PRICE_TBL:");
    Msg.clear();
    try {
        QStringList statements;
        for (TOrunFILE &file : Files)
            statements << updatePriceRow(file.Parts.front());
        WriteLog(p + QStringLiteral("更新実行"));
        sql().execute(statements, {});
        WriteLog(p + QStringLiteral("更新終了"));
        return 0;
    } catch (const std::exception &e) {
        Msg = ErrorMessageOf(e);
        WriteLog(p + Msg);
        return -1;
    }
}

// Reads the stored part and refuses it when it no longer holds the codes the work was done for. It
// then copies the prices and writes the file; any failure throws for the caller's try.
void TZorDBMan::rewritePartFile(const QString &path, const OrunPartsRecord &from,
                                const std::function<void(OrunPartsRecord &)> &change, TSamePart same) const
{
    brixo::TBrixoNVF nvf(context_.PartFiles);
    TOrunFILE stored;
    // A read failure, or a file without parts, throws with the reader's text when it has one, else
    // with the path.
    if (nvf.ReadFile(path, stored) != brixo::kPartFileRead || stored.Parts.empty())
        throw TBrixoError(nvf.ErrorText.isEmpty() ? QStringLiteral("ファイルを読み込めません：") + path
                                                  : nvf.ErrorText);
    OrunPartsRecord &to = stored.Parts.front();
    // Another part saved under the name meanwhile must take neither these
    // prices nor the short code; the code issued is new, so only the codes
    // it was issued for are compared.
    OrunPartsRecord asked = from;
    if (same == TSamePart::Issued)
        asked.NaviTanCode.setText(QString());
    if (!holdsPricedCode(asked, to))
        throw TBrixoError((same == TSamePart::Priced ? QStringLiteral("価格を計算した後に別の部品（")
                                                     : QStringLiteral("ナビ短コードを発行した後に別の部品（")) +
                          shownCode(to) + QStringLiteral("）が保存されています：") + path);
    // Only the tiers, ERRMES and NBK_FLG come from the caller's part. The rest of the stored part
    // stays, and change then adds the step's own fields.
    std::copy(std::begin(from.PriceTiers), std::end(from.PriceTiers), std::begin(to.PriceTiers));
    std::copy(std::begin(from.NbkPriceTiers), std::end(from.NbkPriceTiers), std::begin(to.NbkPriceTiers));
    to.ERRMES = from.ERRMES;
    to.NBK_FLG = from.NBK_FLG;
    change(to);
    // The stamp is set after change, so change cannot override it.
    to.UpdatedStamp.setText(now().toString(QStringLiteral("yyMMddHHmmss")));
    nvf.WriteFile(path, stored);
}

bool TZorDBMan::holdsPricedCode(const OrunPartsRecord &priced, const OrunPartsRecord &stored)
{
    // The screens price a part under its short code when it has one.
    const QString shortCode = stored.NaviTanCode.text();
    const auto answersTo = [&](const QString &code) {
        return code == stored.sinacd.text() || (!shortCode.isEmpty() && code == shortCode);
    };
    const QString catalogue = stored.catalogcd.text();
    // Three tests must all pass. The priced order code is the stored order code or its short code,
    // and the priced short code is empty or the stored one. The catalogue must equal the stored
    // one; when the stored part has none, it must answer to those codes. For example, with stored
    // sinacd "X" and no stored catalogue, a part priced as "X" with catalogue "X" passes.
    return answersTo(priced.sinacd.text()) && (priced.NaviTanCode.empty() || priced.NaviTanCode.text() == shortCode) &&
           (catalogue.isEmpty() ? answersTo(priced.catalogcd.text()) : priced.catalogcd.text() == catalogue);
}

int TZorDBMan::FileUpdate(TOrunFILERec &Files, QString &Msg)
{
    const QString p = QStringLiteral("FileUpdate:");
    Msg.clear();
    WriteLog(p + QStringLiteral("該当するファイルの更新を開始しました"));
    // Each file that did not take its prices, named in its line; the loop
    // goes on with the next file.
    QStringList unwritten;
    for (std::size_t i = 0; i < Files.size(); ++i) {
        if (Cancel) {
            WriteLog(p + zorrules::cancelledText());
            return -2;
        }
        const QString path = partPath(Files[i]);
        const QString n = QString::number(i + 1);
        WriteLog(p + QStringLiteral("更新中→") + n + QStringLiteral("番目のファイル：") + path);
        try {
            // A missing file is recorded as unwritten and the loop goes on.
            if (QFileInfo::exists(path)) {
                const OrunPartsRecord &from = Files[i].Parts.front();
                rewritePartFile(
                    path, from,
                    [&from](OrunPartsRecord &to) {
                        // The priced step adds the estimate number, its index and the stock field
                        // on top of the copied prices.
                        to.ERNO = from.ERNO;
                        to.IDX = from.IDX;
                        to.STOK_V3 = from.STOK_V3;
                    },
                    TSamePart::Priced);
                WriteLog(p + QStringLiteral("更新完了→") + n + QStringLiteral("番目のファイル：") + path);
            } else {
                WriteLog(p + QStringLiteral("エラー発生！：") + n +
                         QStringLiteral("番目のファイルが見つかりませんでした。"));
                unwritten << brixo::fileMissingText(path);
            }
        } catch (const std::exception &e) {
            const QString text = ErrorMessageOf(e);
            WriteLog(p + QStringLiteral("エラー発生！：\r\n") + text);
            // The path is prefixed only when the error text does not already name it, so each line
            // names its file once.
            unwritten << (text.contains(path) ? text : path + QStringLiteral("：") + text);
        }
    }
    WriteLog(p + QStringLiteral("該当するファイルの更新が終了しました"));
    if (unwritten.isEmpty())
        return 0;
    // Msg lists every unwritten file on its own line. Files written before and after a failure
    // keep their prices.
    Msg = QStringLiteral("次の部品ファイルには価格を書き込めませんでした。\r\n") + unwritten.join(QStringLiteral("\r\n"));
    return -1;
}

int TZorDBMan::NaviTanAtWeb(TOrunFILERec &Files, QString &Msg)
{
    const QString p = QStringLiteral("NaviTanAtWeb:");
    Msg.clear();
    // Without a browser, -1 is returned before any log line or Msg.
    if (!Browser)
        return -1;
    platform::BusyCursor busy;
    try {
        // checkBatch's 0 on cancel and -1 on an empty or too large batch are returned as they are.
        if (const int rc = checkBatch(p, Files.size(), Msg); rc != 1)
            return rc;
        for (TOrunFILE &file : Files) {
            QString m;
            if (CalcPriceAtWeb(0, Files, m) != 0) {
                Msg = m;
                return -1;
            }
            QString code;
            GetNavitanCode(file, m, code);
            // A part that gets no code is logged and skipped. The batch goes on and can still
            // return 0.
            if (code.isEmpty()) {
                WriteLog(p + QStringLiteral("ナビ短コードを発行できませんでした：") + m);
                continue;
            }
            WriteLog(p + QStringLiteral("ナビ短コード発行(") + m + QStringLiteral(")：") + code);
            // The code is set on the in-memory part first, because the insert writes it as SINACD.
            file.Parts.front().NaviTanCode.setText(code);
            // Only a new code is registered in KAPA1DRAW; an existing one ("既存") was found there.
            if (m == u"新規" && InsertKapa1Draw(file, m) != 0) {
                WriteLog(p + QStringLiteral("部品データのデータ処理が失敗しました：") + m);
                Msg = m;
                return -1;
            }
            if (NaviTanSetToFile(file, code, m) != 0) {
                WriteLog(p + QStringLiteral("ファイルの更新ができませんでした：") + m);
                Msg = m;
                return -1;
            }
        }
        return 0;
    } catch (const std::exception &e) {
        Msg = ErrorMessageOf(e);
        WriteLog(p + Msg);
        return -1;
    }
}

void TZorDBMan::GetNavitanCode(TOrunFILE &File, QString &Msg, QString &Code)
{
    const QString p = QStringLiteral("GetNavitanCode:");
    Code.clear();
    Msg.clear();
    try {
        OrunPartsRecord &part = File.Parts.front();
        const QString code = part.sinacd.text().trimmed();
        // An empty order code returns with no code and no Msg, which NaviTanAtWeb logs as not
        // issued.
        if (code.isEmpty())
            return;
        QString cat = part.catalogcd.text().trimmed();
        if (cat.isEmpty()) {
            cat = code;
            // The filled catalogue code stays in the part and is used by the search and by the
            // later insert.
            part.catalogcd.setText(code);
        }
        TRemoteSql &sql = this->sql();
        // c selects live B1- rows of the same catalogue code. The count, the update and the search
        // all use it, so all three see the same rows.
        const QString c = QStringLiteral("SUBSTR(SINACD, 1, 3) = 'B1-' AND SCATALOG = ") + SqlQuoted(cat) +
                          QStringLiteral(" AND ERRKBN = '0' AND DELFLG = '0' AND MUKOU = '0'");
        WriteLog(p + QStringLiteral("既存レコードチェック開始"));
        const auto count =
            sql.execute({QStringLiteral("Select Count(*) CNT From KAPA1DRAW Where ") + c}, {{QStringLiteral("CNT")}});
        WriteLog(p + QStringLiteral("既存レコードチェック終了"));
        // A missing result reads as count 0 and leads to a new code.
        const qint32 cnt = count.empty() || count[0].Rows.isEmpty() ? 0 : toInteger(count[0].value(0, "CNT"));
        // When a code exists, its rows get today's KOUSINDAY and KBN '941' before being read, and
        // the newest by SEQ DESC is taken.
        if (cnt != 0) {
            sql.execute({QStringLiteral("Update KAPA1DRAW SET  KOUSINDAY = ") +
                         SqlQuoted(now().toString(QStringLiteral("yyyyMMdd"))) +
                         QStringLiteral(", KBN = '941', SEND_TO_DRAW = '1'  where  ") + c},
                        {});
            WriteLog(p + QStringLiteral("ナビ短コード既存検索開始"));
            const auto sets = sql.execute(
                {QStringLiteral("Select *  From KAPA1DRAW Where ") + c + QStringLiteral(" order by SEQ DESC")},
                {shortCodeFields()});
            WriteLog(p + QStringLiteral("ナビ短コード既存検索終了"));
            if (sets.empty() || sets[0].Rows.isEmpty())
                throw TBrixoError(QStringLiteral("既存のナビ短コードが見つかりませんでした：") + cat);
            const TSqlRecordSet &set = sets[0];
            const QString found = set.value(0, QStringLiteral("SINACD"));
            // A stored code longer than the part's field is refused rather than cut.
            if (found.size() > kNaviTanWidth)
                throw TBrixoError(QStringLiteral("ナビ短コードが長すぎます：") + found);
            const QString nbk = flagOf(set.value(0, QStringLiteral("NBK_FLG")));
            const bool second = nbk == u"1" || nbk == u"2";
            // An NBK_FLG of 1 or 2 fills NbkPriceTiers from the NBK_ columns; otherwise PriceTiers
            // is filled from the plain ones. The other set is left as it was.
            for (int k = 1; k <= 5; ++k)
                fillTier(second ? part.NbkPriceTiers[k - 1] : part.PriceTiers[k - 1], set, 0, k, second);
            // The short code's price has five tiers: a calculation's sixth
            // and seventh would stand beside them in the list of prices.
            for (std::size_t k = 5; k < brixo::kPriceTierCount; ++k)
                (second ? part.NbkPriceTiers[k] : part.PriceTiers[k]) = brixo::TPriceTier{};
            // CreatedStamp takes now as yyMMddHHmmss, the form registrationStamp reads back with
            // "20" in front.
            part.CreatedStamp.setText(now().toString(QStringLiteral("yyMMddHHmmss")));
            part.NBK_FLG.setCh(char(nbk.at(0).toLatin1()));
            part.NaviTanCode.setText(found);
            Code = found;
            Msg = QStringLiteral("既存");
        } else {
            WriteLog(p + QStringLiteral("ナビ短コード採番開始"));
            // A new code is only built here; it reaches the database through InsertKapa1Draw.
            const qint32 seq = nextSequence(QStringLiteral("BRIXO_DRAW_SEQ"));
            WriteLog(p + QStringLiteral("ナビ短コード採番終了"));
            Code = shortCode(code, now(), seq);
            Msg = QStringLiteral("新規");
        }
    } catch (const std::exception &e) {
        // A code read before the failure must not pass for an issued one.
        Code.clear();
        Msg = ErrorMessageOf(e);
    }
}

int TZorDBMan::InsertKapa1Draw(TOrunFILE &File, QString &Msg)
{
    const QString p = QStringLiteral("InsertKapa1Draw:");
    Msg.clear();
    try {
        OrunPartsRecord &part = File.Parts.front();
        const TPriceTier &first = part.PriceTiers[0];
        // A first tier with NUMMIN 0 holds no calculated price, so the insert stops with an error
        // box.
        if (first.NUMMIN.get() == 0) {
            Msg = QStringLiteral("データが不正です。ナビ短コードの登録処理を中止します");
            ShowErrorMessage(Msg);
            return -1;
        }
        const TNowUserInfo *user = context_.User;
        // The profile's customer code is used only when the user has a ZORID; otherwise the
        // context default is used.
        const QString customer = user && !user->ZORID.isEmpty()
                                     ? user->ProfileBlock.text(TProfileBlock::Field::CustomerCode)
                                     : context_.DefaultCustomerCode;
        const QString cstNo = user ? user->CST_NO.trimmed() : QString();
        // Only a plain number goes in unquoted; anything else counts as none.
        const QString customerNo = IsAsciiDigits(cstNo) ? SqlNumber(cstNo) : QStringLiteral("NULL");
        // A supplier code of any length but 4 falls back to the default.
        const QString supplier = first.SIIRECD.text().size() == 4 ? first.SIIRECD.text() : context_.DefaultSupplierCode;
        const QString today = SqlQuoted(now().toString(QStringLiteral("yyyyMMdd")));
        QStringList values{QStringLiteral("'941'"),
                           QStringLiteral("'8'"),
                           SqlQuoted(customer),
                           SqlQuoted(part.NaviTanCode.text()),
                           SqlQuoted(part.partsname.text()),
                           SqlQuoted(part.catalogcd.text()),
                           SqlQuoted(supplier)};
        // Five tiers of five numbers fill NUMMIN1 to NOUKI5 in column order.
        for (int k = 0; k < 5; ++k) {
            const TPriceTier &t = part.PriceTiers[k];
            for (qint32 v : {t.NUMMIN.get(), t.NUMMAX.get(), t.URI.get(), t.SITANKA.get(), t.NOUKI.get()})
                values << SqlNumber(qint64(v));
        }
        // The values must keep the insert's column order: 7 leading, 25 tier and these 11 trailing
        // values make 43 for 43 columns. The design code goes to BRIXOCD and customerNo to CST_CD.
        values << today << today << QStringLiteral("'0'") << QStringLiteral("'0'") << QStringLiteral("'1'")
               << SqlQuoted(part.USER_SINACD.text()) << SqlQuoted(part.USER_SINANM.text()) << QStringLiteral("'2'")
               << customerNo << SqlQuoted(part.DesignCode.text()) << QStringLiteral("'1'");
        const QString insert =
            QStringLiteral(
                "INSERT INTO ASSYUSER.KAPA1DRAW (KBN, GYOUMKBN, TOKUCD, SINACD, SINANM, SCATALOG, SIIRECD, NUMMIN1, "
                "NUMMAX1, URI1, SITANKA1, NOUKI1, NUMMIN2, NUMMAX2, URI2, SITANKA2, NOUKI2, NUMMIN3, NUMMAX3, URI3, "
                "SITANKA3, NOUKI3, NUMMIN4, NUMMAX4, URI4, SITANKA4, NOUKI4, NUMMIN5, NUMMAX5, URI5, SITANKA5, NOUKI5, "
                "TOUROKUDAY, KOUSINDAY, DELFLG, MUKOU, SEND_TO_DRAW, USER_SINACD, USER_SINANM, DRAW_KIND, CST_CD, "
                "BRIXOCD, BAITAI_KBN) VALUES (") +
            values.join(u',') + QStringLiteral(")");
        WriteLog(p + QStringLiteral("インサート実行開始"));
        sql().execute({insert}, {});
        // The row is read back to learn its NBK flag. With 1 or 2, the database's SINACD and NBK_
        // tiers replace the part's.
        const auto sets =
            sql().execute({QStringLiteral("Select * from ASSYUSER.KAPA1DRAW Where  TOKUCD = ") + SqlQuoted(customer) +
                           QStringLiteral(" AND SINACD = ") + SqlQuoted(part.NaviTanCode.text()) +
                           QStringLiteral(" AND DELFLG = '0' AND MUKOU = '0' ORDER BY SEQ DESC")},
                          {shortCodeFields()});
        // If no row is read back, the part stays as it was and 0 is still returned.
        if (!sets.empty() && !sets[0].Rows.isEmpty()) {
            const TSqlRecordSet &set = sets[0];
            const QString nbk = flagOf(set.value(0, QStringLiteral("NBK_FLG")));
            part.NBK_FLG.setCh(char(nbk.at(0).toLatin1()));
            if (nbk == u"1" || nbk == u"2") {
                part.NaviTanCode.setText(set.value(0, QStringLiteral("SINACD")));
                for (int k = 1; k <= 5; ++k)
                    fillTier(part.NbkPriceTiers[k - 1], set, 0, k, true);
            }
        }
        WriteLog(p + QStringLiteral("インサート実行終了"));
        return 0;
    } catch (const std::exception &e) {
        Msg = ErrorMessageOf(e);
        WriteLog(p + Msg);
        return -1;
    }
}

int TZorDBMan::NaviTanSetToFile(const TOrunFILE &File, const QString &Code, QString &Msg)
{
    const QString p = QStringLiteral("NaviTanSetToFile:");
    Msg.clear();
    WriteLog(p + QStringLiteral("該当するファイルの更新を開始しました"));
    // Cancel is checked once, before the single file.
    if (Cancel) {
        WriteLog(p + zorrules::cancelledText());
        return -2;
    }
    const QString path = partPath(File);
    WriteLog(p + QStringLiteral("更新中→ファイル：") + path);
    try {
        // A missing file is only logged and the call returns 0. Unlike FileUpdate, it is not
        // reported in Msg.
        if (QFileInfo::exists(path)) {
            rewritePartFile(
                path, File.Parts.front(), [&Code](OrunPartsRecord &to) { to.NaviTanCode.setText(Code); },
                TSamePart::Issued);
            WriteLog(p + QStringLiteral("更新完了→ファイル：") + path);
        } else {
            WriteLog(p + QStringLiteral("エラー発生！：ファイルが見つかりませんでした:") + path);
        }
    } catch (const std::exception &e) {
        Msg = ErrorMessageOf(e);
        WriteLog(p + QStringLiteral("エラー発生！：\r\n") + Msg);
        return -1;
    }
    WriteLog(p + QStringLiteral("該当するファイルの更新が終了しました"));
    return 0;
}
