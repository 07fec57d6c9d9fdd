#pragma once
// The order database manager: stores parts on the maker's server, has the
// server price them and number their short codes, and writes the results
// back into the parts and their part files. One manager per job; a job screen
// binds its small browser and its log and runs one operation.
#include "shared/records/BrixoRWFile.h"
#include "shared/records/OrunParts.h"

#include <QDateTime>
#include <QString>

#include <functional>

class TClock;
class TRemoteSql;
struct TNowUserInfo;

namespace platform {
class ProgramStarter;
}

// The small browser of a job screen: it hands the body text of every page it
// finishes loading to the handler set last (an empty handler unhooks).
class IBrowserHost {
public:
    virtual ~IBrowserHost() = default;
    virtual void setLoadedHandler(std::function<void(const QString &bodyText)> handler) = 0;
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
    platform::ProgramStarter *Starter = nullptr;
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
    int FileUpdate(brixo::TOrunFILERec &Files, QString &Msg);
    int NaviTanAtWeb(brixo::TOrunFILERec &Files, QString &Msg);
    // Msg "新規" (numbered), "既存" (found) or the failure; Code empty when
    // none could be had.
    void GetNavitanCode(brixo::TOrunFILE &File, QString &Msg, QString &Code);
    int InsertKapa1Draw(brixo::TOrunFILE &File, QString &Msg);
    int NaviTanSetToFile(const brixo::TOrunFILE &File, const QString &Code, QString &Msg);

    // Statement texts, public for their tests.
    static QString estimateNumber(const QDateTime &now, qint64 seq);
    static QString shortCode(const QString &orderCode, const QDateTime &now, qint64 seq);
    static QString registrationStamp(const QString &updatedStamp, const QDateTime &now);
    struct CodeKind {
        QString kind;
        QString code;
    };
    static CodeKind codeKind(const brixo::OrunPartsRecord &part);

private:
    QDateTime now() const;
    // The batch and Cancel rules of an outer operation: -1 refused, 0 to
    // return at once (cancelled), 1 to go on.
    int checkBatch(const QString &prefix, std::size_t count, QString &Msg);
    QString insertPriceRow(brixo::OrunPartsRecord &part, const QString &erno, int idx);
    QString updatePriceRow(brixo::OrunPartsRecord &part);
    QString partPath(const brixo::TOrunFILE &file) const;
    // Reads the part file, gives its first part the prices, error and
    // customer-price flag of from and what change sets, stamps and writes it.
    void rewritePartFile(const QString &path, const brixo::OrunPartsRecord &from,
                         const std::function<void(brixo::OrunPartsRecord &)> &change) const;

    TZorDBManContext context_;
};
