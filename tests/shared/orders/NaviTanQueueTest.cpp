// The short-code request file: reading rows, the counters, queueing after a
// reset, the modes' rows, row rewrites that fail, and the part file of a row.
#include "shared/orders/NaviTanQueue.h"

#include "platform/IniFile.h"
#include "shared/records/BrixoNVF.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace navitanqueuetest {

// Decodes the UTF-8 bytes of a literal, so the Japanese text below compares equal to the QString
// values that ParseRow and the part fields return.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// A row of n quoted fields "f0" .. with field 0 the status.
QString quotedFields(const QString &status, int n)
{
    // Each field is wrapped in double quotes and joined by commas, so quotedFields("1", 3) gives
    // "1","f1","f2" and field k holds fk for every k above 0.
    QStringList fields{QStringLiteral("\"") + status + u'"'};
    for (int i = 1; i < n; ++i)
        fields << QStringLiteral("\"f%1\"").arg(i);
    return fields.join(u',');
}

// Loads a table from text alone, for tests that read counters and rows without writing anything
// back.
platform::IniFile tableOf(const char *text)
{
    platform::IniFile ini;
    ini.setText(QByteArray(text));
    return ini;
}

// One row-reading case: the raw row, the field count ParseRow must return, and the expected text
// of fields 5 and 15.
struct NaviTanRowCase {
    const char *name;
    QString row;
    int fields; // 0: not read
    QString field5;
    QString field15;
};

class NaviTanRowRead : public ::testing::TestWithParam<NaviTanRowCase> {};

// Indexes 5 and 15 are only read once a value is present, because every accepted row comes back
// with 16 fields.
TEST_P(NaviTanRowRead, FieldsByCount)
{
    const NaviTanRowCase &c = GetParam();
    const std::optional<QStringList> fields = navitan::ParseRow(c.row);
    if (c.fields == 0) {
        EXPECT_FALSE(fields.has_value());
        return;
    }
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(fields->size(), c.fields);
    EXPECT_EQ((*fields)[5], c.field5);
    EXPECT_EQ((*fields)[15], c.field15);
}

// Sixteen fields are kept as they are. Fifteen are accepted and padded to sixteen, with the last
// field repeated (f14 lands in field 15). Fourteen and seventeen are refused. Commas, blanks and
// empty fields inside quotes stay within their own field.
INSTANTIATE_TEST_SUITE_P(
    NaviTanQueue, NaviTanRowRead,
    ::testing::Values(NaviTanRowCase{"Sixteen", quotedFields("1", 16), 16, "f5", "f15"},
                      NaviTanRowCase{"FifteenRepeatsTheCreatedStamp", quotedFields("2", 15), 16, "f5", "f14"},
                      NaviTanRowCase{"Fourteen", quotedFields("1", 14), 0, {}, {}},
                      NaviTanRowCase{"Seventeen", quotedFields("1", 17), 0, {}, {}},
                      NaviTanRowCase{"CommasAndBlanksInsideQuotes",
                                     QStringLiteral("\"1\",\"\",\"A,B\",\"\",\"\",\"部品 名, 2\",\"\",\"\",\"3\",\"\","
                                                    "\"\",\"\",\"\",\"\",\"261215090807\",\"261215090807\""),
                                     16, u8("部品 名, 2"), "261215090807"}),
    [](const auto &info) { return std::string(info.param.name); });

// The row is written by RowOfPart with the issued status and then read back by ParseRow, so this
// checks each field's position and the escaping of a name that contains double quotes.
TEST(NaviTanQueue, WrittenRowReadsBackWithQuotesReplaced)
{
    brixo::TOrunParts part;
    part.NaviTanCode.setText(QStringLiteral("B1-SFA-26000001"));
    part.sinacd.setText(QStringLiteral("SFA-12,5"));
    part.USER_SINANM.setText(u8("軸 \"A\""));
    part.AMOUNT.set(7);
    part.CreatedStamp.setText(QStringLiteral("261201101010"));
    part.UpdatedStamp.setText(QStringLiteral("261202101010"));
    const std::optional<QStringList> fields = navitan::ParseRow(navitan::RowOfPart(navitan::kStatusIssued, part));
    ASSERT_TRUE(fields.has_value());
    // kStatusIssued is written as the status text "4", the same value the mode and recount tests
    // treat as issued.
    EXPECT_EQ((*fields)[0], QStringLiteral("4"));
    EXPECT_EQ((*fields)[1], QStringLiteral("B1-SFA-26000001"));
    EXPECT_EQ((*fields)[2], QStringLiteral("SFA-12,5"));
    // Plain double quotes inside a field are written as full-width quotes (＂), so the row still
    // splits into its 16 fields.
    EXPECT_EQ((*fields)[5], u8("軸 ＂A＂"));
    EXPECT_EQ((*fields)[8], QStringLiteral("7"));
    // Field 15 carries the part's UpdatedStamp, not its CreatedStamp.
    EXPECT_EQ((*fields)[15], QStringLiteral("261202101010"));
    // A queued request never carries a short code.
    EXPECT_EQ(navitan::ParseRow(navitan::ShortCodeQueueRow(part))->at(1), QString());

    // PartOfRow reverses RowOfPart for the order code, the amount (from text "7" back to the
    // number 7) and the updated stamp.
    const brixo::TOrunParts back = navitan::PartOfRow(*fields);
    EXPECT_EQ(back.sinacd.text(), QStringLiteral("SFA-12,5"));
    EXPECT_EQ(back.AMOUNT.get(), 7);
    EXPECT_EQ(back.UpdatedStamp.text(), QStringLiteral("261202101010"));
}

TEST(NaviTanQueue, StatusOfARowWithoutItsOuterQuotes)
{
    // Dropping the first and last character leaves 1","f1",...,"f15: a row with its outer quotes
    // missing. RowWithStatus must still replace the status, here from 1 to 2.
    const QString bare = quotedFields("1", 16).mid(1).chopped(1);
    EXPECT_EQ(navitan::ParseRow(*navitan::RowWithStatus(bare, QStringLiteral("2")))->at(0), QStringLiteral("2"));
    // A 12-field row is too short to carry a status, so RowWithStatus returns no value.
    EXPECT_FALSE(navitan::RowWithStatus(quotedFields("1", 12), QStringLiteral("2")).has_value());
}

// One queueing case: the starting file text, the expected result and message, the key of the new
// row, and SEQ, CNT and MISHORI after queueing.
struct NaviTanQueueCase {
    const char *name;
    const char *file;
    navitan::TShortCodeQueueResult result;
    QString message;
    QString key; // of the new row
    int seq, cnt, mishori;
};

class NaviTanQueueAdd : public ::testing::TestWithParam<NaviTanQueueCase> {};

// On failure the file's bytes must be unchanged. On success the counters are read through a new
// IniFile on the same path, so they must have reached the disk.
TEST_P(NaviTanQueueAdd, CountersAndRow)
{
    const NaviTanQueueCase &c = GetParam();
    const QString file = testsupport::freshFolder(QStringLiteral("navitanadd")) + "/NaviTan_Data.ini";
    testsupport::writeFile(file, c.file);
    platform::IniFile ini(file, platform::IniFile::Mode::WriteThrough);
    brixo::TOrunParts part;
    part.sinacd.setText(QStringLiteral("SFA-1"));
    const navitan::TShortCodeQueueOutcome outcome = navitan::QueueShortCodeRequest(ini, part);
    EXPECT_EQ(outcome.Result, c.result);
    EXPECT_EQ(outcome.Message, c.message);
    if (c.result != navitan::TShortCodeQueueResult::Queued) {
        EXPECT_EQ(testsupport::readFile(file), QByteArray(c.file));
        return;
    }
    const platform::IniFile written(file);
    EXPECT_EQ(written.readInteger("SETTING", "SEQ", -1), c.seq);
    EXPECT_EQ(written.readInteger("DATA", "CNT", -1), c.cnt);
    EXPECT_EQ(written.readInteger("DATA", "MISHORI", -1), c.mishori);
    EXPECT_EQ(navitan::ParseRow(written.readString("DATA", c.key, {}))->at(2), QStringLiteral("SFA-1"));
}

// Empty: SEQ 0 and CNT 0 give key "1" and all three counters become 1. MishoriMissing: CNT 2 gives
// key "3" (CNT+1, not SEQ+1), SEQ 4 becomes 5, and a missing MISHORI counts as 0, so it becomes 1.
// A missing SEQ or CNT queues nothing and returns its own message.
INSTANTIATE_TEST_SUITE_P(
    NaviTanQueue, NaviTanQueueAdd,
    ::testing::Values(
        NaviTanQueueCase{"Empty", "[SETTING]\r\nSEQ=0\r\n[DATA]\r\nCNT=0\r\nMISHORI=0\r\n",
                         navitan::TShortCodeQueueResult::Queued, {}, "1", 1, 1, 1},
        NaviTanQueueCase{"MishoriMissing", "[SETTING]\r\nSEQ=4\r\n[DATA]\r\nCNT=2\r\n",
                         navitan::TShortCodeQueueResult::Queued, {}, "3", 5, 3, 1},
        NaviTanQueueCase{"SeqMissing", "[DATA]\r\nCNT=0\r\n", navitan::TShortCodeQueueResult::BadSeq,
                         u8("シーケンスデータSEQが不正です"), {}, 0, 0, 0},
        NaviTanQueueCase{"CntMissing", "[SETTING]\r\nSEQ=3\r\n[DATA]\r\nMISHORI=0\r\n",
                         navitan::TShortCodeQueueResult::BadCnt, u8("カウントデータCNTが不正です"), {}, 0, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Rows 1 to 4 have statuses 1, 2 (with 15 fields), 4 and 8, and row 7 cannot be parsed. All five
// keyed rows count, and CNT=9 is ignored. Only the parsed statuses 1 and 2 are unprocessed, so the
// unreadable row 7 is not counted even though its text starts with "1".
TEST(NaviTanQueue, RecountJudgesTheParsedStatusAndKeepsUnreadableRows)
{
    platform::IniFile ini;
    const QString text = QStringLiteral("[SETTING]\r\nSEQ=0\r\n[DATA]\r\nCNT=9\r\nMISHORI=0\r\n1=%1\r\n2=%2\r\n3=%3\r\n"
                                        "4=%4\r\n7=\"1\",\"broken\"\r\n")
                             .arg(quotedFields("1", 16), quotedFields("2", 15), quotedFields("4", 16),
                                  quotedFields("8", 16));
    ini.setText(text.toUtf8());
    const navitan::TRecount counts = navitan::CountRows(ini);
    EXPECT_EQ(counts.Rows, 5);
    EXPECT_EQ(counts.Unprocessed, 2);
    EXPECT_EQ(counts.Seq, 7); // the last key is above the row count

    const QString file = testsupport::freshFolder(QStringLiteral("navitanrecount")) + "/NaviTan_Data.ini";
    testsupport::writeFile(file, text.toUtf8());
    platform::IniFile onDisk(file, platform::IniFile::Mode::WriteThrough);
    // RecountRequests writes the three recounted values back and leaves the unreadable row's text
    // as it was.
    navitan::RecountRequests(onDisk);
    const platform::IniFile written(file);
    EXPECT_EQ(written.readInteger("DATA", "CNT", -1), 5);
    EXPECT_EQ(written.readInteger("DATA", "MISHORI", -1), 2);
    EXPECT_EQ(written.readInteger("SETTING", "SEQ", -1), 7);
    EXPECT_EQ(written.readString("DATA", "7", {}), QStringLiteral("\"1\",\"broken\""));

    // Three numeric keys plus "1b" give four rows, while the last numeric key is 3. Seq therefore
    // takes the larger of the two, 4.
    platform::IniFile few = tableOf("[DATA]\r\nCNT=0\r\n1=\"1\"\r\n2=\"1\"\r\n3=\"1\"\r\n1b=x\r\n");
    EXPECT_EQ(navitan::CountRows(few).Seq, 4); // the row count is above the last key
}

// ResetRequests clears the rows, the counters (SEQ was 12) and the NAVITAN_CODE section, so the
// next request gets key 1 and all counters read 1.
TEST(NaviTanQueue, ResetThenQueueStartsAtKeyOne)
{
    const QString file = testsupport::freshFolder(QStringLiteral("navitanreset")) + "/NaviTan_Data.ini";
    testsupport::writeFile(file, QStringLiteral("[SETTING]\r\nSEQ=12\r\n[DATA]\r\nCNT=2\r\nMISHORI=1\r\n1=%1\r\n2=%2\r\n"
                                                "[NAVITAN_CODE]\r\nB1-SFA-26000001=/tmp/x.nvf\r\n")
                                     .arg(quotedFields("1", 16), quotedFields("4", 16))
                                     .toUtf8());
    platform::IniFile ini(file, platform::IniFile::Mode::WriteThrough);
    navitan::ResetRequests(ini);
    brixo::TOrunParts part;
    part.sinacd.setText(QStringLiteral("SFA-2"));
    ASSERT_EQ(navitan::QueueShortCodeRequest(ini, part).Result, navitan::TShortCodeQueueResult::Queued);
    const platform::IniFile written(file);
    EXPECT_EQ(written.readInteger("SETTING", "SEQ", -1), 1);
    EXPECT_EQ(written.readInteger("DATA", "CNT", -1), 1);
    EXPECT_EQ(written.readInteger("DATA", "MISHORI", -1), 1);
    EXPECT_EQ(navitan::ParseRow(written.readString("DATA", "1", {}))->at(2), QStringLiteral("SFA-2"));
    EXPECT_FALSE(written.valueExists("DATA", "2"));
    EXPECT_FALSE(written.sectionExists("NAVITAN_CODE"));
}

// A list mode and the keys LoadRows must return for it, in order.
struct NaviTanModeCase {
    int mode;
    QStringList keys;
};

class NaviTanModeRows : public ::testing::TestWithParam<NaviTanModeCase> {};

// Rows 1 to 6 have statuses 1, 2, 4, 8, x and 2 (with 14 fields). Mode 0 lists statuses 1, 2 and
// the non-number; mode 1 lists status 2; mode 2 lists status 4. Status 8 is listed by none of
// these modes.
TEST_P(NaviTanModeRows, ListsTheModesStatuses)
{
    platform::IniFile ini;
    ini.setText(QStringLiteral("[DATA]\r\nCNT=6\r\n1=%1\r\n2=%2\r\n3=%3\r\n4=%4\r\n5=%5\r\n6=%6\r\n")
                    .arg(quotedFields("1", 16), quotedFields("2", 16), quotedFields("4", 16), quotedFields("8", 16),
                         quotedFields("x", 16), quotedFields("2", 14))
                    .toUtf8());
    QStringList keys;
    for (const navitan::TQueuedRow &row : navitan::LoadRows(ini, navitan::ModeMask(GetParam().mode)).Rows)
        keys << row.Key;
    EXPECT_EQ(keys, GetParam().keys);
}

// A status that is no number counts as new; the 14-field row is never listed.
INSTANTIATE_TEST_SUITE_P(NaviTanQueue, NaviTanModeRows,
                         ::testing::Values(NaviTanModeCase{0, {"1", "2", "5"}}, NaviTanModeCase{1, {"2"}},
                                           NaviTanModeCase{2, {"3"}}));

// A damaged count far above the rows: the rows there are, in number order,
// up to the largest count a file can hold (counting to it never ended).
TEST(NaviTanQueue, ACountFarAboveTheRowsListsTheRowsThereAre)
{
    // The rows are given out of order, and 030 is spelled differently from 30. Only 3, 30 and
    // 2147483647 come back, ordered by number, so 030 is not taken as a key.
    platform::IniFile ini;
    ini.setText(QStringLiteral("[DATA]\r\nCNT=2147483647\r\n2147483647=%1\r\n30=%2\r\n3=%3\r\n030=%4\r\n")
                    .arg(quotedFields("1", 16), quotedFields("2", 16), quotedFields("1", 16), quotedFields("1", 16))
                    .toUtf8());
    QStringList keys;
    for (const navitan::TQueuedRow &row : navitan::LoadRows(ini, navitan::ModeMask(0)).Rows)
        keys << row.Key;
    EXPECT_EQ(keys, (QStringList{"3", "30", "2147483647"}));
}

TEST(NaviTanQueue, AFailedWriteLeavesTheTableAsItWas)
{
    // The table holds one unprocessed row under key 1, with every counter at 1.
    const QByteArray before = QStringLiteral("[SETTING]\r\nSEQ=1\r\n[DATA]\r\nCNT=1\r\nMISHORI=1\r\n1=%1\r\n")
                                  .arg(quotedFields("1", 16))
                                  .toUtf8();
    // The path lies in a folder that does not exist, so every write to the file fails.
    platform::IniFile unwritable(testsupport::freshFolder(QStringLiteral("navitanfail")) + "/missing/NaviTan_Data.ini");
    unwritable.setText(before);
    // A snapshot of the text as the table holds it after setText. It is compared at the end to
    // show that no failed call kept its change in memory.
    const QByteArray table = unwritable.text();
    // Each of RewriteRows, RecordIssuedCode and ResetRequests must throw IniFileError when the
    // file cannot be written.
    EXPECT_THROW(navitan::RewriteRows(unwritable, {{"1", quotedFields("2", 16)}}), platform::IniFileError);
    EXPECT_THROW(navitan::RecordIssuedCode(unwritable, "1", quotedFields("4", 16), "B1-SFA-26000001", "/x.nvf"),
                 platform::IniFileError);
    EXPECT_THROW(navitan::ResetRequests(unwritable), platform::IniFileError);
    EXPECT_EQ(unwritable.text(), table);
}

// The short code, order code and amount text of a row, with the NaviTanCode, Kapa1Flag and AMOUNT
// the part file must hold.
struct NaviTanPartFileCase {
    const char *name;
    QString shortCode, orderCode, amount;
    QString naviTanCode;
    int kapa1, quantity;
};

class NaviTanPartFile : public ::testing::TestWithParam<NaviTanPartFileCase> {};

TEST_P(NaviTanPartFile, WrittenFromTheRow)
{
    const NaviTanPartFileCase &c = GetParam();
    const QString path = testsupport::freshFolder(QStringLiteral("navitanpart")) + "/part.nvf";
    // Fifteen fields: the short code first, the order code second, the amount at index 7, and the
    // created and updated stamps last. The part's UpdatedStamp comes from index 14.
    const QStringList fields{c.shortCode, c.orderCode,           "SFA-CAT",  "D1", u8("軸"), "DW-1", "P1", c.amount,
                             "chk",       "des",                 "dra",      "memo", "company", "261201101010",
                             "261215090807"};
    brixo::PartFileEnv env;
    // This value must come out as the part's SysVersionNo.
    env.sysVersionNo = 215;
    ASSERT_TRUE(navitan::MakePartFileFromRow(fields, path, env));
    brixo::TBrixoNVF nvf(env);
    ASSERT_TRUE(nvf.LoadFromFile(path));
    const brixo::TOrunParts &part = nvf.fileData().Parts.at(0);
    // The loaded file must carry kNvfVersion whatever env holds.
    EXPECT_EQ(nvf.fileData().Version.get(), brixo::kNvfVersion);
    EXPECT_EQ(part.SysVersionNo.get(), 215);
    EXPECT_EQ(part.NaviTanCode.text(), c.naviTanCode);
    EXPECT_EQ(part.sinacd.text(), c.orderCode);
    EXPECT_EQ(part.Kapa1Flag.get(), c.kapa1);
    EXPECT_EQ(part.AMOUNT.get(), c.quantity);
    EXPECT_EQ(part.USER_SINANM.text(), u8("軸"));
    EXPECT_EQ(part.UpdatedStamp.text(), QStringLiteral("261215090807"));
    // A part made from a row gets checkstatus '1' and mode '0' in every case.
    EXPECT_EQ(part.checkstatus.get(), '1');
    EXPECT_EQ(part.mode.get(), '0');
}

// An order code starting with KAPA1 sets Kapa1Flag to 1. The amount "x" is no number and gives
// quantity 1. A short code like Q-26000003, without the B1- form of the others, leaves NaviTanCode
// empty.
INSTANTIATE_TEST_SUITE_P(
    NaviTanQueue, NaviTanPartFile,
    ::testing::Values(NaviTanPartFileCase{"Plain", "B1-SFA-26000001", "SFA-D10-L100", "3", "B1-SFA-26000001", 0, 3},
                      NaviTanPartFileCase{"AddOnByOrderCode", "B1-KAPA1-26000002", "KAPA1-SFA-D10", "x",
                                          "B1-KAPA1-26000002", 1, 1},
                      NaviTanPartFileCase{"NoShortCodePrefix", "Q-26000003", "SFA-D10", "2", "", 0, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NaviTanQueue, PartFileNeedsFifteenFields)
{
    const QString path = testsupport::freshFolder(QStringLiteral("navitanpart16")) + "/part.nvf";
    // A 16-field row is refused, and no file is created at the path.
    EXPECT_FALSE(navitan::MakePartFileFromRow(QStringList(16, QStringLiteral("B1-X")), path, {}));
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace navitanqueuetest
