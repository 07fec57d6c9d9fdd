/*
 * Tests the quotation record TBrixoMitumori and its loaders. Text fields are cut to their CP932
 * byte capacity on a character boundary. The inquiry number and key are kept whole, and Clear
 * resets the record to a default-built one with the zero date-time. LoadMitumoriRecord and
 * LoadMitumoriCustomer fill the record and a TProfileBlock from the same row of a TSqlRecordSet.
 * The record() helper builds that one-row set from field and value pairs, and both loaders read it
 * at row 0.
 */
#include "shared/orders/BrixoMitumori.h"

#include "platform/AnsiQt.h"
#include "shared/sql/RemoteSql.h"
#include "shared/status/ProfileBlock.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using brixo::TBrixoMitumori;

// One text field of the record, its capacity in CP932 bytes and a way to
// set and read it.
struct CapCase {
    const char *name;
    qsizetype bytes;
    std::function<void(TBrixoMitumori &, const QString &)> set;
    std::function<QString(const TBrixoMitumori &)> get;
};

// Stringizes the field expression as the case name, for example "Ranges[0].SDAY". The setter
// assigns through the field's own assignment, where the cut happens, and the getter reads the
// field back as a QString.
#define CAP_FIELD(field, width)                                                                                        \
    CapCase                                                                                                            \
    {                                                                                                                  \
        #field, width, [](TBrixoMitumori &r, const QString &t) { r.field = t; },                                       \
            [](const TBrixoMitumori &r) { return QString(r.field); }                                                   \
    }

class MitumoriCut : public ::testing::TestWithParam<CapCase> {};

// A double-byte character straddling the capacity is left out whole; a text
// that fits stays as it is.
TEST_P(MitumoriCut, CutsAtTheCapacityOnACharacterBoundary)
{
    const CapCase &c = GetParam();
    TBrixoMitumori r;
    // For QUENO, 8 'x' are kept and a ninth character is cut off. Then 7 'a' plus a two-byte
    // character would need 9 bytes, so only the 7 'a' remain. Four double-byte characters fill the
    // 8 bytes exactly and are kept, while a fifth is dropped.
    const QString exact = QString(c.bytes, u'x');
    c.set(r, exact);
    EXPECT_EQ(c.get(r), exact);
    c.set(r, exact + u'y');
    EXPECT_EQ(c.get(r), exact);
    if (c.bytes >= 2) {
        // One byte short of the edge, then "特" (two bytes) would end one byte past it.
        const QString head = QString(c.bytes - 1, u'a');
        c.set(r, head + QStringLiteral("特"));
        EXPECT_EQ(c.get(r), head);
        EXPECT_EQ(platform::ansi::ansiLength(c.get(r)), c.bytes - 1);
        // Exactly filling with double-byte characters keeps them all.
        const QString wide(c.bytes / 2, QChar(0x7279));
        c.set(r, wide + QStringLiteral("特"));
        EXPECT_EQ(c.get(r), wide);
    } else {
        // A one-byte field cannot hold any part of a two-byte character, so the field ends empty.
        c.set(r, QStringLiteral("特"));
        EXPECT_EQ(c.get(r), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, MitumoriCut,
    ::testing::Values(CAP_FIELD(Kind, 1), CAP_FIELD(MUKOU, 1), CAP_FIELD(QUENO, 8), CAP_FIELD(STATUS, 1),
                      CAP_FIELD(SIIRECD, 4), CAP_FIELD(SINACD, 74), CAP_FIELD(CATALOGCODE, 255),
                      CAP_FIELD(SINANM, 80), CAP_FIELD(PartName, 80), CAP_FIELD(OrderCode, 74), CAP_FIELD(SEQ, 16),
                      CAP_FIELD(FAXFLG, 1), CAP_FIELD(BAITAI_KBN, 1), CAP_FIELD(SERVICEID, 1),
                      CAP_FIELD(Ranges[0].SDAY, 8), CAP_FIELD(Ranges[2].LIMIT, 8), CAP_FIELD(Ranges[4].MEMO, 80),
                      CAP_FIELD(NVR_MEMO, 255), CAP_FIELD(BIKOU, 1102), CAP_FIELD(DRAW_KIND, 1),
                      CAP_FIELD(DRAWNM, 255)),
    [](const auto &info) {
        // Test names may hold only letters, digits and underscores, so "Ranges[0].SDAY" becomes
        // "Ranges_0__SDAY".
        std::string name = info.param.name;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(Mitumori, TheInquiryNumberAndKeyAreKeptWhole)
{
    // "YYMM-" and a five-digit sequence is ten characters, one more than the
    // original field held; a cut number would make later updates miss.
    TBrixoMitumori r;
    r.UKE_NO = QStringLiteral("2603-12345");
    r.ERKANRI_KEY = QStringLiteral("ER260312345");
    EXPECT_EQ(r.UKE_NO, QStringLiteral("2603-12345"));
    EXPECT_EQ(r.ERKANRI_KEY, QStringLiteral("ER260312345"));
}

TEST(Mitumori, AClearedRecordHoldsTheZeroDateTime)
{
    TBrixoMitumori r;
    r.IRAI_DAY = QDateTime::currentDateTime();
    r.STATUS = QStringLiteral("6");
    r.Ranges[1].MAX = 9;
    // Clear must make the record equal to a default-built one, including array entries and flags,
    // and every date-time then holds 1899-12-30 00:00.
    r.Clear();
    EXPECT_EQ(r, TBrixoMitumori());
    for (const QDateTime &at : {r.IRAI_DAY, r.ANS_DAY, r.REQANS_DAY, r.NOUKI})
        EXPECT_EQ(at, QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

// Builds a one-row set whose field names and values follow the order given, so row 0 is the only
// row the loaders can read.
TSqlRecordSet record(const QList<std::pair<QString, QString>> &values)
{
    TSqlRecordSet set;
    QStringList row;
    for (const auto &[field, value] : values) {
        set.Fields << field;
        row << value;
    }
    set.Rows << row;
    return set;
}

TEST(Mitumori, TheLoaderTakesFirstCharactersFlagsNumbersAndDates)
{
    const TSqlRecordSet set = record({
        {"UKE_NO", "2603-12345"},         {"ERKANRI_KEY", "ER260312345"}, {"QUENO", "0A1B2C3D"},
        {"VER", "3"},                     {"STATUS", "6x"},               {"MUKOU", "01"},
        {"BAITAI_KBN", "Cx"},             {"SERVICEID", ""},              {"FAXFLG", "0"},
        {"IRAI_DAY", "2026/03/01 09:30"}, {"ANS_DAY", "2000/01/01 00:00"}, {"REQANS_DAY", "bad"},
        {"TIMELIMIT", "1"},               {"IS_NOUKI", "0"},              {"NOUKI", "2026/03/31"},
        {"SINACD", "T1-SFA-260312345"},   {"CATALOGCODE", "SFA-S45C-D20-L900"}, {"SINANM", "シャフト 特注"},
        {"SIIRECD", "S001"},              {"SEQ", "17"},                  {"DEF_RANGE_CNT", ""},
        {"R1_MIN", "1"},                  {"R1_MAX", "9"},                {"R1_URI", "4800"},
        {"R1_SIRE", "2900"},              {"R1_NOKI", "70000"},           {"R1_SDAY", "20260410"},
        {"R1_LIMIT", ""},                 {"R1_MEMO", "端面\x01穴"},      {"R2_MIN", "x"},
        {"NVR_MEMO", "製作可能です"},     {"BIKOU", "一行目\x01二行目"},  {"DRAWNM", "/tmp/d.pdf"},
        {"DRAW_KIND", "4"},               {"USER_PDF", "1"},
    });
    TBrixoMitumori r;
    r.PartName = QStringLiteral("left over");
    // The loader clears first, then reads by field name. One-character fields take the first
    // character, so "6x" gives "6" and "01" gives "0". An empty value stays empty, and an
    // unreadable date gives ClearedMitumoriTime. A date without a time gives midnight, and a
    // missing or non-numeric number gives 0. Control characters in memos are kept.
    brixo::LoadMitumoriRecord(set, 0, r);
    EXPECT_EQ(r.UKE_NO, "2603-12345");
    EXPECT_EQ(r.ERKANRI_KEY, "ER260312345");
    EXPECT_EQ(r.VER, 3);
    EXPECT_EQ(r.STATUS, u"6");
    EXPECT_EQ(r.MUKOU, u"0");
    EXPECT_EQ(r.BAITAI_KBN, u"C");
    EXPECT_TRUE(r.SERVICEID.isEmpty());
    EXPECT_EQ(r.IRAI_DAY, QDateTime(QDate(2026, 3, 1), QTime(9, 30)));
    EXPECT_EQ(r.ANS_DAY, QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    EXPECT_EQ(r.REQANS_DAY, brixo::ClearedMitumoriTime());
    EXPECT_TRUE(r.TIMELIMIT);
    EXPECT_FALSE(r.IS_NOUKI);
    EXPECT_EQ(r.NOUKI, QDateTime(QDate(2026, 3, 31), QTime(0, 0)));
    EXPECT_EQ(r.SEQ, u"17");
    // An empty DEF_RANGE_CNT gives 1, not 0.
    EXPECT_EQ(r.DEF_RANGE_CNT, 1); // none given
    EXPECT_EQ(r.Ranges[0].MIN, 1);
    EXPECT_EQ(r.Ranges[0].MAX, 9);
    EXPECT_EQ(r.Ranges[0].URI, 4800);
    EXPECT_EQ(r.Ranges[0].SIRE, 2900);
    EXPECT_EQ(r.Ranges[0].NOKI, 65535); // held to its 16 bits
    EXPECT_EQ(r.Ranges[0].SDAY, u"20260410");
    EXPECT_EQ(r.Ranges[0].MEMO, u"端面\x01穴");
    EXPECT_EQ(r.Ranges[1].MIN, 0); // no number
    EXPECT_EQ(r.NVR_MEMO, u"製作可能です");
    EXPECT_EQ(r.DRAW_KIND, u"4");
    EXPECT_TRUE(r.USER_PDF);
    EXPECT_TRUE(r.PartName.isEmpty()); // cleared first

    // A set holding only DEF_RANGE_CNT "4" loads 4, so a given count is taken as it is.
    brixo::LoadMitumoriRecord(record({{"DEF_RANGE_CNT", "4"}}), 0, r);
    EXPECT_EQ(r.DEF_RANGE_CNT, 4);
}

TEST(Mitumori, TheCustomerBlockComesFromTheSameRecord)
{
    using F = TProfileBlock::Field;
    const TSqlRecordSet set =
        record({{"CST_CD", "10001"}, {"MC", "01"}, {"TOKUCD", "C00001"}, {"TOKUNM", "株式会社サンプル機械"},
                {"BUSHO", "設計部"}, {"TANTOUCD", "10001"}, {"TANTOUNM", "山田 太郎"}, {"LOGINID", "user1"},
                {"TEL", "03-1234-5678"}, {"FAX", "03-1234-5679"}, {"EMAIL", "a@example.jp"}, {"EMAIL2", "b@example.jp"}});
    TProfileBlock block;
    block.setText(F::DeliveryDept, QStringLiteral("left over"));
    // Each named field lands in its block field. DeliveryDept is absent from the set and comes
    // back empty, so the block is cleared before loading.
    brixo::LoadMitumoriCustomer(set, 0, block);
    EXPECT_EQ(block.text(F::CustomerNo), "10001");
    EXPECT_EQ(block.text(F::SalesOffice), "01");
    EXPECT_EQ(block.text(F::CustomerCode), "C00001");
    EXPECT_EQ(block.text(F::Company), "株式会社サンプル機械");
    EXPECT_EQ(block.text(F::OrderDept), "設計部");
    EXPECT_EQ(block.text(F::UserCode), "10001");
    EXPECT_EQ(block.text(F::OrderPerson), "山田 太郎");
    EXPECT_EQ(block.text(F::LoginId), "user1");
    EXPECT_EQ(block.text(F::Tel), "03-1234-5678");
    EXPECT_EQ(block.text(F::Fax), "03-1234-5679");
    EXPECT_EQ(block.text(F::EMail), "a@example.jp");
    EXPECT_EQ(block.text(F::EMail2), "b@example.jp");
    EXPECT_EQ(block.text(F::DeliveryDept), "");
}

} // namespace
