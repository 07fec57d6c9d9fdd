#pragma once
// The order database manager: stores parts on the maker's server, has the
// server price them and number their short codes, and writes the results
// back into the parts and their part files; stores the lines of estimates
// and orders, reads their prices back and loads stored estimates; reads the
// add-on machining designs saved on the maker's site. One manager per job; a
// job screen binds its small browser and its log and runs one operation.
#include "shared/records/BrixoRWFile.h"
#include "shared/records/OrderRecords.h"
#include "shared/records/OrunParts.h"
#include "shared/sql/RemoteSql.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class TClock;
struct TNowUserInfo;

// The small browser of a job screen: it hands the body text of every page it
// finishes loading to the handler set last (an empty handler unhooks), and
// opens windows of its own on the same browser session.
class IBrowserHost {
public:
    virtual ~IBrowserHost() = default;
    virtual void setLoadedHandler(std::function<void(const QString &bodyText)> handler) = 0;
    // Opens url in the top-level window of that name, made with the
    // features ("width=600, height=400, resizable=1") or reused; false while
    // the bound page has no loaded document. A host without windows opens
    // none.
    virtual bool openWindow(const QString &url, const QString &name, const QString &features)
    {
        (void)url, (void)name, (void)features;
        return false;
    }
    // Brings the window of that name to the front when it is open.
    virtual void bringWindowToFront(const QString &name) { (void)name; }
};

// Where the manager's log lines go (a multi-line text control).
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual int lineCount() const = 0;
    virtual void clear() = 0;
    virtual void appendLine(const QString &line) = 0;
};

// Adds "[yy/MM/dd HH:mm:ss]" + text, or an empty line for an empty text; a log
// that holds more than maxLines is emptied first.
void WriteStampedLog(ILogSink &log, const QDateTime &now, int maxLines, const QString &text);

struct TZorDBManContext {
    TRemoteSql *Sql = nullptr;
    const TClock *Clock = nullptr;      // none: the system's clock
    const TNowUserInfo *User = nullptr; // the logged-in user
    brixo::PartFileEnv PartFiles;       // for reading and writing the part files
    QString DefaultCustomerCode;        // empty: the build's
    QString DefaultSupplierCode;        // empty: the build's
    // The order page's hosts: production, and test in debug mode; empty: the
    // build's.
    QString ProductionHost;
    QString TestWebHost;
    std::optional<bool> DebugMode; // none: the data module's switch
};

class TZorDBMan {
public:
    static constexpr int kMaxBatch = 100;
    static constexpr int kMaxLogLines = 5000;

    explicit TZorDBMan(const TZorDBManContext &context);
    ~TZorDBMan();
    TZorDBMan(const TZorDBMan &) = delete;
    TZorDBMan &operator=(const TZorDBMan &) = delete;

    IBrowserHost *Browser = nullptr;
    ILogSink *LogMemo = nullptr;
    // Opens an address in the user's web browser; false when it could not.
    std::function<bool(const QString &address)> Starter;
    int BrowserResult = 0;
    bool Cancel = false;
    QString PriceRemark;
    QString EstimateMessage;

    void BindBrowser(IBrowserHost *browser);
    void BrowserDocumentComplete(const QString &bodyText);
    void WriteLog(const QString &Msg);

    // Results 0 done, -1 failed (Msg says why); the inner steps CalcKakaku
    // and FileUpdate give -2 when stopped by Cancel.
    int CalcPriceAtWeb(int Mode, brixo::TOrunFILERec &Files, QString &Msg);
    int CalcKakaku(brixo::TOrunFILERec &Files, QString &Msg);
    int InsertCALC_PRICE_TBL(brixo::TOrunFILERec &Files, QString &Msg);
    int UpdateCALC_PRICE_TBL(brixo::TOrunFILERec &Files, QString &Msg);
    // Writes each entry's prices into its part file, read again right before:
    // a file gone, one that cannot be written and one that now holds another
    // order, catalogue or short code than the entry was priced under are
    // left as they are, the loop going on. 0 when every file took its
    // prices; -1 when one did not, Msg naming each such file on a line.
    int FileUpdate(brixo::TOrunFILERec &Files, QString &Msg);
    int NaviTanAtWeb(brixo::TOrunFILERec &Files, QString &Msg);
    // Msg "新規" (numbered), "既存" (found) or the failure; Code empty when
    // none could be had.
    void GetNavitanCode(brixo::TOrunFILE &File, QString &Msg, QString &Code);
    int InsertKapa1Draw(brixo::TOrunFILE &File, QString &Msg);
    int NaviTanSetToFile(const brixo::TOrunFILE &File, const QString &Code, QString &Msg);

    // Estimates and orders: one document per line, its first line being the
    // line. Results as above; Mode (up to 20) has no other effect.
    int MitumoriAtWeb(int Mode, brixo::TOrderFILERec &Orders, QString &Msg);
    int CalcKakaku2(brixo::TOrderFILERec &Orders, QString &Msg);
    int InsertCALC_PRICE_TBL2(brixo::TOrderFILERec &Orders, QString &Msg);
    int ZOROrder(int Mode, brixo::TOrderFILERec &Orders, QString &Msg);
    int InsertBRIXO_ORDER_TBL(brixo::TOrderFILERec &Orders, QString &Msg);
    bool OpenOrderWindow(const QString &Url);
    // The order page, which the cart opened, to the front again.
    static void BringOrderWindowToFront(IBrowserHost *browser);
    // A stored estimate, one document per line; a failing query throws.
    bool LoadEstimate(const QString &ErNo, brixo::TOrderFILERec &Orders, QString &Msg);
    // The user's newest add-on design of the last 12 days for the catalogue
    // code into File: 1 found, -1 not (Msg says so); a failing query throws.
    int GetKapa1Parts(const QString &Key, const QString &CatalogCode, QString &Msg, brixo::TOrunFILE &File);

    // Statement texts, public for their tests.
    static QString estimateNumber(const QDateTime &now, qint64 seq);
    static QString shortCode(const QString &orderCode, const QDateTime &now, qint64 seq);
    static QString registrationStamp(const QString &updatedStamp, const QDateTime &now);
    struct CodeKind {
        QString kind;
        QString code;
    };
    static CodeKind codeKind(const brixo::OrunPartsRecord &part);
    static CodeKind codeKind(const QString &orderCode, const QString &shortCode);
    // Whether a part read from its file still holds the codes its entry was
    // priced under: the entry's code is the part's order code or short code,
    // its short code (when it has one) the part's, and its catalogue code the
    // part's (or, for a part without one, its code).
    static bool holdsPricedCode(const brixo::OrunPartsRecord &priced, const brixo::OrunPartsRecord &stored);
    // The order page of an uploaded order on the host.
    static QString orderPageAddress(const QString &host, qint32 orderSeq);

private:
    QDateTime now() const;
    TRemoteSql &sql() const;
    // The next value of the server's sequence.
    qint32 nextSequence(const QString &sequence);
    QString orderHost() const;
    QString insertEstimateRow(const brixo::TOrderFILE &order, brixo::TOderParts &line, const QString &erno, int idx);
    QString insertOrderRow(const brixo::TOrderFILE &order, const brixo::TOderParts &line, qint32 seq, int idx);
    // How a batch of lines is stored: the number the sequence value gives,
    // each line's statement, what each line takes of the number.
    struct LineStore {
        std::function<QString(qint32 seq)> number;
        std::function<QString(const brixo::TOrderFILE &, brixo::TOderParts &, const QString &number, int idx)> row;
        std::function<void(brixo::TOderParts &, const QString &number)> mark;
        QString doneText;
    };
    // Numbers the lines and stores them in one request.
    int storeLines(const QString &prefix, const QString &sequence, brixo::TOrderFILERec &Orders, QString &Msg,
                   const LineStore &store);
    // The batch and Cancel rules of an outer operation: -1 refused, 0 to
    // return at once (cancelled), 1 to go on.
    int checkBatch(const QString &prefix, std::size_t count, QString &Msg);
    // The batch rule of an inner step, which also shows its refusal: false
    // for none or too many.
    bool innerBatchTaken(const QString &prefix, std::size_t count, QString &Msg);
    // The rows of an estimate's calculation; none (Msg says so) when the
    // server has none.
    std::optional<TSqlRecordSet> readCalculation(const QString &prefix, const QString &erno, const QStringList &fields,
                                                 QString &Msg);
    // An outer estimate or order step: the browser, Mode, batch and Cancel
    // rules, the hourglass, and an exception's text into Msg.
    int runOrderStep(const QString &prefix, int Mode, std::size_t count, QString &Msg,
                     const std::function<int()> &step);
    QString insertPriceRow(brixo::OrunPartsRecord &part, const QString &erno, int idx);
    QString updatePriceRow(brixo::OrunPartsRecord &part);
    QString partPath(const brixo::TOrunFILE &file) const;
    // Which part a rewrite of a part file may write into: one that still
    // holds the codes priced, or the codes a short code was issued for.
    enum class TSamePart { Priced, Issued };
    // Reads the part file, gives its first part the prices, error and
    // customer-price flag of from and what change sets, stamps and writes it.
    // A file whose part no longer holds from's codes is refused (thrown) and
    // left as it is.
    void rewritePartFile(const QString &path, const brixo::OrunPartsRecord &from,
                         const std::function<void(brixo::OrunPartsRecord &)> &change, TSamePart same) const;

    TZorDBManContext context_;
};
