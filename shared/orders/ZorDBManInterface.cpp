/*
 * Puts the real TZorDBMan behind IZorDBMan. Each override of the adapter forwards to the manager
 * it owns, and NewZorDBMan builds that manager from the context and hands it back as a unique_ptr.
 * The base versions of the five optional operations return -1 or false. A fake that overrides only
 * the pure members therefore refuses estimates, orders, stored estimates, add-on designs and price
 * write-back. SetLogMemo sets the manager's LogMemo field directly, and PriceRemark and
 * EstimateMessage read its fields, so they show whatever the last operation left there.
 */
#include "shared/orders/ZorDBManInterface.h"

namespace {

class TZorDBManAdapter : public IZorDBMan {
public:
    // The manager is built in place from the context and lives exactly as long as the adapter.
    explicit TZorDBManAdapter(const TZorDBManContext &context) : man_(context) {}
    void BindBrowser(IBrowserHost *browser) override { man_.BindBrowser(browser); }
    void SetLogMemo(ILogSink *log) override { man_.LogMemo = log; }
    void WriteLog(const QString &text) override { man_.WriteLog(text); }
    int NaviTanAtWeb(brixo::TOrunFILERec &files, QString &msg) override { return man_.NaviTanAtWeb(files, msg); }
    int CalcPriceAtWeb(int mode, brixo::TOrunFILERec &files, QString &msg) override
    {
        return man_.CalcPriceAtWeb(mode, files, msg);
    }
    QString PriceRemark() const override { return man_.PriceRemark; }
    QString EstimateMessage() const override { return man_.EstimateMessage; }
    int MitumoriAtWeb(int mode, brixo::TOrderFILERec &orders, QString &msg) override
    {
        return man_.MitumoriAtWeb(mode, orders, msg);
    }
    int ZOROrder(int mode, brixo::TOrderFILERec &orders, QString &msg) override
    {
        return man_.ZOROrder(mode, orders, msg);
    }
    bool LoadEstimate(const QString &erNo, brixo::TOrderFILERec &orders, QString &msg) override
    {
        return man_.LoadEstimate(erNo, orders, msg);
    }
    int GetKapa1Parts(const QString &key, const QString &catalogCode, QString &msg, brixo::TOrunFILE &file) override
    {
        return man_.GetKapa1Parts(key, catalogCode, msg, file);
    }
    int FileUpdate(brixo::TOrunFILERec &files, QString &msg) override { return man_.FileUpdate(files, msg); }

private:
    TZorDBMan man_;
};

} // namespace

int IZorDBMan::MitumoriAtWeb(int, brixo::TOrderFILERec &, QString &)
{
    return -1;
}

int IZorDBMan::ZOROrder(int, brixo::TOrderFILERec &, QString &)
{
    return -1;
}

bool IZorDBMan::LoadEstimate(const QString &, brixo::TOrderFILERec &, QString &)
{
    return false;
}

int IZorDBMan::GetKapa1Parts(const QString &, const QString &, QString &, brixo::TOrunFILE &)
{
    return -1;
}

int IZorDBMan::FileUpdate(brixo::TOrunFILERec &, QString &)
{
    return -1;
}

std::unique_ptr<IZorDBMan> NewZorDBMan(const TZorDBManContext &context)
{
    return std::make_unique<TZorDBManAdapter>(context);
}
