// The request dialog's rules by tables: the input checks, the default
// ranges of the sample table, the status line, the answer page's set-up,
// the shipping text and the discard's reason.
#include "main/special/KikakugaiInputRules.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "SampleCatalogue.h"

namespace {

// ------------------------------------------------------------- CheckInput

struct InputCheckCase {
    const char *name;
    bool fax, online;
    // Each row lists only the bounds it needs; the rest of the ten stay null pointers, which
    // QString::fromUtf8 turns into empty texts, so an unlisted bound is a blank edit.
    std::array<const char *, 10> bounds; // min1, max1, ..., min5, max5
    bool mailChecked;
    const char *mail;
    // The number of ranges the request must fill; TooFewRanges asks for 4 with only two ranges
    // given and gets the "4レンジ以上" message.
    int defRangeCnt;
    // Compared with CheckInput's Message only, so each row names just the first check that fails.
    const char *message; // empty: passes
};

// Unpacks the flat bounds pairwise: index 2*i goes to Min[i] and 2*i+1 to Max[i].
// GapBeforeReversed {"1","1","5","2","","","10","20"} thus gives range 2 as 5 to 2, range 3 empty
// and range 4 as 10 to 20.
kikakugai::TRequestInput requestInputOf(const InputCheckCase &c)
{
    kikakugai::TRequestInput in;
    in.Fax = c.fax;
    in.Online = c.online;
    for (int i = 0; i < 5; ++i) {
        in.Min[std::size_t(i)] = QString::fromUtf8(c.bounds[std::size_t(2 * i)]);
        in.Max[std::size_t(i)] = QString::fromUtf8(c.bounds[std::size_t(2 * i + 1)]);
    }
    in.MailChecked = c.mailChecked;
    in.Mail = QString::fromUtf8(c.mail);
    in.DefRangeCnt = c.defRangeCnt;
    return in;
}

class InputCheckTable : public ::testing::TestWithParam<InputCheckCase> {};

TEST_P(InputCheckTable, GivesTheFirstFailingChecksMessage)
{
    const InputCheckCase &c = GetParam();
    EXPECT_EQ(kikakugai::CheckInput(requestInputOf(c)).Message, QString::fromUtf8(c.message));
}

// 76 characters (11 up to the @, 60 letters, then ".jp12"), one more than the 75 that
// MailTooLong's message allows.
const char *const kLongMail76 = "abcdefghij@abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij.jp12";

// GapBeforeReversed expects the range 3 gap although range 2 is reversed, so gaps are checked
// before order. OverlapOnTheBound fails on a shared 10 while NextAfterTheBound passes with 11.
// MaximumOnlyIsOneQuantity passes with a count of 2 because each lone bound is copied to its
// partner, giving 10 to 10 and 11 to 11. The mail rows fail only when the method is online and the
// mail box is checked.
INSTANTIATE_TEST_SUITE_P(
    Checks, InputCheckTable,
    ::testing::Values(
        InputCheckCase{"NoMethod", false, false, {"1", "1"}, false, "", 1, "手順１：どちらかを選択してください"},
        InputCheckCase{"NoFirstRange", true, false, {"", "", "2", "9"}, false, "", 1,
                       "手順２：レンジ１は必ず指定してください"},
        InputCheckCase{"MaximumOnlyIsOneQuantity", true, false, {"", "10", "11", ""}, false, "", 2, ""},
        InputCheckCase{"PastedLetters", true, false, {"1", "1", "2", "1O"}, false, "", 1,
                       "手順２：レンジ2 の数量は半角数字で指定してください"},
        InputCheckCase{"PastedFullWidthDigits", true, false, {"１", "1"}, false, "", 1,
                       "手順２：レンジ1 の数量は半角数字で指定してください"},
        InputCheckCase{"GapBeforeReversed", true, false, {"1", "1", "5", "2", "", "", "10", "20"}, false, "", 1,
                       "手順２：途中のレンジ３を空にすることはできません。上のレンジに詰めてください。"},
        InputCheckCase{"GapOfRange2", true, false, {"1", "1", "", "", "", "", "", "", "9", "9"}, false, "", 1,
                       "手順２：途中のレンジ２を空にすることはできません。上のレンジに詰めてください。"},
        InputCheckCase{"GapOfRange4", true, false, {"1", "1", "2", "3", "4", "5", "", "", "9", "9"}, false, "", 1,
                       "手順２：途中のレンジ４を空にすることはできません。上のレンジに詰めてください。"},
        InputCheckCase{"Reversed", true, false, {"1", "1", "20", "10"}, false, "", 1,
                       "手順２：レンジ２の範囲値が逆になっています"},
        InputCheckCase{"OverlapOnTheBound", true, false, {"1", "10", "10", "20"}, false, "", 1,
                       "手順２：レンジ２の範囲値がレンジ１と重なっています"},
        InputCheckCase{"NextAfterTheBound", true, false, {"1", "10", "11", "20"}, false, "", 1, ""},
        InputCheckCase{"OverlapOfRange5", true, false, {"1", "1", "2", "3", "4", "5", "6", "9", "9", "12"}, false,
                       "", 1, "手順２：レンジ５の範囲値がレンジ４と重なっています"},
        InputCheckCase{"TooFewRanges", true, false, {"1", "1", "2", "9"}, false, "", 4,
                       "手順２：必ず4レンジ以上指定してください"},
        InputCheckCase{"MailFullWidth", false, true, {"1", "1"}, true, "ｍail@example.jp", 1,
                       "手順４：メールアドレスに全角文字が含まれています"},
        InputCheckCase{"MailEmpty", false, true, {"1", "1"}, true, "  \r\n", 1,
                       "手順４：メールアドレスが指定されていません"},
        InputCheckCase{"MailWithoutAt", false, true, {"1", "1"}, true, "mail.example.jp", 1,
                       "手順４：メールアドレスが不正です"},
        InputCheckCase{"MailTooLong", false, true, {"1", "1"}, true, kLongMail76, 1,
                       "手順４：メールアドレスが長すぎます（75文字以内）"},
        InputCheckCase{"MailNotLookedAtByFax", true, false, {"1", "1"}, true, "ｍail", 1, ""},
        InputCheckCase{"MailNotLookedAtUnchecked", false, true, {"1", "1"}, false, "ｍail", 1, ""},
        InputCheckCase{"MailWithBreaksPasses", false, true, {"1", "1"}, true, " a@b.jp\r\n", 1, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// The filled-in values come back in the result, not in the input: the lone Max[0] of 10 becomes
// Min[0], the lone Min[1] of 11 becomes Max[1], and the spaces and CR LF around the mail are
// dropped.
TEST(InputCheckFilling, CopiesALoneBoundToItsPartnerAndTrimsTheMail)
{
    kikakugai::TRequestInput in;
    in.Online = true;
    in.Max[0] = QStringLiteral("10");
    in.Min[1] = QStringLiteral("11");
    in.MailChecked = true;
    in.Mail = QStringLiteral("  user@example.jp\r\n");
    const kikakugai::TRequestCheck r = kikakugai::CheckInput(in);
    EXPECT_TRUE(r.Message.isEmpty());
    EXPECT_EQ(r.Min[0], "10");
    EXPECT_EQ(r.Max[1], "11");
    EXPECT_EQ(r.Mail, "user@example.jp");
}

// ------------------------------------------------------ LoadDefaultRanges

struct DefaultRangeCase {
    const char *code;
    bool found;
    std::array<int, 8> bounds; // min/max of ranges 1 to 4
    int count;
    const char *supplier;
};

class DefaultRangeTable : public ::testing::TestWithParam<DefaultRangeCase> {};

TEST_P(DefaultRangeTable, ReadsTheSampleTable)
{
    const DefaultRangeCase &c = GetParam();
    // The sample table is read from the sample catalogue's build folder, so these rows hold only
    // while that file keeps these entries.
    const QString table = QDir(QString::fromUtf8(samplecatalogue::kBuiltDir)).filePath("PARTS_SLIDE_DATA.ini");
    brixo::TBrixoMitumori r;
    // Preset to 1 so that a code that is not found shows the count left alone: every row with
    // found false expects 1.
    r.DEF_RANGE_CNT = 1;
    // ASSERT so that a wrong found result stops the row before its bounds are compared.
    ASSERT_EQ(kikakugai::LoadDefaultRanges(table, QString::fromUtf8(c.code), r), c.found);
    EXPECT_EQ(r.DEF_RANGE_CNT, c.count);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.Ranges[std::size_t(i)].MIN, c.bounds[std::size_t(2 * i)]) << i;
        EXPECT_EQ(r.Ranges[std::size_t(i)].MAX, c.bounds[std::size_t(2 * i + 1)]) << i;
    }
    EXPECT_EQ(r.SIIRECD.text(), QString::fromUtf8(c.supplier));
}

// The two SFA codes read the same four ranges and differ only in supplier; the SFC code gives
// three ranges and leaves range 4 at 0 to 0. The unknown and the empty code find nothing, so {}
// expects every bound to stay 0.
INSTANTIATE_TEST_SUITE_P(
    Sample, DefaultRangeTable,
    ::testing::Values(DefaultRangeCase{"SFA-S45C-D20-L150", true, {1, 1, 2, 9, 10, 49, 50, 99}, 4, ""},
                      DefaultRangeCase{"SFA-SUS304-D20-L150", true, {1, 1, 2, 9, 10, 49, 50, 99}, 4, "K101"},
                      DefaultRangeCase{"SFC-S45C-D20-L150", true, {1, 1, 5, 9, 10, 49, 0, 0}, 3, ""},
                      DefaultRangeCase{"XXX-S45C-D20", false, {}, 1, ""},
                      DefaultRangeCase{"", false, {}, 1, ""}));

TEST(DefaultRangeFile, AValueThatIsNoListOfNumbersLoadsNothing)
{
    // A table of its own in a fresh folder holds three bad values for the keys "SFA-S45C",
    // "SFB-S45C" and "SFC-S45C": a list with a letter, the list 1,2,10, and an empty value.
    const QString table = testsupport::freshFolder("slide") + "/PARTS_SLIDE_DATA.ini";
    QFile f(table);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[DATA]\r\nSFA-S45C=1,2,x,50,100\r\nSFB-S45C=1,2,10\r\nSFC-S45C=\r\n");
    f.close();
    for (const char *code : {"SFA-S45C-D20", "SFB-S45C-D20", "SFC-S45C-D20"}) {
        brixo::TBrixoMitumori r;
        EXPECT_FALSE(kikakugai::LoadDefaultRanges(table, QString::fromLatin1(code), r)) << code;
        // Equal to a default record, so a bad value writes no field, not even the numbers before
        // the bad one.
        EXPECT_EQ(r, brixo::TBrixoMitumori()) << code;
    }
    brixo::TBrixoMitumori r;
    // A table file that does not exist also loads nothing.
    EXPECT_FALSE(kikakugai::LoadDefaultRanges(table + ".missing", "SFA-S45C-D20", r));
}

// ------------------------------------------------------------ StatusText

TEST(InputStatusText, NamesTheModeAndDropsAnEmptyStatus)
{
    using kikakugai::TInputMode;
    struct Row {
        TInputMode mode;
        const char *name;
        const char *text;
    };
    // An empty status name drops the parentheses, and the confirmation mode gives an empty text
    // whatever the status is.
    for (const Row &r : {Row{TInputMode::NewRequest, "", "新規依頼"}, Row{TInputMode::NewRequest, "依頼中", "新規依頼(依頼中)"},
                         Row{TInputMode::Change, "回答済", "条件変更(回答済)"},
                         Row{TInputMode::Answer, "登録済", "見積回答(登録済)"},
                         Row{TInputMode::Confirmation, "依頼中", ""}})
        EXPECT_EQ(kikakugai::StatusText(r.mode, QString::fromUtf8(r.name)), QString::fromUtf8(r.text)) << r.text;
}

// --------------------------------------------------------- shipping text

TEST(InputShippingText, AFixedShipDayWinsOverTheWorkingDays)
{
    struct Row {
        const char *sday;
        int noki;
        const char *text;
    };
    // A ship day of 20000101 gives the working-days text just as an empty one does; only 20260420
    // is shown as the ship day. Zero working days is still printed.
    for (const Row &r : {Row{"", 8, "実働8日目出荷"}, Row{"20000101", 8, "実働8日目出荷"},
                         Row{"20260420", 8, "20260420 出荷日指定"}, Row{"", 0, "実働0日目出荷"}}) {
        brixo::TMitumoriRange range;
        range.SDAY = QString::fromUtf8(r.sday);
        // NOKI holds a quint16, hence the cast from the row's int.
        range.NOKI = quint16(r.noki);
        EXPECT_EQ(kikakugai::ShippingText(range), QString::fromUtf8(r.text)) << r.text;
    }
}

// -------------------------------------------------------- answer set-up

struct AnswerCase {
    // MUKOU of the record; with the status it chooses the case in AnswerSetUp.
    const char *mukou;
    const char *status;
    bool canMake;
    // The answer choice that starts out checked on the answer page.
    kikakugai::TAnswerChoice checked;
    // Whether the administrator's memo is shown in red.
    bool red;
};

class AnswerSetUpTable : public ::testing::TestWithParam<AnswerCase> {};

// The same record serves every row; only MUKOU and STATUS change from case to case.
brixo::TBrixoMitumori answeredMitumori(const AnswerCase &c)
{
    brixo::TBrixoMitumori r;
    r.MUKOU = QString::fromLatin1(c.mukou);
    r.STATUS = QString::fromLatin1(c.status);
    r.ERKANRI_KEY = QStringLiteral("ER26030001");
    r.SINACD = QStringLiteral("T1-000123");
    r.SIIRECD = QStringLiteral("K101");
    r.ANS_DAY = QDateTime(QDate(2026, 3, 16), QTime(9, 30));
    // The literal is split after \x01 because "\x01C1" would be read as one hex escape; the \x01
    // line break shows as a space in the row ("面取り C1").
    r.Ranges[0] = {1, 1, 12000, 9000, 8, QStringLiteral("20000101"), {}, QStringLiteral("面取り\x01" "C1")};
    r.Ranges[1] = {2, 9, 9800, 7000, 10, QStringLiteral("20260420"), {}, {}};
    // A maximum of 0 marks a range without an upper bound; that row shows its price and nothing
    // else.
    r.Ranges[2] = {10, 0, 5000, 0, 12, {}, {}, QStringLiteral("出ない")};
    // Here the \x01 becomes a real line break in NvrMemo, unlike the space in a range's note.
    r.NVR_MEMO = QStringLiteral("一行目\x01二行目");
    return r;
}

TEST_P(AnswerSetUpTable, ShowsTheAnswerOrTheCannotMakeNotice)
{
    const AnswerCase &c = GetParam();
    // The second argument is shown unchanged as the validity limit when the part can be made.
    const kikakugai::TAnswerSetUp a = kikakugai::AnswerSetUp(answeredMitumori(c), "2015年3月31日");
    EXPECT_EQ(a.CanMake, c.canMake);
    EXPECT_EQ(a.Checked, c.checked);
    EXPECT_EQ(a.MemoRed, c.red);
    EXPECT_EQ(a.KanriKey, "ER26030001");
    EXPECT_EQ(a.NvrMemo, "一行目\n二行目");
    EXPECT_EQ(a.Rows[0].Min, "1");
    EXPECT_EQ(a.Rows[2].Max, "");
    if (c.canMake) {
        EXPECT_TRUE(a.Caption.isEmpty());
        EXPECT_EQ(a.Hakkouday, "2026/03/16");
        EXPECT_EQ(a.YukouKigen, "2015年3月31日");
        EXPECT_EQ(a.KGCD, "T1-000123");
        EXPECT_TRUE(a.TaxShown && a.Ans2Shown);
        EXPECT_EQ(a.Rows[0], (kikakugai::TAnswerRow{"1", "1", "12000", "実働8日目出荷", "K101", "面取り C1"}));
        EXPECT_EQ(a.Rows[1].Nouki, "20260420 出荷日指定");
        // A range without a maximum shows its price and nothing else.
        EXPECT_EQ(a.Rows[2], (kikakugai::TAnswerRow{"10", "", "5000", "", "", ""}));
    } else {
        EXPECT_EQ(a.Caption, "ブリクソ特注見積依頼【製作不可】");
        EXPECT_EQ(a.Ans1Caption, "製作不可となりました。ご期待に添えず、誠に申し訳ございません。");
        EXPECT_EQ(a.Kaitou, "不可");
        EXPECT_EQ(a.Bikou, "理由：");
        EXPECT_TRUE(a.Hakkouday.isEmpty() && a.YukouKigen.isEmpty() && a.KGCD.isEmpty());
        EXPECT_FALSE(a.TaxShown || a.Ans2Shown);
        EXPECT_TRUE(a.Rows[0].Tanka.isEmpty() && a.Rows[0].Nouki.isEmpty() && a.Rows[0].Scd.isEmpty());
    }
}

using kikakugai::TAnswerChoice;
// MUKOU "0" can always be made; its status then chooses the checked answer: 8 checks Miokuri, 5
// Henkou, 6 none. MUKOU "1" and "2" both give the cannot-make notice with nothing checked, and
// only "1" colours the memo red.
INSTANTIATE_TEST_SUITE_P(MukouByStatus, AnswerSetUpTable,
                         ::testing::Values(AnswerCase{"0", "6", true, TAnswerChoice::None, false},
                                           AnswerCase{"0", "8", true, TAnswerChoice::Miokuri, false},
                                           AnswerCase{"0", "5", true, TAnswerChoice::Henkou, false},
                                           AnswerCase{"1", "6", false, TAnswerChoice::None, true},
                                           AnswerCase{"1", "8", false, TAnswerChoice::None, true},
                                           AnswerCase{"1", "7", false, TAnswerChoice::None, true},
                                           AnswerCase{"2", "6", false, TAnswerChoice::None, false},
                                           AnswerCase{"2", "8", false, TAnswerChoice::None, false},
                                           AnswerCase{"2", "7", false, TAnswerChoice::None, false}));

// ------------------------------------------------------- discard reason

TEST(InputDiscardReason, WantsAReasonAndACommentForOther)
{
    struct Row {
        int choice;
        const char *comment;
        const char *reason;
        const char *warning;
    };
    const char *const otherWarning = "理由が「その他」の場合は、コメントを入力してください";
    // Choice 0 has no reason. Choices 1 and 2 give their fixed reason and ignore the comment.
    // Choice 3 takes the trimmed comment, and blanks or the text "コメントをお願いします" count as no
    // comment.
    for (const Row &r : {Row{0, "", "", "理由を選択又は入力してください"}, Row{1, "コメントをお願いします", "値段が高い", ""},
                         Row{2, "", "納期が長い", ""}, Row{3, "コメントをお願いします", "", otherWarning},
                         Row{3, "  ", "", otherWarning}, Row{3, " 他社に決めました ", "他社に決めました", ""}}) {
        const kikakugai::TDiscardReason d = kikakugai::DiscardReason(r.choice, QString::fromUtf8(r.comment));
        EXPECT_EQ(d.Reason, QString::fromUtf8(r.reason)) << r.choice << r.comment;
        EXPECT_EQ(d.Warning, QString::fromUtf8(r.warning)) << r.choice << r.comment;
    }
    // The server keeps 100 bytes of a comment: cut at a character boundary.
    const struct {
        // With あ at two bytes: 60 of them keep 50 (100 bytes); x plus 60 keeps x plus 49 (99
        // bytes), because one more あ would make 101. 120 x keep 100, and exactly 100 stay whole.
        QString comment, reason;
    } cuts[] = {
        {QString(60, u'あ'), QString(50, u'あ')},
        {u'x' + QString(60, u'あ'), u'x' + QString(49, u'あ')},
        {QString(120, u'x'), QString(100, u'x')},
        {QString(100, u'x'), QString(100, u'x')},
    };
    for (const auto &c : cuts)
        EXPECT_EQ(kikakugai::DiscardReason(3, c.comment).Reason, c.reason) << c.comment.size();
}

} // namespace
