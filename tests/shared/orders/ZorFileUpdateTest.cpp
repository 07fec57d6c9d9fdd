// The manager writing prices into part files that changed after the server
// priced them: another part saved under the name, the changes that leave it
// the part priced, a file gone and one that cannot be written.
#include "shared/records/BrixoRWFile.h"
#include "tests/shared/orders/ZorFixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <functional>

using namespace zortest;

namespace zorfileupdatetest {

const QString kHeading = QStringLiteral("次の部品ファイルには価格を書き込めませんでした。\r\n");

// A saved part as the design screen writes it.
brixo::TOrunFILE savedPart(const QString &code, const QString &shortCode = {})
{
    brixo::TOrunFILE file = partFile(code, {}, code + QStringLiteral("-CAT"));
    file.Parts.front().NaviTanCode.setText(shortCode);
    file.Parts.front().MEMO.setText(QStringLiteral("memo"));
    return file;
}

// The entry a saved-parts screen prices for the file, as the server left
// it: the part's code as its row shows it (the short code when it has one).
brixo::TOrunFILE pricedEntry(const brixo::TOrunFILE &saved, const QString &path)
{
    const brixo::TOrunParts &p = saved.Parts.front();
    brixo::TOrunFILE entry =
        partFile(p.NaviTanCode.empty() ? p.sinacd.text() : p.NaviTanCode.text(), path, p.catalogcd.text());
    brixo::TOrunParts &priced = entry.Parts.front();
    priced.NaviTanCode = p.NaviTanCode;
    priced.ERNO.setText(QStringLiteral("BPM26-000007"));
    priced.PriceTiers[0].NUMMIN.set(1);
    priced.PriceTiers[0].URI.set(4321);
    return entry;
}

class ZorFileUpdate : public ZorManagerTest {
protected:
    const QString folder = testsupport::freshFolder(QStringLiteral("fileupdate"));
};

struct ChangeCase {
    const char *name;
    const char *shortCode; // the part's when it was priced
    // What another tab saved into the file after the part was priced.
    std::function<void(brixo::TOrunParts &)> change;
    const char *refusedCode; // the code the refusal names; none: the prices go in
};

class ZorFileUpdateChange : public ZorFileUpdate, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ZorFileUpdateChange, WritesOnlyAFileThatStillHoldsThePricedCodes)
{
    const ChangeCase &c = GetParam();
    const QString path = folder + QStringLiteral("/a.nvf");
    const QString other = folder + QStringLiteral("/b.nvf");
    const brixo::TOrunFILE saved = savedPart(QStringLiteral("SFA-1"), QString::fromLatin1(c.shortCode));
    brixo::TOrunFILERec files{pricedEntry(saved, path), pricedEntry(savedPart(QStringLiteral("SFB-1")), other)};
    writePartFile(other, savedPart(QStringLiteral("SFB-1")));
    brixo::TOrunFILE changed = saved;
    c.change(changed.Parts.front());
    writePartFile(path, changed);
    const QByteArray before = testsupport::readFile(path);

    QString msg;
    const int result = newManager()->FileUpdate(files, msg);
    // The loop goes on past a refused file.
    EXPECT_EQ(readPartFile(other).Parts.front().ERNO.text(), QStringLiteral("BPM26-000007"));
    if (!c.refusedCode) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(msg, QString());
        const brixo::TOrunParts stored = readPartFile(path).Parts.front();
        EXPECT_EQ(stored.ERNO.text(), QStringLiteral("BPM26-000007"));
        EXPECT_EQ(stored.PriceTiers[0].URI.get(), 4321);
        EXPECT_EQ(stored.MEMO.text(), changed.Parts.front().MEMO.text()); // only the prices are the manager's
    } else {
        EXPECT_EQ(result, -1);
        EXPECT_EQ(msg, kHeading + QStringLiteral("価格を計算した後に別の部品（") + QString::fromLatin1(c.refusedCode) +
                           QStringLiteral("）が保存されています：") + path);
        EXPECT_EQ(testsupport::readFile(path), before);
        EXPECT_TRUE(log.has(QStringLiteral("FileUpdate:エラー発生！：")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    AfterPricing, ZorFileUpdateChange,
    ::testing::Values(
        ChangeCase{"Unchanged", "", [](brixo::TOrunParts &) {}, nullptr},
        ChangeCase{"DrawingInformation", "", [](brixo::TOrunParts &p) { p.MEMO.setText(QStringLiteral("新しい")); },
                   nullptr},
        ChangeCase{"ShortCodeIssued", "",
                   [](brixo::TOrunParts &p) { p.NaviTanCode.setText(QStringLiteral("B1-SFA-26000001")); }, nullptr},
        ChangeCase{"PricedByItsShortCode", "B1-SFA-26000001", [](brixo::TOrunParts &) {}, nullptr},
        ChangeCase{"AnotherOrderCode", "", [](brixo::TOrunParts &p) { p.sinacd.setText(QStringLiteral("SFA-2")); },
                   "SFA-2"},
        ChangeCase{"AnotherCatalogueCode", "",
                   [](brixo::TOrunParts &p) { p.catalogcd.setText(QStringLiteral("SFA-2-CAT")); }, "SFA-1"},
        ChangeCase{"ShortCodeReset", "B1-SFA-26000001",
                   [](brixo::TOrunParts &p) { p.NaviTanCode.setText(QString()); }, "SFA-1"},
        ChangeCase{"AnotherShortCode", "B1-SFA-26000001",
                   [](brixo::TOrunParts &p) { p.NaviTanCode.setText(QStringLiteral("B1-SFA-26000002")); },
                   "B1-SFA-26000002"}),
    [](const ::testing::TestParamInfo<ChangeCase> &info) { return std::string(info.param.name); });

// Of three files one goes and one cannot be written: both are named in the
// one message, the third takes its prices.
TEST_F(ZorFileUpdate, NamesEveryFileItCouldNotWriteAndGoesOn)
{
    const QString gone = folder + QStringLiteral("/gone.nvf");
    const QString good = folder + QStringLiteral("/good.nvf");
    // A name at the file system's limit: the file reads, but no file can be
    // made beside it to replace it safely.
    const QString locked = folder + u'/' + QString(251, u'c') + QStringLiteral(".nvf");
    brixo::TOrunFILERec files;
    for (const QString &path : {gone, locked, good}) {
        const brixo::TOrunFILE saved = savedPart(QStringLiteral("SFA-1"));
        writePartFile(folder + QStringLiteral("/new.nvf"), saved);
        ASSERT_TRUE(QFile::rename(folder + QStringLiteral("/new.nvf"), path));
        files.push_back(pricedEntry(saved, path));
    }
    ASSERT_TRUE(QFile::remove(gone));
    const QByteArray before = testsupport::readFile(locked);

    QString msg;
    EXPECT_EQ(newManager()->FileUpdate(files, msg), -1);
    const QStringList lines = msg.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3) << msg.toStdString();
    EXPECT_EQ(lines[0] + QStringLiteral("\r\n"), kHeading);
    EXPECT_EQ(lines[1], brixo::fileMissingText(gone));
    EXPECT_EQ(lines[2], QStringLiteral("ファイルを保存できませんでした：") + locked);
    EXPECT_FALSE(msg.contains(good));
    EXPECT_EQ(testsupport::readFile(locked), before);
    EXPECT_EQ(readPartFile(good).Parts.front().ERNO.text(), QStringLiteral("BPM26-000007"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2); // nothing left beside them
}

} // namespace zorfileupdatetest
