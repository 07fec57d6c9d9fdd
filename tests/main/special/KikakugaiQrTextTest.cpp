// The two texts of the FAX request sheet's QR codes, byte for byte, and the
// codes libqrencode makes of them.
#include "main/special/KikakugaiQrText.h"
#include "main/special/QrCodeImage.h"

#include "platform/AnsiQt.h"
#include "shared/orders/BrixoMitumori.h"
#include "shared/status/ProfileBlock.h"

#include <gtest/gtest.h>

namespace kikakugaiqrtest {

// Builds a QString from a UTF-8 literal.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// The bytes platform::ansi::fromUnicode gives for a UTF-8 literal, the encoding the QR texts are
// compared in.
QByteArray sjis(const char *s)
{
    return platform::ansi::fromUnicode(QString::fromUtf8(s));
}

// The base request of every text2 case: two ranges, 1–10 and 11–99999, with a range count of 2.
brixo::TBrixoMitumori qrRequest()
{
    brixo::TBrixoMitumori r;
    r.Kind = u8("1");
    r.QUENO = u8("0A1B2C3D");
    r.SIIRECD = u8("F001");
    r.CATALOGCODE = u8("SFA-S45C-D10-L100");
    r.SINANM = u8("段付シャフト");
    r.Ranges[0].MIN = 1;
    r.Ranges[0].MAX = 10;
    r.Ranges[1].MIN = 11;
    r.Ranges[1].MAX = 99999;
    r.DEF_RANGE_CNT = 2;
    return r;
}

// Joins the values with CR LF and adds no final line break.
QByteArray lines(std::initializer_list<QByteArray> values)
{
    return QByteArrayList(values).join("\r\n");
}

// The request's text: the fixed head, the ranges and the tail as given.
QByteArray text2(const QByteArray &day, const QByteArray &notes, const QByteArray &reserved = "0")
{
    // The order is: kind, reserved, the fixed 100, the date, QUENO, SIIRECD, catalogue code and
    // name; then the range bounds, six zeros, the notes and the range count 2.
    return lines({"1", reserved, "100", day, "0A1B2C3D", "F001", "SFA-S45C-D10-L100", sjis("段付シャフト"), "1", "10",
                  "11", "99999", "0", "0", "0", "0", "0", "0", notes, "2"});
}

// One case: a label, an optional change to the base request, and the expected bytes.
struct QrText2Case {
    const char *what;
    std::function<void(brixo::TBrixoMitumori &)> change;
    QByteArray expected;
};

class KikakugaiQrText2 : public ::testing::TestWithParam<QrText2Case> {};

TEST_P(KikakugaiQrText2, IsTheRequestByteForByte)
{
    brixo::TBrixoMitumori request = qrRequest();
    // A null change tests the base request as it is.
    if (GetParam().change)
        GetParam().change(request);
    EXPECT_EQ(brixo::RequestQrText2(request), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, KikakugaiQrText2,
    ::testing::Values(
        QrText2Case{"never sent: the cleared date-time", nullptr, text2("1899/12/30 00:00:00", "")},
        QrText2Case{"sent, its notes with a line break",
                    [](brixo::TBrixoMitumori &r) {
                        // The date is written as yyyy/MM/dd hh:mm:ss.
                        r.IRAI_DAY = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
                        // Each CR LF in the notes becomes the byte \x01.
                        r.BIKOU = u8("面取りC1\r\n黒染め");
                    },
                    text2("2026/03/04 05:06:07", sjis("面取りC1") + '\x01' + sjis("黒染め"))},
        QrText2Case{"an invalid date-time counts as never sent",
                    [](brixo::TBrixoMitumori &r) { r.IRAI_DAY = QDateTime(); },
                    text2("1899/12/30 00:00:00", "")},
        QrText2Case{"the reserved number in decimal", [](brixo::TBrixoMitumori &r) { r.Reserved = 65535; },
                    text2("1899/12/30 00:00:00", "", "65535")},
        // 499 bytes, then a double-byte character across the 500th byte.
        QrText2Case{"a character across the 500th byte is left out",
                    [](brixo::TBrixoMitumori &r) { r.BIKOU = QString(499, u'a') + u8("漢字"); },
                    text2("1899/12/30 00:00:00", QByteArray(499, 'a'))},
        QrText2Case{"a character ending on the 500th byte stays",
                    [](brixo::TBrixoMitumori &r) { r.BIKOU = QString(498, u'a') + u8("漢字"); },
                    text2("1899/12/30 00:00:00", QByteArray(498, 'a') + sjis("漢"))},
        // Each CR LF counts one byte once replaced: 250 of them fill the 500.
        QrText2Case{"line breaks are counted as the one byte they become",
                    [](brixo::TBrixoMitumori &r) { r.BIKOU = QStringLiteral("a\r\n").repeated(250); },
                    text2("1899/12/30 00:00:00", QByteArray("a\x01").repeated(250))}));

// The customer's twelve fields in a fixed order, then the maker's memo with \x01 for each line
// break.
TEST(KikakugaiQrText1, IsTheCustomerThenTheMakersMemo)
{
    using F = TProfileBlock::Field;
    TProfileBlock customer;
    const std::pair<F, const char *> fields[] = {
        {F::LoginId, "yamada01"},  {F::CustomerCode, "C12345"}, {F::Company, "株式会社サンプル機械"},
        {F::Tel, "03-1234-5678"},  {F::Fax, "03-1234-5679"},    {F::OrderDept, "設計部"},
        {F::OrderPerson, "山田太郎"}, {F::DeliveryDept, "資材課"},  {F::DeliveryPerson, "鈴木花子"},
        {F::EMail, "yamada@example.jp"}, {F::CustomerNo, "12345678"}, {F::UserCode, "U0000001"}};
    for (const auto &[field, text] : fields)
        customer.setText(field, u8(text));
    // EMail2 is set but must not appear in the text.
    customer.setText(F::EMail2, u8("other@example.jp")); // not on the code
    brixo::TBrixoMitumori request = qrRequest();
    request.NVR_MEMO = u8("材質変更可\r\n納期応相談");
    EXPECT_EQ(brixo::RequestQrText1(customer, request),
              lines({"yamada01", "C12345", sjis("株式会社サンプル機械"), "03-1234-5678", "03-1234-5679", sjis("設計部"),
                     sjis("山田太郎"), sjis("資材課"), sjis("鈴木花子"), "yamada@example.jp", "12345678", "U0000001",
                     sjis("材質変更可") + '\x01' + sjis("納期応相談")}));
}

TEST(KikakugaiQrText1, AnEmptyCustomerStillHasItsThirteenLines)
{
    // Thirteen empty lines joined give exactly twelve CR LF pairs.
    const QByteArray text = brixo::RequestQrText1(TProfileBlock(), brixo::TBrixoMitumori());
    EXPECT_EQ(text, QByteArray("\r\n").repeated(12));
}

// Every field at its widest, in double-byte characters where it can hold
// them: the largest codes the sheet ever draws.
TProfileBlock longestCustomer()
{
    using F = TProfileBlock::Field;
    // Each field is filled with as many double-byte characters as its width allows.
    TProfileBlock customer;
    for (const F field : {F::CustomerCode, F::Company, F::Tel, F::Fax, F::OrderDept, F::OrderPerson, F::DeliveryDept,
                          F::DeliveryPerson, F::EMail, F::CustomerNo, F::UserCode, F::LoginId})
        customer.setText(field, u8("漢").repeated(int(TProfileBlock::width(field))));
    return customer;
}

brixo::TBrixoMitumori longestRequest()
{
    brixo::TBrixoMitumori r;
    r.Kind = u8("1");
    r.Reserved = 65535;
    r.IRAI_DAY = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    r.QUENO = u8("FFFFFFFF");
    r.SIIRECD = u8("ZZZZ");
    r.CATALOGCODE = QString(300, u'W');
    r.SINANM = u8("名").repeated(60);
    for (brixo::TMitumoriRange &range : r.Ranges)
        range.MIN = range.MAX = -2147483647 - 1;
    r.NVR_MEMO = u8("回").repeated(200);
    r.BIKOU = u8("備").repeated(700);
    r.DEF_RANGE_CNT = -2147483647 - 1;
    return r;
}

TEST(KikakugaiQrCode, TheLongestTextsEncodeIntoTheSquare)
{
    const QByteArray texts[] = {brixo::RequestQrText1(longestCustomer(), longestRequest()),
                                brixo::RequestQrText2(longestRequest())};
    for (const QByteArray &text : texts) {
        QString error;
        // On success Width is positive; on failure error says why.
        const brixo::TQrSymbol symbol = brixo::EncodeQr(text, &error);
        ASSERT_GT(symbol.Width, 0) << error.toStdString();
        EXPECT_LE(symbol.Version, 40);
        const QImage image = brixo::QrCodeImage(text, 250, &error);
        ASSERT_FALSE(image.isNull()) << error.toStdString();
        EXPECT_EQ(image.size(), QSize(250, 250));
    }
    // The texts really are at their caps.
    EXPECT_GT(texts[0].size(), 800);
    EXPECT_GT(texts[1].size(), 950);
}

TEST(KikakugaiQrCode, ModulesAreWholeSquaresCentredWithoutGrey)
{
    // This short text fits version 1, which is 21 modules wide.
    const QByteArray text = "1\r\n0\r\n100";
    const brixo::TQrSymbol symbol = brixo::EncodeQr(text);
    ASSERT_EQ(symbol.Width, 21); // version 1
    const QImage image = brixo::QrCodeImage(text, 250).convertToFormat(QImage::Format_RGB32);
    // 250 / 21 gives 11 pixels per module, and (250 − 231) / 2 gives a 9-pixel margin on each
    // side.
    const int module = 250 / 21;
    const int origin = (250 - module * 21) / 2;
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 250; ++x) {
            const int mx = (x - origin) / module, my = (y - origin) / module;
            // Pixels in the margin or past the 231-pixel square must be white.
            const bool inside = x >= origin && y >= origin && mx < 21 && my < 21;
            const bool dark = inside && symbol.dark(mx, my);
            ASSERT_EQ(image.pixel(x, y), dark ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << x << "," << y;
        }
    // No quiet zone: the finder pattern starts at the symbol's first module.
    EXPECT_TRUE(symbol.dark(0, 0));
}

// A failing input, the image side in pixels, and the start of the expected error.
struct QrFailCase {
    QByteArray bytes;
    int side;
    const char *message;
};

class KikakugaiQrFails : public ::testing::TestWithParam<QrFailCase> {};

TEST_P(KikakugaiQrFails, SaysWhy)
{
    QString error;
    EXPECT_TRUE(brixo::QrCodeImage(GetParam().bytes, GetParam().side, &error).isNull());
    EXPECT_TRUE(error.startsWith(u8(GetParam().message))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Failures, KikakugaiQrFails,
    ::testing::Values(QrFailCase{QByteArray(), 250, "QRコードにするデータがありません"},
                      QrFailCase{QByteArray(2400, '\x82'), 250, "QRコードに入りきらないデータです"},
                      QrFailCase{QByteArray(300, 'a'), 40, "QRコードが大きすぎます"}));

} // namespace kikakugaiqrtest
