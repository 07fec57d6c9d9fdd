// The FAX order sheet: its layout read box by box, and the sheet painted into
// a PDF file read back with poppler.
#include "main/orders/UnitOrderRep.h"

#include "shared/status/ProfileBlock.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace orderreptest {

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

brixo::TOderParts sheetLine(const QString &code, int quantity, const QString &chuNo = {}, QChar stock = {})
{
    brixo::TOderParts line;
    line.SINACD = code;
    line.SURYO = quantity;
    line.CHUNO = chuNo;
    line.StokClass = stock;
    return line;
}

TNowUserInfo sheetUser()
{
    TNowUserInfo user;
    user.MC = u8("07X");
    user.ProfileBlock.setText(TProfileBlock::Field::CustomerCode, u8("C12345"));
    user.TokuName = u8("株式会社サンプル機械");
    user.TEL = u8("03-1234-5678");
    user.FAX = u8("03-1234-5679");
    user.BukaName = u8("設計部");
    user.TantouName = u8("山田太郎");
    return user;
}

class OrderSheet : public ::testing::Test {
protected:
    QString write(TfrmOrderRep &report)
    {
        const QString file = folder + QStringLiteral("/sheet.pdf");
        QString error;
        EXPECT_TRUE(brixo::sheet::SaveSheetsToPdf(file, report.Layout(), error)) << error.toStdString();
        return file;
    }
    const QString folder = testsupport::freshFolder(QStringLiteral("ordersheet"));
};

TEST_F(OrderSheet, TwelveLinesPrintTwoPagesTheSecondWithTwo)
{
    TfrmOrderRep report({215, QString(), QString()});
    for (int i = 1; i <= 12; ++i)
        report.PrintInfo.Parts.push_back(sheetLine(QStringLiteral("SFA-S45C-D%1-L100").arg(i), i == 11 ? 0 : i * 1000,
                                                   QStringLiteral("PO-%1").arg(i), i == 1 ? u'B' : QChar()));
    report.PrintInfo.UserInfo = sheetUser();
    const QString file = write(report);
    EXPECT_EQ(report.PageCount, 2);
    EXPECT_EQ(report.LineIndex, 12);
    EXPECT_EQ(testsupport::pdfPageCount(file), 2);

    const QString first = testsupport::pdfText(file, 1);
    // pdftotext reads boxes of one height in x order: the texts are checked
    // box by box.
    for (const char *text : {"【発", "注書】", "株式会社ノヴァリ行", "★★ご注文専用ＦＡＸフリーダイアル", "0120-000-789",
                             "SFA-S45C-D1-L100", "PO-1", "1,000", "SFA-S45C-D10-L100", "10,000", "ブリクソVer.0.215",
                             "株式会社サンプル機械", "03-1234-5678", "設計部", "山田太郎", "直送先会社名", "ご購入部課名",
                             "※クレジットカード・代金引換ご利用のお客様は、ＦＡＸでのご注文はお受けいたしかねます。"})
        EXPECT_TRUE(first.contains(u8(text))) << text << "\n" << first.toStdString();
    EXPECT_FALSE(first.contains(u8("SFA-S45C-D11-L100")));

    const QString second = testsupport::pdfText(file, 2);
    EXPECT_TRUE(second.contains(u8("SFA-S45C-D11-L100")));
    EXPECT_TRUE(second.contains(u8("SFA-S45C-D12-L100")));
    EXPECT_TRUE(second.contains(u8("12,000")));
    EXPECT_FALSE(second.contains(u8("SFA-S45C-D10-L100")));
    // The fixed boxes and the customer are on every page.
    EXPECT_TRUE(second.contains(u8("株式会社サンプル機械")));
    EXPECT_TRUE(second.contains(u8("注書】")));

    // Line 11's quantity 0 prints nothing; the stock class of line 1 prints.
    const brixo::sheet::TSheetDocument sheet = report.Layout();
    ASSERT_EQ(sheet.Pages.size(), 2u);
    EXPECT_EQ(sheet.Pages[1].Find("qrlSuryo1")->Text, "");
    EXPECT_EQ(sheet.Pages[1].Find("qrlSuryo2")->Text, "12,000");
    EXPECT_EQ(sheet.Pages[1].Find("qrlSinacd3")->Text, "");
    EXPECT_EQ(sheet.Pages[0].Find("qrlStok1")->Text, "B");
    EXPECT_EQ(sheet.Pages[0].Find("qrlStok2")->Text, "");
    EXPECT_EQ(sheet.Pages[0].Find("qrlMon1")->Text, "");
    EXPECT_EQ(sheet.Pages[0].Find("qrlDay1")->Text, "");
}

TEST_F(OrderSheet, TheCustomerBoxesAreFilledOnlyWhenAsked)
{
    for (const bool customer : {true, false}) {
        TfrmOrderRep report;
        report.PrintInfo.Parts = {sheetLine(QStringLiteral("SFA-S45C-D20-L150"), 3)};
        report.PrintInfo.UserInfo = sheetUser();
        report.PrintCustomer = customer;
        const brixo::sheet::TSheetDocument sheet = report.Layout();
        const auto box = [&sheet](const QString &name) {
            const brixo::sheet::TSheetText *text = sheet.Header.Find(name);
            EXPECT_NE(text, nullptr) << name.toStdString();
            return text ? text->Text : QStringLiteral("<none>");
        };
        const QString digits = customer ? u8("C12345") : QString();
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(box(QStringLiteral("qrlTokucd%1").arg(i + 1)), digits.mid(i, 1)) << i;
        EXPECT_EQ(box("qrlMC1"), customer ? "0" : "");
        EXPECT_EQ(box("qrlMC2"), customer ? "7" : "");
        EXPECT_EQ(box("qlbTokuName"), customer ? u8("株式会社サンプル機械") : QString());
        EXPECT_EQ(box("qrlTel1"), customer ? "03-1234-5678" : "");
        EXPECT_EQ(box("qrlFax1"), customer ? "03-1234-5679" : "");
        EXPECT_EQ(box("qrlChubuka"), customer ? u8("設計部") : QString());
        EXPECT_EQ(box("qrlChuName"), customer ? u8("山田太郎") : QString());
        // What the user fills in by hand stays empty either way.
        for (const char *name : {"qrlChokucd1", "qrlChokucd6", "qrlChokuName", "qrlChokuAddr", "qrlChokubuka",
                                 "qrlChokuName2", "qrlTel2", "qrlFax2", "qrlNoubuka", "qrlNouName"})
            EXPECT_EQ(box(QString::fromLatin1(name)), "") << name;

        const QString file = write(report);
        const QString text = testsupport::pdfText(file);
        EXPECT_EQ(text.contains(u8("株式会社サンプル機械")), customer);
        EXPECT_EQ(text.contains(u8("03-1234-5679")), customer);
        EXPECT_TRUE(text.contains(u8("SFA-S45C-D20-L150")));
    }

    // A customer code of five characters or fewer is not printed.
    TfrmOrderRep report;
    report.PrintInfo.UserInfo = sheetUser();
    report.PrintInfo.UserInfo.ProfileBlock.setText(TProfileBlock::Field::CustomerCode, u8("C1234"));
    const brixo::sheet::TSheetDocument sheet = report.Layout();
    EXPECT_EQ(sheet.Header.Find("qrlTokucd1")->Text, "");
    EXPECT_EQ(sheet.Pages.size(), 1u); // a sheet without lines is one empty page
}

TEST_F(OrderSheet, TheCodesTypeSizeFollowsItsLength)
{
    const std::pair<int, double> cases[] = {{1, 12}, {55, 12}, {56, 10}, {60, 10}, {65, 10}, {66, 9}, {70, 9}};
    TfrmOrderRep report;
    for (const auto &[length, points] : cases)
        report.PrintInfo.Parts.push_back(sheetLine(QString(length, u'X'), 1));
    const brixo::sheet::TSheetDocument sheet = report.Layout();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const brixo::sheet::TSheetText *code = sheet.Pages[0].Find(QStringLiteral("qrlSinacd%1").arg(i + 1));
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(code->Font.Points, cases[i].second) << cases[i].first;
        EXPECT_EQ(code->Text.size(), cases[i].first);
    }
    // The order number is cut at 55 characters.
    report.PrintInfo.Parts = {sheetLine(QStringLiteral("SFA"), 1, QString(70, u'9'))};
    EXPECT_EQ(report.Layout().Pages[0].Find("qrlChuNo1")->Text.size(), 55);
}

} // namespace orderreptest
