// The short code and price tab against the stand-in server on part files
// that another tab rewrites: the price sheet, the bulk price and the short
// codes of a file that took another part before the click and while the
// server priced, and a bulk price whose files went or cannot be written
// meanwhile.
#include "shared/sql/RemdbSql.h"
#include "shared/status/NowUserInfo.h"
#include "tests/main/saved/SavedTabsFixture.h"
#include "tests/support/MakerStandIn.h"
#include "tests/support/PdfText.h"

#include <QFile>
#include <QPushButton>

#include <utility>

namespace savedtabsprices {

using platform::MessageAnswer;
using savedfixture::part;
using savedfixture::readPart;
using savedfixture::u8;
using savedfixture::writePart;

const QString kCodeA = QStringLiteral("SFA-S45C-D20-L100");
const QString kCodeB = QStringLiteral("SFA-S45C-D20-L200");
const QString kCodeC = QStringLiteral("SFA-S45C-D20-L300");

// The stand-in's session, running what another tab does while the server
// prices: once, right before the priced rows are read back.
class WhilePricingSql : public TRemoteSql {
public:
    explicit WhilePricingSql(TRemoteSql &inner) : inner_(inner) {}
    void open(const TRemoteSessionSettings &settings) override { inner_.open(settings); }
    void close() override { inner_.close(); }
    std::vector<TSqlRecordSet> execute(const QStringList &statements, const QList<QStringList> &fields) override
    {
        if (meanwhile && !statements.isEmpty() &&
            statements.front().startsWith(QLatin1String("Select * from BRIXO_CALC_PRICE_TBL")))
            std::exchange(meanwhile, {})();
        return inner_.execute(statements, fields);
    }
    std::optional<QByteArray> readBinary(const QString &statement, const QString &field) override
    {
        return inner_.readBinary(statement, field);
    }
    void upload(const TRemoteUpload &upload) override { inner_.upload(upload); }

    std::function<void()> meanwhile;

private:
    TRemoteSql &inner_;
};

class SavedTabsPrices : public savedtabsfixture::SavedTabs {
protected:
    SavedTabsPrices()
    {
        session.open(standIn.sessionSettings());
        user.CST_NO = QStringLiteral("10001");
        online = true;
        newDBMan = [this] {
            TZorDBManContext z;
            z.Sql = &sql;
            z.Clock = &clock;
            z.User = &user;
            return NewZorDBMan(z);
        };
    }
    ~SavedTabsPrices() override { session.close(); }

    // What the server priced the estimate row the file names for, and
    // whether the file holds that row's prices.
    struct Priced {
        QString code;
        QString catalogue;
        bool holdsItsPrices = false;
    };
    Priced pricedAs(const QString &path)
    {
        const brixo::TOrunParts p = readPart(path);
        const QList<QStringList> rows = standIn.makerSideQuery(
            "SELECT SINACD, SCATALOG, URI1, URI7 FROM BRIXO_CALC_PRICE_TBL WHERE ERNO = ? AND IDX = ?",
            {p.ERNO.text().toStdString(), std::to_string(p.IDX.get())});
        if (rows.size() != 1)
            return {};
        return {rows[0][0], rows[0][1],
                p.PriceTiers[0].URI.get() == rows[0][2].toInt() && p.PriceTiers[6].URI.get() == rows[0][3].toInt()};
    }
    static QString cell(TfrmNaviCalcExp &form, const char *file, int subItem)
    {
        const int row = rowOf(form, QString::fromLatin1(file));
        return row < 0 ? QStringLiteral("(no row)") : form.Controller().Row(row).SubItems.value(subItem);
    }

    // a.nvf's row shown, then b's part saved under a.nvf (another tab's
    // save or an overwrite from another folder): right now, or while the
    // server answers. `saved` holds a.nvf as that save left it.
    TfrmNaviCalcExp *showAThenSaveBOverIt(bool now)
    {
        a = writePart(parts + "/a.nvf", part(kCodeA));
        b = writePart(parts + "/b.nvf", part(kCodeB));
        TfrmNaviCalcExp *form = naviCalcTab();
        if (!form)
            return nullptr;
        clickRowOf(*form, "a.nvf");
        EXPECT_EQ(form->edtSinacd->text(), kCodeA);
        const auto saveBOverA = [this] {
            QFile::remove(a);
            QFile::copy(b, a);
            saved = testsupport::readFile(a);
        };
        if (now)
            saveBOverA();
        else
            sql.meanwhile = saveBOverA;
        return form;
    }

    QString a, b;
    QByteArray saved;
    testsupport::MakerStandIn standIn;
    TRemdbSql session;
    WhilePricingSql sql{session};
    TNowUserInfo user;
};

enum class Command { PriceSheet, BulkPrice };
enum class When { BeforeTheClick, WhilePricing };

struct RewriteCase {
    const char *name;
    Command command;
    When when;
};

class RewrittenFile : public SavedTabsPrices, public ::testing::WithParamInterface<RewriteCase> {};

// a.nvf selected, then b's part saved under its name (another tab's save or
// an overwrite from another folder): a click after that prices b's code
// into a.nvf; a save while the server prices leaves a.nvf as it was saved
// and says so.
TEST_P(RewrittenFile, IsPricedAsItIsAtTheClickAndNeverTakesPricesOfAnotherPart)
{
    const bool bulk = GetParam().command == Command::BulkPrice;
    TfrmNaviCalcExp *form = showAThenSaveBOverIt(GetParam().when == When::BeforeTheClick);
    ASSERT_NE(form, nullptr);

    if (bulk)
        ui.queueAnswer(MessageAnswer::Ok);
    form->Button(bulk ? TNaviCalcCommand::CalcPrice : TNaviCalcCommand::KakakuPrev)->click();
    ASSERT_FALSE(sql.meanwhile) << "the server did not price";
    QStringList told = messageTexts();
    if (bulk && !told.isEmpty())
        told.removeFirst(); // the confirmation
    // The row shows the part the file holds.
    EXPECT_EQ(cell(*form, "a.nvf", savedparts::kOrderCode), kCodeB);
    if (GetParam().when == When::BeforeTheClick) {
        const Priced priced = pricedAs(a);
        EXPECT_EQ(priced.code, kCodeB);
        EXPECT_EQ(priced.catalogue, kCodeB);
        EXPECT_TRUE(priced.holdsItsPrices);
        EXPECT_EQ(cell(*form, "a.nvf", savedparts::kPriced), u8("済"));
        EXPECT_EQ(told, bulk ? QStringList{u8("一括価格算出が終了しました")} : QStringList{});
    } else {
        EXPECT_EQ(testsupport::readFile(a), saved);
        EXPECT_EQ(cell(*form, "a.nvf", savedparts::kPriced), u8("未"));
        const QString warning = u8("次の部品ファイルには価格を書き込めませんでした。\r\n価格を計算した後に別の部品（") +
                                kCodeB + u8("）が保存されています：") + a;
        const QStringList expected =
            bulk ? QStringList{warning, u8("一括価格算出でエラーが発生しました")} : QStringList{warning};
        EXPECT_EQ(told, expected);
        EXPECT_EQ(ui.messages().value(bulk ? 1 : 0).kind, platform::MessageKind::Warning);
    }
    if (!bulk) {
        // The sheet shows the code priced: the one the file held at the click.
        ASSERT_EQ(opened.size(), 1);
        const QString sheet = testsupport::pdfText(opened.front());
        const QString priced = GetParam().when == When::BeforeTheClick ? kCodeB : kCodeA;
        EXPECT_TRUE(sheet.contains(priced)) << sheet.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RewrittenFile,
    ::testing::Values(RewriteCase{"PriceSheetAfterTheSave", Command::PriceSheet, When::BeforeTheClick},
                      RewriteCase{"PriceSheetDuringTheSave", Command::PriceSheet, When::WhilePricing},
                      RewriteCase{"BulkPriceAfterTheSave", Command::BulkPrice, When::BeforeTheClick},
                      RewriteCase{"BulkPriceDuringTheSave", Command::BulkPrice, When::WhilePricing}),
    [](const ::testing::TestParamInfo<RewriteCase> &info) { return std::string(info.param.name); });

enum class Issue { ThePartShown, TheMarkedParts };

struct IssueCase {
    const char *name;
    Issue issue;
    When when;
};

class RewrittenBeforeItsShortCode : public SavedTabsPrices, public ::testing::WithParamInterface<IssueCase> {};

// a.nvf's row shown, then b's part saved under its name: a short code
// issued for a's row is written into no other part. Saved before the click,
// the file is left out and its row shows b; saved while the server issues,
// the code stays out of the file. Either way the user is told which file.
TEST_P(RewrittenBeforeItsShortCode, IsLeftAloneAndNamed)
{
    const bool before = GetParam().when == When::BeforeTheClick;
    TfrmNaviCalcExp *form = showAThenSaveBOverIt(GetParam().when == When::BeforeTheClick);
    ASSERT_NE(form, nullptr);

    ui.queueAnswer(MessageAnswer::Ok);
    form->Button(GetParam().issue == Issue::ThePartShown ? TNaviCalcCommand::GetNaviTan : TNaviCalcCommand::NaviTan)
        ->click();
    if (!before) {
        ASSERT_FALSE(sql.meanwhile) << "the server issued nothing";
    }
    QStringList told = messageTexts();
    ASSERT_FALSE(told.isEmpty());
    told.removeFirst(); // the confirmation
    const QStringList expected =
        before ? QStringList{u8("次の部品ファイルにはナビ短コードを発行しませんでした。\r\n一覧を表示した後に別の部品（") +
                             kCodeB + u8("）が保存されています：") + a}
               : QStringList{u8("ナビ短コードを発行した後に別の部品（") + kCodeB + u8("）が保存されています：") + a,
                             u8("ナビ短コード発行処理でエラーが発生しました")};
    EXPECT_EQ(told, expected);
    EXPECT_EQ(ui.messages().value(1).kind, platform::MessageKind::Warning);
    EXPECT_EQ(testsupport::readFile(a), saved);
    EXPECT_EQ(cell(*form, "a.nvf", savedparts::kOrderCode), kCodeB);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RewrittenBeforeItsShortCode,
    ::testing::Values(IssueCase{"ThePartShownAfterTheSave", Issue::ThePartShown, When::BeforeTheClick},
                      IssueCase{"ThePartShownDuringTheSave", Issue::ThePartShown, When::WhilePricing},
                      IssueCase{"TheMarkedPartsAfterTheSave", Issue::TheMarkedParts, When::BeforeTheClick},
                      IssueCase{"TheMarkedPartsDuringTheSave", Issue::TheMarkedParts, When::WhilePricing}),
    [](const ::testing::TestParamInfo<IssueCase> &info) { return std::string(info.param.name); });

// Of three marked files one goes and one cannot be written while the server
// prices: one warning names both, the third takes its prices, and no
// success is told.
TEST_F(SavedTabsPrices, ABulkPriceNamesEveryFileItCouldNotWriteInOneWarning)
{
    const QString a = writePart(parts + "/a.nvf", part(kCodeA));
    const QString b = writePart(parts + "/b.nvf", part(kCodeB));
    // A name at the file system's limit: the file reads, but no file can be
    // made beside it to replace it safely.
    const QString c = parts + u'/' + QString(251, u'c') + QStringLiteral(".nvf");
    ASSERT_TRUE(QFile::rename(writePart(parts + "/c.nvf", part(kCodeC)), c));
    const QByteArray cBefore = testsupport::readFile(c);
    TfrmNaviCalcExp *form = naviCalcTab();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->Controller().RowCount(), 3);
    form->lvPartsList->setFocus();
    QTest::keyClick(form->lvPartsList, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(form->Controller().MarkedRows().size(), 3u);
    sql.meanwhile = [&] { QFile::remove(b); };

    ui.queueAnswer(MessageAnswer::Ok);
    form->Button(TNaviCalcCommand::CalcPrice)->click();
    const QStringList told = messageTexts();
    ASSERT_EQ(told.size(), 3) << told.join(u'|').toStdString();
    EXPECT_EQ(ui.messages()[1].kind, platform::MessageKind::Warning);
    EXPECT_TRUE(told[1].startsWith(u8("次の部品ファイルには価格を書き込めませんでした。\r\n"))) << told[1].toStdString();
    EXPECT_TRUE(told[1].contains(u8("ファイルが見つかりません：") + b)) << told[1].toStdString();
    EXPECT_TRUE(told[1].contains(u8("ファイルを保存できませんでした：") + c)) << told[1].toStdString();
    EXPECT_FALSE(told[1].contains(a));
    EXPECT_EQ(told[2], u8("一括価格算出でエラーが発生しました"));
    const Priced priced = pricedAs(a);
    EXPECT_EQ(priced.code, kCodeA);
    EXPECT_TRUE(priced.holdsItsPrices);
    EXPECT_EQ(testsupport::readFile(c), cBefore);
    // The list shows what the folder holds now.
    EXPECT_EQ(cell(*form, "a.nvf", savedparts::kPriced), u8("済"));
    EXPECT_EQ(rowOf(*form, QStringLiteral("b.nvf")), -1);
}

} // namespace savedtabsprices
