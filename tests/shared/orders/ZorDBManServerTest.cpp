#include "platform/ScriptedUserInterface.h"
#include "shared/pdf/BrixoMakePDF.h"
#include "shared/sql/RemdbSql.h"
#include "shared/status/NowUserInfo.h"
#include "tests/shared/orders/ZorFixtures.h"
#include "tests/support/MakerStandIn.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

using namespace zortest;

namespace {

// The manager against the stand-in server over HTTPS, with part files in a
// folder of the test's own.
class ZorServer : public ZorManagerTest {
protected:
    ZorServer()
    {
        session.open(standIn.sessionSettings());
        context.Sql = &session;
        folder = testsupport::freshFolder("parts");
    }
    ~ZorServer() override { session.close(); }

    std::unique_ptr<TZorDBMan> manager() { return newManager(); }
    // Writes the part file to disk under the given name and returns the same data, so the
    // manager's write-back can be checked through SourcePath.
    brixo::TOrunFILE savedPart(const QString &code, const QString &name, const QString &catalogue = {})
    {
        const QString path = QDir(folder).filePath(name);
        brixo::TOrunFILE file = partFile(code, path, catalogue);
        writePartFile(path, file);
        return file;
    }
    // Runs one statement and returns the named field of its first row. If the result has no rows
    // it returns an empty string.
    QString sqlValue(const QString &statement, const QString &field)
    {
        const auto sets = session.execute({statement}, {{field}});
        return sets.at(0).Rows.isEmpty() ? QString() : sets[0].value(0, field);
    }

    testsupport::MakerStandIn standIn;
    TRemdbSql session;
    QString folder;
};

// A priced part has an estimate number and no error text. In every tier the minimum quantity is
// above 0, the maximum is at least the minimum, the price is above 0, and the shipping day is at
// least 1 and never earlier than the day of the tier before.
void expectPriced(const brixo::OrunPartsRecord &part, const char *code)
{
    EXPECT_FALSE(part.ERNO.text().isEmpty()) << code;
    EXPECT_EQ(part.ERRMES.text(), "") << code;
    for (std::size_t k = 0; k < brixo::kPriceTierCount; ++k) {
        const auto &tier = part.PriceTiers[k];
        EXPECT_GT(tier.NUMMIN.get(), 0) << code << " tier " << k;
        EXPECT_GE(tier.NUMMAX.get(), tier.NUMMIN.get()) << code;
        EXPECT_GT(tier.URI.get(), 0) << code;
        EXPECT_GE(tier.NOUKI.get(), k == 0 ? 1 : part.PriceTiers[k - 1].NOUKI.get()) << code;
    }
    // This index needs at least seven tiers. The price of tier 6 must be below that of tier 0.
    EXPECT_GT(part.PriceTiers[0].URI.get(), part.PriceTiers[6].URI.get()) << "larger quantities cost less";
}

// Mode 10 prices the part and writes it back to its file with a 12-character UpdatedStamp.
TEST_F(ZorServer, PricesOnePartAndWritesTheFileInBatchMode)
{
    brixo::TOrunFILERec files{savedPart("SFJ20-100", "one.nvf")};
    QString msg;
    ASSERT_EQ(manager()->CalcPriceAtWeb(10, files, msg), 0) << msg.toStdString();
    const auto &part = files[0].Parts.front();
    expectPriced(part, "SFJ20-100");
    EXPECT_TRUE(part.ERNO.text().startsWith("BPM")) << part.ERNO.text().toStdString();

    const brixo::TOrunFILE stored = readPartFile(files[0].SourcePath);
    ASSERT_FALSE(stored.Parts.empty());
    EXPECT_EQ(stored.Parts.front().ERNO.text(), part.ERNO.text());
    EXPECT_EQ(stored.Parts.front().PriceTiers[3].URI.get(), part.PriceTiers[3].URI.get());
    EXPECT_EQ(stored.Parts.front().UpdatedStamp.text().size(), 12);

    // Priced again alone, the same estimate is updated in place.
    const QString erno = part.ERNO.text();
    ASSERT_EQ(manager()->CalcPriceAtWeb(2, files, msg), 0) << msg.toStdString();
    EXPECT_EQ(files[0].Parts.front().ERNO.text(), erno);
    // One row in BRIXO_CALC_PRICE_TBL shows that the second call updated the estimate rather than
    // adding one.
    EXPECT_EQ(sqlValue("SELECT COUNT(*) N FROM BRIXO_CALC_PRICE_TBL", "N"), "1");
}

using testsupport::pdfText;

TEST_F(ZorServer, APricedPartGivesItsPriceSheet)
{
    brixo::TOrunFILERec files{savedPart("SFJ20-100", "sheet.nvf")};
    QString msg;
    ASSERT_EQ(manager()->CalcPriceAtWeb(1, files, msg), 0) << msg.toStdString();
    const brixo::TOrunParts &part = files[0].Parts.front();
    expectPriced(part, "SFJ20-100");

    brixo::TMakePdfContext pdf;
    pdf.PdfFolder = testsupport::freshFolder("pdfs");
    pdf.ProgramFolder = folder;
    QStringList opened;
    // Records each file the sheet asks to open and reports it as started, so no viewer is
    // launched.
    pdf.OpenDocument = [&](const QString &file) {
        opened << file;
        platform::StartResult started;
        started.started = true;
        return started;
    };
    brixo::TKakakuPDF sheet(part, pdf);
    ASSERT_TRUE(sheet.Build());
    EXPECT_EQ(opened, QStringList{sheet.FileName()});
    // The sheet shows the server's prices of the first five tiers as the
    // part holds them, with their quantities and shipping days.
    const QString text = pdfText(sheet.FileName());
    EXPECT_TRUE(text.contains(QStringLiteral("SFJ20-100"))) << text.toStdString();
    // English grouping matches the sheet's prices, so 1234 is looked for as "1,234".
    const QLocale c(QLocale::English);
    for (std::size_t k = 0; k < 5; ++k) {
        const auto &tier = part.PriceTiers[k];
        const int from = tier.NUMMIN.get(), to = tier.NUMMAX.get();
        // A tier with equal bounds reads as one count such as 5個, and any other tier as a range
        // such as 1～4個.
        const QString quantity =
            from == to ? QStringLiteral("%1個").arg(from) : QStringLiteral("%1～%2個").arg(from).arg(to);
        EXPECT_TRUE(text.contains(quantity)) << quantity.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(c.toString(tier.URI.get()))) << k << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("%1日目出荷").arg(tier.NOUKI.get()))) << k;
    }
    // The sheet was built and opened without any message reaching the user.
    EXPECT_TRUE(scripted.messages().isEmpty());
}

// Codes cycle through twenty sizes, so i=0 gives SFJ10-50 and i=25 gives SFJ15-75.
TEST_F(ZorServer, PricesAHundredPartsInOneCall)
{
    brixo::TOrunFILERec files;
    for (int i = 0; i < 100; ++i)
        files.push_back(partFile(QStringLiteral("SFJ%1-%2").arg(10 + i % 20).arg(50 + i)));
    QString msg;
    ASSERT_EQ(manager()->CalcPriceAtWeb(1, files, msg), 0) << msg.toStdString();
    for (std::size_t i = 0; i < files.size(); ++i) {
        expectPriced(files[i].Parts.front(), "SFJ");
        // Each part's IDX matches its position, and every part shares the first part's estimate
        // number, so one call makes one estimate.
        EXPECT_EQ(files[i].Parts.front().IDX.get(), i);
        EXPECT_EQ(files[i].Parts.front().ERNO.text(), files[0].Parts.front().ERNO.text());
    }
}

// In mode 0 a failing code does not stop the others. ERR-1 gets no estimate number, and its error
// appears both in ERRMES and in msg. The NBK part is flagged '1', with its first customer price
// below the list price.
TEST_F(ZorServer, AnUnpricedCodeGetsTheServersErrorAndCustomerPricesFillTheSecondTable)
{
    brixo::TOrunFILERec files{partFile("SFJ20-100"), partFile("ERR-1"), partFile("NBK20-100")};
    QString msg;
    ASSERT_EQ(manager()->CalcPriceAtWeb(0, files, msg), 0) << msg.toStdString();
    expectPriced(files[0].Parts.front(), "SFJ20-100");
    const auto &failed = files[1].Parts.front();
    EXPECT_EQ(failed.ERNO.text(), "");
    EXPECT_TRUE(failed.ERRMES.text().contains("ERR-1")) << failed.ERRMES.text().toStdString();
    EXPECT_TRUE(msg.contains("ERR-1"));
    const auto &customer = files[2].Parts.front();
    expectPriced(customer, "NBK20-100");
    EXPECT_EQ(customer.NBK_FLG.get(), '1');
    EXPECT_GT(customer.NbkPriceTiers[0].URI.get(), 0);
    EXPECT_LT(customer.NbkPriceTiers[0].URI.get(), customer.PriceTiers[0].URI.get());

    // A first part that fails gives no price sheet.
    brixo::TOrunFILERec bad{partFile("ERR-2")};
    // Mode 1 returns -1 when its first part fails, and msg opens with the pricing-failure text.
    EXPECT_EQ(manager()->CalcPriceAtWeb(1, bad, msg), -1);
    EXPECT_TRUE(msg.startsWith("価格計算に失敗しました（")) << msg.toStdString();
}

TEST_F(ZorServer, IssuesAShortCodeAndWritesItBackThenReusesItForAnotherCustomer)
{
    // The order code is 80 characters long, made of SFJ20-100- followed by seventy nines.
    const QString longCode = QStringLiteral("SFJ20-100-") + QString(70, u'9');
    brixo::TOrunFILERec files{savedPart(longCode, "long.nvf", "SFJ20-100-LONG")};
    QString msg;
    ASSERT_EQ(manager()->NaviTanAtWeb(files, msg), 0) << msg.toStdString();
    const QString code = files[0].Parts.front().NaviTanCode.text();
    EXPECT_TRUE(code.startsWith("B1-SFJ20-")) << code.toStdString();
    EXPECT_TRUE(log.has("NaviTanAtWeb:ナビ短コード発行(新規)：" + code));

    const brixo::TOrunFILE stored = readPartFile(files[0].SourcePath);
    EXPECT_EQ(stored.Parts.front().NaviTanCode.text(), code);
    EXPECT_GT(stored.Parts.front().PriceTiers[0].URI.get(), 0);
    // The issued code's KAPA1DRAW row holds the values for the current user, which are compared
    // below after the user changes.
    EXPECT_EQ(sqlValue("SELECT TOKUCD FROM KAPA1DRAW WHERE SINACD = '" + code + "'", "TOKUCD"), "525614");
    EXPECT_EQ(sqlValue("SELECT CST_CD FROM KAPA1DRAW WHERE SINACD = '" + code + "'", "CST_CD"), "10001");

    // Another customer with the same catalogue code is given the same code.
    user.ZORID = QStringLiteral("zor2");
    user.CST_NO = QStringLiteral("20002");
    user.ProfileBlock.setText(TProfileBlock::Field::CustomerCode, "C00002");
    brixo::TOrunFILERec again{savedPart(longCode, "again.nvf", "SFJ20-100-LONG")};
    ASSERT_EQ(manager()->NaviTanAtWeb(again, msg), 0) << msg.toStdString();
    EXPECT_EQ(again[0].Parts.front().NaviTanCode.text(), code);
    EXPECT_TRUE(log.has("NaviTanAtWeb:ナビ短コード発行(既存)：" + code));
    EXPECT_EQ(readPartFile(again[0].SourcePath).Parts.front().NaviTanCode.text(), code);
    // Only one KAPA1DRAW row matches B1-SFJ20-, so the second customer's request added no new
    // code.
    EXPECT_EQ(sqlValue("SELECT COUNT(*) N FROM KAPA1DRAW WHERE SINACD LIKE 'B1-SFJ20-%'", "N"), "1");
}

TEST_F(ZorServer, AFailingServerIsReportedAndNothingIsWritten)
{
    brixo::TOrunFILERec files{savedPart("SFJ20-100", "down.nvf")};
    // A server that fails every request.
    testsupport::TestHttpServer failing;
    // Every POST is answered with status 500, so each server call fails.
    failing.routes().Post(".*", [](const httplib::Request &, httplib::Response &res) {
        res.status = 500;
        res.set_content("internal error", "text/plain");
    });
    failing.start();
    // The library keeps one session: it is pointed at the failing server.
    session.close();
    TRemoteSessionSettings s;
    s.Host = QStringLiteral("127.0.0.1:%1").arg(failing.port());
    // The local test server speaks plain HTTP.
    s.UseSSL = false;
    session.open(s);
    QString msg;
    // Both calls return -1 with a message, and the part file keeps an empty estimate number and
    // short code.
    EXPECT_EQ(manager()->CalcPriceAtWeb(10, files, msg), -1);
    EXPECT_FALSE(msg.isEmpty());
    EXPECT_EQ(manager()->NaviTanAtWeb(files, msg), -1);
    EXPECT_FALSE(msg.isEmpty());
    const brixo::TOrunFILE stored = readPartFile(files[0].SourcePath);
    EXPECT_EQ(stored.Parts.front().ERNO.text(), "");
    EXPECT_EQ(stored.Parts.front().NaviTanCode.text(), "");
    failing.stop();
}

} // namespace
