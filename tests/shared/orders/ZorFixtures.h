#pragma once
// What the manager's tests share: a browser that loads nothing and records
// the windows it is asked to open, a log kept in memory, part files made
// from an order code and estimate lines.
#include "platform/ScriptedUserInterface.h"
#include "shared/orders/ZorDBMan.h"
#include "shared/records/BrixoNVF.h"
#include "shared/sql/RemoteSql.h"
#include "shared/status/NowUserInfo.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace zortest {

class FakeBrowser : public IBrowserHost {
public:
    void setLoadedHandler(std::function<void(const QString &)> handler) override { loaded = std::move(handler); }
    bool openWindow(const QString &url, const QString &name, const QString &features) override
    {
        windows << QStringList{url, name, features};
        return opens;
    }
    void bringWindowToFront(const QString &name) override
    {
        fronted << name;
        if (onFront)
            onFront();
    }
    std::function<void(const QString &)> loaded;
    QList<QStringList> windows; // url, name, features
    QStringList fronted;             // the windows brought to the front, in turn
    std::function<void()> onFront;
    bool opens = true;
};

class MemoLog : public ILogSink {
public:
    int lineCount() const override { return int(lines.size()); }
    void clear() override
    {
        lines.clear();
        ++clears;
    }
    void appendLine(const QString &line) override { lines << line; }
    bool has(const QString &text) const
    {
        for (const QString &l : lines)
            if (l.contains(text))
                return true;
        return false;
    }
    QStringList lines;
    int clears = 0;
};

// The server's answer of one field and one row.
inline TSqlRecordSet oneValue(const QString &field, const QString &value)
{
    return TSqlRecordSet{{field}, {{value}}};
}

// What every test of the manager sets up: customer 10001, the log, a
// browser, the scripted user interface; the test names the server.
class ZorManagerTest : public ::testing::Test {
protected:
    ZorManagerTest() : ui_(scripted)
    {
        user.CST_NO = QStringLiteral("10001");
        context.User = &user;
    }
    std::unique_ptr<TZorDBMan> newManager(bool bound = true)
    {
        auto man = std::make_unique<TZorDBMan>(context);
        man->LogMemo = &log;
        if (bound)
            man->BindBrowser(&browser);
        return man;
    }

    TNowUserInfo user;
    TZorDBManContext context;
    FakeBrowser browser;
    MemoLog log;
    platform::ScriptedUserInterface scripted;

private:
    platform::ScopedUserInterface ui_;
};

// One entry of a file list: a part with the order code, its catalogue code
// the same unless given; path set when the entry names a file.
inline brixo::TOrunFILE partFile(const QString &code, const QString &path = {}, const QString &catalogue = {})
{
    brixo::TOrunFILE file;
    file.PartCount.set(1);
    file.Parts.resize(1);
    brixo::TOrunParts &part = file.Parts.front();
    part.sinacd.setText(code);
    part.catalogcd.setText(catalogue.isEmpty() ? code : catalogue);
    part.partsname.setText(QStringLiteral("シャフト"));
    if (!path.isEmpty())
        file.setSourcePath(path);
    return file;
}

inline void writePartFile(const QString &path, brixo::TOrunFILE file)
{
    brixo::TBrixoNVF nvf(brixo::PartFileEnv{});
    nvf.WriteFile(path, file);
}

inline brixo::TOrunFILE readPartFile(const QString &path)
{
    brixo::TBrixoNVF nvf(brixo::PartFileEnv{});
    brixo::TOrunFILE file;
    nvf.ReadFile(path, file);
    return file;
}

// A document of one estimate or order line for customer 10001.
inline brixo::TOrderFILE orderLine(const QString &code, int quantity, QChar stock = {})
{
    brixo::TOrderFILE order;
    order.PartCount = 1;
    order.MC = QStringLiteral("01");
    order.TOKUCD = QStringLiteral("C00001");
    order.TOKUNAME = QStringLiteral("株式会社サンプル機械");
    order.CHUBUKA = QStringLiteral("設計部");
    order.CHUNAME = QStringLiteral("山田 太郎");
    order.Tel = QStringLiteral("03-1234-5678");
    order.Fax = QStringLiteral("03-1234-5679");
    order.CST_CD = 10001;
    brixo::TOderParts &line = order.Parts.emplace_back();
    line.SINACD = code;
    line.SCATALOG = code;
    line.CHUNO = QStringLiteral("PO-1");
    line.SURYO = quantity;
    line.StokClass = stock;
    return order;
}

} // namespace zortest
