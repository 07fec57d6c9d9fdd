// The order database manager's operations on estimate and order documents,
// and the reader of add-on machining designs.
#include "shared/orders/ZorDBMan.h"

#include "platform/UserInterface.h"
#include "shared/orders/ZorDBManRules.h"
#include "shared/records/BrixoNVF.h"
#include "shared/sql/RemoteSql.h"
#include "shared/sql/SqlLiteral.h"
#include "shared/status/CommData.h"
#include "shared/status/MakerHosts.h"
#include "shared/status/NowUserInfo.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/BrixoError.h"
#include "shared/text/CommMessages.h"

#include <algorithm>
#include <limits>

using brixo::TOderParts;
using brixo::TOrderFILE;
using brixo::TOrderFILERec;
using zorrules::cancelledText;
using zorrules::toInteger;
using zorrules::toIntegerOrZero;

namespace zororders {

// Error texts kept in a line's ERRMES are cut to this many characters, both when pricing and when
// loading a stored estimate.
constexpr int kErrorWidth = 200;
// SCATALOG texts written into the estimate table are cut to this many characters.
constexpr int kCatalogueWidth = 256;
// Highest mode runOrderStep accepts; a mode outside 0..20 makes it return -1 before any work.
constexpr int kMaxMode = 20;
// One name, so OpenOrderWindow and BringOrderWindowToFront act on the same page window.
const char *const kOrderWindowName = "BrixoOrder";
// As the order page was always opened (two blanks before "width").
const char *const kOrderWindowFeatures = "toolbar=0, location=0, scrollbars=1, resizable=1,  width=600, height=400";

// The line of a document: its first part.
TOderParts &lineOf(TOrderFILE &order)
{
    // Every caller in this file calls it inside a try, which turns this throw into Msg and -1.
    if (order.Parts.empty())
        throw TBrixoError(QStringLiteral("見積・注文の明細がありません"));
    return order.Parts.front();
}

QString stockText(QChar stock)
{
    // A null stock class gives an empty string rather than a NUL character.
    return stock.isNull() ? QString() : QString(stock);
}

// The line number a row names; 0 when it is none (or no line number).
std::uint8_t lineNumber(const QString &text)
{
    // Example: "7" gives 7, while "300", "-1" or "abc" give 0, since only 0..255 fits the uint8_t
    // field.
    const qint32 n = toIntegerOrZero(text);
    return n >= 0 && n <= std::numeric_limits<std::uint8_t>::max() ? std::uint8_t(n) : 0;
}

// The customer's columns of a stored line, CST_CD to CHUNO.
QStringList customerValues(const TOrderFILE &order, const TOderParts &line)
{
    // Nine values in the column order that both INSERT statements list, CST_CD through CHUNO. The
    // customer fields come from the order and CHUNO from the line.
    return {SqlQuoted(QString::number(order.CST_CD)),
            SqlQuoted(order.MC),
            SqlQuoted(order.TOKUCD),
            SqlQuoted(order.TOKUNAME),
            SqlQuoted(order.CHUBUKA),
            SqlQuoted(order.CHUNAME),
            SqlQuoted(order.Tel),
            SqlQuoted(order.Fax),
            SqlQuoted(line.CHUNO)};
}

QStringList estimateFields()
{
    // Columns read back from the estimate table by CalcKakaku2 and LoadEstimate. set.value finds
    // fields by these names.
    return {QStringLiteral("IDX"),     QStringLiteral("ERNO"),     QStringLiteral("SINANM"),
            QStringLiteral("SinaCD"),  QStringLiteral("SCATALOG"), QStringLiteral("SURYO"),
            QStringLiteral("TANKA"),   QStringLiteral("SIIRECD"),  QStringLiteral("NOUKI"),
            QStringLiteral("STATUS"),  QStringLiteral("ERRMES"),   QStringLiteral("MITUMORI_MES"),
            QStringLiteral("MC"),      QStringLiteral("TOKUCD"),   QStringLiteral("TOKUNAME"),
            QStringLiteral("CHUBUKA"), QStringLiteral("CHUNAME"),  QStringLiteral("Tel"),
            QStringLiteral("Fax"),     QStringLiteral("CST_CD")};
}

// The values of a priced row that every reader takes into the line; numbers
// through toNumber (which fails or gives 0 for a non-number).
template <class ToNumber> void takePricedRow(TOderParts &line, const TSqlRecordSet &set, int row, ToNumber toNumber)
{
    // The line number goes through lineNumber rather than toNumber, so an out-of-range IDX becomes
    // 0 instead of failing.
    line.IDX = lineNumber(set.value(row, QStringLiteral("IDX")));
    line.ERNO = set.value(row, QStringLiteral("ERNO"));
    line.SINANM = set.value(row, QStringLiteral("SINANM"));
    line.SINACD = set.value(row, QStringLiteral("SinaCD"));
    line.SCATALOG = set.value(row, QStringLiteral("SCATALOG"));
    // With toInteger, a non-numeric SURYO, TANKA or NOUKI throws and ends the whole calculation.
    // With toIntegerOrZero it becomes 0.
    line.SURYO = toNumber(set.value(row, QStringLiteral("SURYO")));
    line.TANKA = platform::Currency(toNumber(set.value(row, QStringLiteral("TANKA"))));
    line.SIIRECD = set.value(row, QStringLiteral("SIIRECD"));
    line.NOUKI = toNumber(set.value(row, QStringLiteral("NOUKI")));
}

QStringList kapa1Fields()
{
    // Columns of the add-on design query in GetKapa1Parts, in its SELECT order.
    return {QStringLiteral("PARTSID"),       QStringLiteral("REGISTRATIONDATE"), QStringLiteral("SINACD"),
            QStringLiteral("CATALOGCODE"),   QStringLiteral("SINANM"),           QStringLiteral("SCATALOG"),
            QStringLiteral("MEMO"),          QStringLiteral("USER_SINACD"),      QStringLiteral("USER_SINANM"),
            QStringLiteral("DRAWING_CHECK"), QStringLiteral("DESIGN"),           QStringLiteral("DRAFTING"),
            QStringLiteral("COMPANY_NAME"),  QStringLiteral("DRAW_PART_NO"),     QStringLiteral("AMOUNT")};
}

} // namespace zororders

QString TZorDBMan::orderPageAddress(const QString &host, qint32 orderSeq)
{
    return QStringLiteral("https://%1/kapa1/brixo-login.php?PAGEID=%2&SEQ=%3&ORDER_MODE=%4")
        .arg(host, QStringLiteral("32"))
        .arg(orderSeq)
        .arg(2);
}

QString TZorDBMan::orderHost() const
{
    // A DebugMode set in the context wins over the global CommDataM flag; with neither, the
    // production host is used.
    const bool debug = context_.DebugMode ? *context_.DebugMode : CommDataM && CommDataM->DebugMode;
    // An empty host in the context falls back to the MakerHosts default for that mode.
    if (debug)
        return context_.TestWebHost.isEmpty() ? brixo::MakerHosts().TestWeb : context_.TestWebHost;
    return context_.ProductionHost.isEmpty() ? brixo::MakerHosts().Production : context_.ProductionHost;
}

// Frame shared by MitumoriAtWeb and ZOROrder. It clears Msg and refuses with -1 when no browser is
// bound or the mode is out of range. It keeps a busy cursor for the whole step and turns any
// exception into Msg, a log line and -1.
int TZorDBMan::runOrderStep(const QString &prefix, int Mode, std::size_t count, QString &Msg,
                            const std::function<int()> &step)
{
    Msg.clear();
    if (!Browser || Mode < 0 || Mode > zororders::kMaxMode)
        return -1;
    platform::BusyCursor busy;
    try {
        // Only 1 lets the step run; any other answer from checkBatch is returned as it is.
        if (const int rc = checkBatch(prefix, count, Msg); rc != 1)
            return rc;
        return step();
    } catch (const std::exception &e) {
        Msg = ErrorMessageOf(e);
        WriteLog(prefix + Msg);
        return -1;
    }
}

int TZorDBMan::MitumoriAtWeb(int Mode, TOrderFILERec &Orders, QString &Msg)
{
    const QString p = QStringLiteral("MitumoriAtWeb:");
    // Prices the lines through CalcKakaku2. The run counts as a success when the first line then
    // holds an estimate number, even if some lines failed.
    return runOrderStep(p, Mode, Orders.size(), Msg, [&] {
        WriteLog(p + QStringLiteral("個別の価格計算の処理を開始しました"));
        // Any non-zero result is reported as -1 here, including -2 for a cancel.
        if (CalcKakaku2(Orders, Msg) != 0)
            return -1;
        WriteLog(p + QStringLiteral("見積書表示処理を開始しました"));
        // Failed lines keep the estimate number and their error: the rough
        // estimate prints them unpriced.
        if (!zororders::lineOf(Orders.front()).ERNO.isEmpty())
            return 0;
        // Reached when the first line has no estimate number after pricing. Whatever CalcKakaku2
        // left in Msg goes inside the brackets.
        Msg = QStringLiteral("価格計算に失敗しました（") + Msg + QStringLiteral("）");
        WriteLog(p + Msg);
        return -1;
    });
}

// Stores the lines as new estimate rows, reads the calculated rows back by the new estimate
// number, and copies each row into the line at the same position. Returns 0 on success, -1 on
// failure, and -2 when Cancel is set between rows.
int TZorDBMan::CalcKakaku2(TOrderFILERec &Orders, QString &Msg)
{
    const QString p = QStringLiteral("CalcKakaku2:");
    Msg.clear();
    // When innerBatchTaken refuses, nothing is stored and -1 is returned.
    if (!innerBatchTaken(p, Orders.size(), Msg))
        return -1;
    platform::BusyCursor busy;
    try {
        if (const int rc = InsertCALC_PRICE_TBL2(Orders, Msg); rc != 0)
            return rc;
        WriteLog(p + QStringLiteral("データを追加しました"));

        // All lines share one estimate number, so the one storeLines just put on the first line
        // finds every row.
        const std::optional<TSqlRecordSet> rows =
            readCalculation(p, zororders::lineOf(Orders.front()).ERNO, zororders::estimateFields(), Msg);
        if (!rows)
            return -1;
        const TSqlRecordSet &set = *rows;
        // Only as many lines as there are rows are filled; extra rows or extra lines are left as
        // they are.
        for (int i = 0; i < set.Rows.size() && std::size_t(i) < Orders.size(); ++i) {
            // Cancel is checked before each row, so lines already filled stay filled when -2 is
            // returned.
            if (Cancel) {
                WriteLog(p + cancelledText());
                return -2;
            }
            TOderParts &line = zororders::lineOf(Orders[std::size_t(i)]);
            // A STATUS other than "2" marks a failed line. The error is logged, kept in Msg (the
            // last one wins) and cut into ERRMES, but the row's values are still taken.
            if (set.value(i, QStringLiteral("STATUS")) != u"2") {
                const QString error = set.value(i, QStringLiteral("ERRMES"));
                Msg = line.ERNO + QStringLiteral("→") + error;
                WriteLog(p + Msg);
                line.ERRMES = error.left(zororders::kErrorWidth);
            }
            zororders::takePricedRow(line, set, i, toInteger);
            // Each row overwrites EstimateMessage, so the last row's message remains.
            EstimateMessage = set.value(i, QStringLiteral("MITUMORI_MES"));
        }
        WriteLog(p + QStringLiteral("価格計算書の処理が終了しました"));
        return 0;
    } catch (const std::exception &e) {
        Msg = ErrorMessageOf(e);
        WriteLog(p + Msg);
        return -1;
    }
}

// Builds one INSERT for the estimate table. An empty SCATALOG is first filled from SINACD on the
// caller's line itself, so the line changes too.
QString TZorDBMan::insertEstimateRow(const TOrderFILE &order, TOderParts &line, const QString &erno, int idx)
{
    if (line.SCATALOG.isEmpty())
        line.SCATALOG = line.SINACD;
    // codeKind gives the KIND value and the code that goes into the SINACD column, from SINACD and
    // NaviTanCode.
    const CodeKind kind = codeKind(line.SINACD, line.NaviTanCode);
    const QDateTime at = now();
    WriteLog(QStringLiteral("InsertCALC_PRICE_TBL2:追加対象コード：") + kind.code);
    // Values follow the column list below: ERNO, IDX, the nine customer values, then KIND through
    // STOK_CD. HAKKOUDAY is today as yyyyMMdd, and BAITAI_KBN is always 'C'.
    const QStringList values = QStringList{SqlQuoted(erno), QString::number(idx)} +
                               zororders::customerValues(order, line) +
                               QStringList{SqlQuoted(kind.kind),
                                           SqlQuoted(kind.code),
                                           SqlQuoted(line.SCATALOG.left(zororders::kCatalogueWidth)),
                                           SqlNumber(qint64(line.SURYO)),
                                           SqlQuoted(at.toString(QStringLiteral("yyyyMMdd"))),
                                           SqlQuoted(registrationStamp(line.UpdatedStamp, at)),
                                           SqlQuoted(QStringLiteral("C")),
                                           SqlQuoted(zororders::stockText(line.StokClass))};
    return QStringLiteral("INSERT INTO BRIXO_CALC_PRICE_TBL (ERNO, IDX, CST_CD, MC, TOKUCD, TOKUNAME, CHUBUKA, "
                          "CHUNAME, TEL, FAX, CHUNO, KIND, SINACD, SCATALOG, SURYO, HAKKOUDAY, TOROKUDAY, "
                          "BAITAI_KBN, STOK_CD) VALUES (") +
           values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Shared by both inserts. It takes one number from the sequence, builds one row per order and runs
// all rows in a single execute call. Only after that call does it mark the lines, so after any
// exception no line carries the new number.
int TZorDBMan::storeLines(const QString &prefix, const QString &sequence, TOrderFILERec &Orders, QString &Msg,
                          const LineStore &store)
{
    Msg.clear();
    try {
        WriteLog(prefix + QStringLiteral("見積No採番開始"));
        // store.number turns the sequence value into the text that every row and line of this
        // batch carries.
        const QString number = store.number(nextSequence(sequence));
        WriteLog(prefix + QStringLiteral("見積No採番終了"));
        QStringList statements;
        // Each line's position, counted from 0, is its IDX in the row; a document without parts
        // throws here, before anything is executed.
        for (std::size_t i = 0; i < Orders.size(); ++i)
            statements << store.row(Orders[i], zororders::lineOf(Orders[i]), number, int(i));
        WriteLog(prefix + QStringLiteral("インサート実行開始"));
        sql().execute(statements, {});
        WriteLog(prefix + QStringLiteral("インサート実行終了"));
        for (std::size_t i = 0; i < Orders.size(); ++i) {
            TOderParts &line = zororders::lineOf(Orders[i]);
            store.mark(line, number);
            // The line's IDX is set to the same position that its row was written with.
            line.IDX = std::uint8_t(i);
        }
        WriteLog(prefix + store.doneText);
        return 0;
    } catch (const std::exception &e) {
        Msg = ErrorMessageOf(e);
        WriteLog(prefix + Msg);
        return -1;
    }
}

// Estimate variant. The number is an estimate number made from the current time and the value from
// BRIXO_CALC_PRICE_SEQ, and each line keeps it as ERNO.
int TZorDBMan::InsertCALC_PRICE_TBL2(TOrderFILERec &Orders, QString &Msg)
{
    LineStore store;
    store.number = [this](qint32 seq) { return estimateNumber(now(), seq); };
    store.row = [this](const TOrderFILE &order, TOderParts &line, const QString &erno, int idx) {
        return insertEstimateRow(order, line, erno, idx);
    };
    store.mark = [](TOderParts &line, const QString &erno) { line.ERNO = erno; };
    store.doneText = QStringLiteral("対象データ更新終了");
    return storeLines(QStringLiteral("InsertCALC_PRICE_TBL2:"), QStringLiteral("BRIXO_CALC_PRICE_SEQ"), Orders, Msg,
                      store);
}

// Uploads the lines as order rows, then shows the order confirmation page for their shared
// sequence. Returns 0 only when both steps succeed.
int TZorDBMan::ZOROrder(int Mode, TOrderFILERec &Orders, QString &Msg)
{
    const QString p = QStringLiteral("ZOROrder:");
    return runOrderStep(p, Mode, Orders.size(), Msg, [&] {
        WriteLog(p + QStringLiteral("注文データをアップロード中です"));
        if (InsertBRIXO_ORDER_TBL(Orders, Msg) != 0)
            return -1;
        WriteLog(p + QStringLiteral("注文データをアップロード完了しました"));
        const QString address = orderPageAddress(orderHost(), zororders::lineOf(Orders.front()).OrderSeq);
        bool shown = false;
        // A set Starter replaces the browser window; its result decides success, and the start is
        // logged only when it succeeds.
        if (Starter) {
            shown = Starter(address);
            if (shown)
                WriteLog(p + QStringLiteral("注文データ確認画面表示のため、ブラウザを起動しました"));
        } else {
            shown = OpenOrderWindow(address);
        }
        // The lines are uploaded, but the user confirms them on that page:
        // without it nothing goes on.
        if (!shown) {
            Msg = QStringLiteral("注文データ確認画面を表示できませんでした：") + address;
            WriteLog(p + Msg);
            return -1;
        }
        return 0;
    });
}

// KOUSINTIME is the database's SYSDATE, written unquoted, while TOUROKUDAY is today's date from
// now() as yyyyMMdd.
QString TZorDBMan::insertOrderRow(const TOrderFILE &order, const TOderParts &line, qint32 seq, int idx)
{
    WriteLog(QStringLiteral("InsertBRIXO_ORDER_TBL:注文対象コード：") + line.SINACD);
    const QStringList values = QStringList{SqlNumber(qint64(seq)), QString::number(idx)} +
                               zororders::customerValues(order, line) +
                               QStringList{SqlQuoted(line.SINACD), SqlNumber(qint64(line.SURYO)),
                                           SqlQuoted(now().toString(QStringLiteral("yyyyMMdd"))),
                                           QStringLiteral("SYSDATE"), SqlQuoted(zororders::stockText(line.StokClass))};
    return QStringLiteral("INSERT INTO BRIXO_ORDER_TBL (SEQ, IDX, CST_CD, MC, TOKUCD, TOKUNAME, CHUBUKA, CHUNAME, "
                          "TEL, FAX, CHUNO, SINACD, SURYO, TOUROKUDAY, KOUSINTIME, STOK_CD) VALUES (") +
           values.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Order variant. The number is the sequence value itself as text, each row gets it back through
// toInt, and each line keeps it in OrderSeq for the page address.
int TZorDBMan::InsertBRIXO_ORDER_TBL(TOrderFILERec &Orders, QString &Msg)
{
    LineStore store;
    store.number = [](qint32 seq) { return QString::number(seq); };
    store.row = [this](const TOrderFILE &order, TOderParts &line, const QString &seq, int idx) {
        return insertOrderRow(order, line, seq.toInt(), idx);
    };
    store.mark = [](TOderParts &line, const QString &seq) { line.OrderSeq = seq.toInt(); };
    store.doneText = QStringLiteral("注文追加処理終了");
    return storeLines(QStringLiteral("InsertBRIXO_ORDER_TBL:"), QStringLiteral("BRIXO_ORDER_SEQ"), Orders, Msg, store);
}

// Returns false without a bound browser. An exception from the browser is shown to the user
// instead of leaving this method.
bool TZorDBMan::OpenOrderWindow(const QString &Url)
{
    try {
        return Browser && Browser->openWindow(Url, QLatin1String(zororders::kOrderWindowName),
                                              QLatin1String(zororders::kOrderWindowFeatures));
    } catch (const std::exception &e) {
        ShowErrorMessage(ErrorMessageOf(e));
        return false;
    }
}

// Acts on the browser passed in, not the bound one; null does nothing.
void TZorDBMan::BringOrderWindowToFront(IBrowserHost *browser)
{
    if (browser)
        browser->bringWindowToFront(QLatin1String(zororders::kOrderWindowName));
}

// Reads a stored estimate back by number, turning each row into its own order with one part.
// Orders is replaced only when at least one row is found; otherwise false is returned with Msg
// set. Unlike the other operations there is no try here, so a failing query throws to the caller.
bool TZorDBMan::LoadEstimate(const QString &ErNo, TOrderFILERec &Orders, QString &Msg)
{
    Msg.clear();
    platform::BusyCursor busy;
    // Example: " er12 " is looked up as "ER12".
    const QString erno = ErNo.trimmed().toUpper();
    const auto sets = sql().execute({QStringLiteral("Select * from brixo_calc_price_tbl Where erno = ") +
                                     SqlQuoted(erno) + QStringLiteral(" order by idx")},
                                    {zororders::estimateFields()});
    if (sets.empty() || sets[0].Rows.isEmpty()) {
        Msg = QStringLiteral("該当の見積が見つかりません：") + erno;
        return false;
    }
    const TSqlRecordSet &set = sets[0];
    // Built apart and moved in at the end, so Orders keeps its old content until every row is
    // read.
    TOrderFILERec loaded;
    for (int i = 0; i < set.Rows.size(); ++i) {
        TOrderFILE order;
        order.PartCount = 1;
        order.MC = set.value(i, QStringLiteral("MC"));
        order.TOKUCD = set.value(i, QStringLiteral("TOKUCD"));
        order.TOKUNAME = set.value(i, QStringLiteral("TOKUNAME"));
        order.CHUBUKA = set.value(i, QStringLiteral("CHUBUKA"));
        order.CHUNAME = set.value(i, QStringLiteral("CHUNAME"));
        order.Tel = set.value(i, QStringLiteral("Tel"));
        order.Fax = set.value(i, QStringLiteral("Fax"));
        order.CST_CD = toIntegerOrZero(set.value(i, QStringLiteral("CST_CD")));
        TOderParts &line = order.Parts.emplace_back();
        // A row with a failed STATUS still loads; its error goes to Msg and ERRMES, the last
        // failure winning in Msg.
        if (set.value(i, QStringLiteral("STATUS")) != u"2") {
            const QString error = set.value(i, QStringLiteral("ERRMES"));
            Msg = erno + QStringLiteral("→") + error;
            line.ERRMES = error.left(zororders::kErrorWidth);
        }
        // toIntegerOrZero here, so a bad number loads as 0 instead of failing.
        zororders::takePricedRow(line, set, i, toIntegerOrZero);
        EstimateMessage = set.value(i, QStringLiteral("MITUMORI_MES"));
        loaded.push_back(std::move(order));
    }
    Orders = std::move(loaded);
    return true;
}

// Fetches the newest add-on design of the signed-in customer that was registered within the last
// 12 days and whose SCATALOG starts with CatalogCode. It writes that design as the one part of
// File. Returns 1 on success, and -1 for an empty Key or no match.
int TZorDBMan::GetKapa1Parts(const QString &Key, const QString &CatalogCode, QString &Msg, brixo::TOrunFILE &File)
{
    const QString p = QStringLiteral("GetKapa1Parts:");
    Msg.clear();
    if (Key.isEmpty())
        return -1;
    platform::BusyCursor busy;
    // The same quoted customer code filters both the cabinet and the drawing tables.
    const QString customer = SqlQuoted(context_.User ? context_.User->CST_NO : QString());
    WriteLog(p + QStringLiteral("対象の部品検索開始"));
    // INSTR(...) = 1 keeps only SCATALOG texts beginning with CatalogCode. Results come newest
    // first, and only row 0 is used.
    const auto sets = sql().execute(
        {QStringLiteral("SELECT H.PARTSID, TO_CHAR(H.REGISTRATIONDATE, 'YYMMDDHH24MISS') REGISTRATIONDATE, H.SINACD, "
                        "H.CATALOGCODE, D.SINANM, D.SCATALOG, A.MEMO, A.USER_SINACD, A.USER_SINANM, "
                        "A.DRAWING_CHECK, A.DESIGN, A.DRAFTING, A.COMPANY_NAME, A.DRAW_PART_NO, A.AMOUNT FROM "
                        "(SELECT * FROM QEXWEB.TB_CABINET WHERE CST_CD = ") +
         customer +
         QStringLiteral(" AND SUBSTR(SINACD, 1, 3) = 'K1-' AND REGISTRATIONDATE >= SYSDATE - 12) H, "
                        "(SELECT SINACD, SINANM, SCATALOG FROM KAPA1DRAW WHERE BAITAI_KBN = '1' AND CST_CD = ") +
         customer + QStringLiteral(" AND INSTR(SCATALOG, ") + SqlQuoted(CatalogCode) +
         QStringLiteral(") = 1) D, (SELECT * FROM QEXWEB.TB_CABINET_DRAWATTRIBUTE) A  WHERE H.SESSIONID = "
                        "A.SESSIONID AND H.SINACD = D.SINACD ORDER BY REGISTRATIONDATE DESC")},
        {zororders::kapa1Fields()});
    WriteLog(p + QStringLiteral("対象の部品検索終了"));
    if (sets.empty() || sets[0].Rows.isEmpty()) {
        // Key appears only in this message; it plays no part in the query.
        Msg = QStringLiteral("対象データが見つかりませんでした。（下記の基本形状コードの分）\r\n") + Key +
              QStringLiteral("\r\n追加工カパワン部品のダウンロードができませんでした。\r\n"
                             "Web側のエクスポート機能をご利用ください");
        return -1;
    }
    const TSqlRecordSet &set = sets[0];
    const auto value = [&set](const char *field) { return set.value(0, QLatin1String(field)); };
    // An existing first part is overwritten in place, and an empty File gets one part; PartCount
    // becomes 1 either way.
    if (File.Parts.empty())
        File.Parts.resize(1);
    File.PartCount.set(1);
    File.Version.set(brixo::kNvfVersion);
    brixo::TOrunParts &part = File.Parts.front();
    // The part takes the version of the program that reads it.
    const int version = context_.PartFiles.sysVersionNo != 0 ? context_.PartFiles.sysVersionNo
                        : WorkStatus                         ? WorkStatus->GetSysVersionNo()
                                                             : 0;
    part.SysVersionNo.set(std::uint16_t(std::clamp(version, 0, int(std::numeric_limits<std::uint16_t>::max()))));
    part.IDX.set(0);
    part.navicode.setText(value("PARTSID"));
    part.sinacd.setText(value("SINACD"));
    part.partsname.setText(value("SINANM"));
    part.catalogcd.setText(value("SCATALOG"));
    const QString design = value("CATALOGCODE");
    // An empty CATALOGCODE falls back to the code that was searched for.
    part.DesignCode.setText(design.isEmpty() ? CatalogCode : design);
    part.USER_SINACD.setText(value("USER_SINACD"));
    part.USER_SINANM.setText(value("USER_SINANM"));
    part.COMPANY_NAME.setText(value("COMPANY_NAME"));
    part.DRAFTING.setText(value("DRAFTING"));
    part.DESIGN.setText(value("DESIGN"));
    part.DRAWING_CHECK.setText(value("DRAWING_CHECK"));
    part.MEMO.setText(value("MEMO"));
    part.DRAW_PART_NO.setText(value("DRAW_PART_NO"));
    // An AMOUNT that does not fit the field is stored as 0, as is one that is not a number.
    if (!part.AMOUNT.trySet(toIntegerOrZero(value("AMOUNT"))))
        part.AMOUNT.set(0);
    // Both stamps take the registration time, formatted by the query as YYMMDDHH24MISS.
    part.CreatedStamp.setText(value("REGISTRATIONDATE"));
    part.UpdatedStamp.setText(value("REGISTRATIONDATE"));
    // The remaining fields get fixed values whatever the row holds.
    part.reserved3.set(0);
    part.Kapa1Flag.set(1);
    part.mode.setCh('0');
    part.checkstatus.setCh('1');
    part.BlobKind.setCh('0');
    return 1;
}
