#pragma once
// The order database manager as the job screens use it: a recording fake in
// tests, the real one over the remote SQL interface in the program. Each
// server job of a screen makes its own manager, runs one operation and frees
// it.
#include "shared/orders/ZorDBMan.h"

#include <memory>

class IZorDBMan {
public:
    virtual ~IZorDBMan() = default;
    virtual void BindBrowser(IBrowserHost *browser) = 0;
    virtual void SetLogMemo(ILogSink *log) = 0;
    virtual void WriteLog(const QString &text) = 0;
    virtual int NaviTanAtWeb(brixo::TOrunFILERec &files, QString &msg) = 0;
    virtual int CalcPriceAtWeb(int mode, brixo::TOrunFILERec &files, QString &msg) = 0;
    virtual QString PriceRemark() const = 0;
    virtual QString EstimateMessage() const = 0;

    // Estimates, orders, stored estimates and add-on designs (see TZorDBMan).
    // A fake that a screen's tests do not need them in refuses them.
    virtual int MitumoriAtWeb(int mode, brixo::TOrderFILERec &orders, QString &msg);
    virtual int ZOROrder(int mode, brixo::TOrderFILERec &orders, QString &msg);
    virtual bool LoadEstimate(const QString &erNo, brixo::TOrderFILERec &orders, QString &msg);
    virtual int GetKapa1Parts(const QString &key, const QString &catalogCode, QString &msg, brixo::TOrunFILE &file);
    // Writes the prices of priced entries into their part files, leaving out
    // those that no longer hold the priced part (see TZorDBMan::FileUpdate).
    virtual int FileUpdate(brixo::TOrunFILERec &files, QString &msg);
};

// The real manager behind the interface.
std::unique_ptr<IZorDBMan> NewZorDBMan(const TZorDBManContext &context);
