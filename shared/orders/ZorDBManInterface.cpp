#include "shared/orders/ZorDBManInterface.h"

namespace {

class TZorDBManAdapter : public IZorDBMan {
public:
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

private:
    TZorDBMan man_;
};

} // namespace

std::unique_ptr<IZorDBMan> NewZorDBMan(const TZorDBManContext &context)
{
    return std::make_unique<TZorDBManAdapter>(context);
}
