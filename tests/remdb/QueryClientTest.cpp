// The query client's steps on literal bytes: request body, answer headers,
// block splitting and the record-set cursor; the proxy setting; the progress
// window's texts.
#include "remdb/ComponentStream.h"
#include "remdb/RecordSet.h"
#include "remdb/SQLPrg.h"
#include "remdb/SqlClient.h"
#include "remdb/SystemProxy.h"
#include "remdb/Zlib.h"
#include "tests/remdb/Bytes.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

using namespace std::string_view_literals;
using remdb::RemdbError;
using remdb::Row;
using testbytes::bytes;

namespace {

TEST(QueryBody, IsTheSystemNameAndEachTrimmedLineAfterByte8)
{
    // The empty proxy source keeps the machine's own proxy setting out of the test. The last line
    // restores the default source so later tests are not affected.
    remdb::setProxySource([](remdb::ProxyLevel) { return std::string(); });
    remdb::TSQL sql;
    // With no lines the body is only the system name, ASSY by default.
    EXPECT_EQ(sql.BuildRequestBody(), "ASSY");
    // systemId 2 selects the name ORCL.
    sql.systemId = 2;
    // Each line is trimmed of spaces and tabs and written after a byte 8. The empty line still
    // gives its byte 8, and the \x01 inside the last line survives because only the ends are
    // trimmed.
    sql.lines = {"  SELECT 1 FROM DUAL \t", "", "SELECT '\x01' FROM DUAL"};
    EXPECT_EQ(sql.BuildRequestBody(), bytes({"ORCL"sv, 8, "SELECT 1 FROM DUAL"sv, 8, 8, "SELECT '\x01' FROM DUAL"sv}));
    sql.host = "127.0.0.1:8080";
    // HTTPS is the default scheme. The path is fixed, and only the host and the scheme change.
    EXPECT_EQ(sql.GetQueryUrl(), "https://127.0.0.1:8080/cgi-bin/SQLV3.EXE/Query");
    sql.enableSsl = false;
    EXPECT_EQ(sql.GetQueryUrl(), "http://127.0.0.1:8080/cgi-bin/SQLV3.EXE/Query");
    remdb::setProxySource({});
}

TEST(AnswerHeaders, FollowTheColonAndEmptyValueRules)
{
    remdb::ResponseHeaders h;
    // Header names match without regard to case. A value is read up to the next colon, a value of
    // only spaces counts as missing, and number() gives 0 for text that is not a number.
    h.addLine("SQLV2_RS1: 120");
    h.addLine("sqlv2_result: OK: extra");
    h.addLine("Empty:   ");
    h.addLine(": no name");
    h.addLine("SQLV2_NUM: x2");
    EXPECT_EQ(h.number("SQLV2_RS1"), 120);
    EXPECT_EQ(h.value("SQLV2_RESULT"), "OK");
    EXPECT_FALSE(h.value("Empty"));
    EXPECT_EQ(h.number("SQLV2_NUM"), 0);
    // A result of OK passes, and the message argument is not used.
    EXPECT_NO_THROW(remdb::checkResult(h, "ignored"));

    remdb::ResponseHeaders lower;
    lower.addLine("SQLV2_RESULT: ok");
    try {
        // The check is case-sensitive, so "ok" fails, and the thrown error carries the caller's
        // message as its whole text.
        remdb::checkResult(lower, "the server's message");
        FAIL();
    } catch (const RemdbError &e) {
        EXPECT_STREQ(e.what(), "the server's message");
    }
}

// Puts the block count in SQLV2_NUM and each block's byte length in SQLV2_RS1, SQLV2_RS2 and so
// on, numbered from 1, as the reader expects them.
remdb::ResponseHeaders blockHeaders(const std::vector<std::string> &lengths)
{
    remdb::ResponseHeaders h;
    h.add("SQLV2_NUM", std::to_string(lengths.size()));
    for (std::size_t i = 0; i < lengths.size(); ++i)
        h.add("SQLV2_RS" + std::to_string(i + 1), lengths[i]);
    return h;
}

TEST(RecordSetBlocks, SplitTheBodyByTheAnnouncedLengths)
{
    // The first row of a block is the field names, so this block holds two records and the next
    // block holds only names.
    const std::string one = remdb::encodeRecordSetBlock({{"A"}, {"1"}, {"2"}});
    const std::string two = remdb::encodeRecordSetBlock({{"B", "C"}});
    std::vector<std::unique_ptr<remdb::TSQLRS>> sets;
    remdb::readRecordSets(blockHeaders({std::to_string(one.size()), std::to_string(two.size())}), one + two, sets);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0]->GetRecordCount(), 2);
    // Field indices count from 0, so index 1 is the second name, C.
    EXPECT_EQ(sets[1]->GetFieldName(1), "C");
    // A set with names only is at its end from the start.
    EXPECT_TRUE(sets[1]->IsEof());
}

struct BadBlocks {
    const char *name;
    std::vector<std::string> lengths;
    std::string body;
    const char *message;
};

class RecordSetBlockFaults : public ::testing::TestWithParam<BadBlocks> {};

// A good block always comes first, then the faulty one. This shows the reader can fail partway and
// still leave the sets already built in the vector.
TEST_P(RecordSetBlockFaults, FailWithAMessageAndKeepTheSetsReadSoFar)
{
    const std::string good = remdb::encodeRecordSetBlock({{"A"}, {"1"}});
    std::vector<std::unique_ptr<remdb::TSQLRS>> sets;
    std::vector<std::string> lengths = {std::to_string(good.size())};
    lengths.insert(lengths.end(), GetParam().lengths.begin(), GetParam().lengths.end());
    try {
        remdb::readRecordSets(blockHeaders(lengths), good + GetParam().body, sets);
        FAIL() << "accepted";
    } catch (const RemdbError &e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    ASSERT_GE(sets.size(), 1u);
    // Field names are found without regard to case.
    EXPECT_EQ(sets[0]->GetValueAsString("a"), "1");
}

// The five bytes of "short" give the remaining count in the message. A zero-length block is
// refused as damaged. A valid zlib stream whose content is not a row stream fails at the component
// reader.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordSetBlockFaults,
    ::testing::Values(BadBlocks{"negative", {"-1"}, "", "announces -1 bytes"},
                      BadBlocks{"past_the_end", {"50"}, "short", "announces 50 bytes, but only 5 remain"},
                      BadBlocks{"damaged_zlib", {"4"}, "\x78\x9c\xff\xff", "record set damaged: zlib"},
                      BadBlocks{"empty_block", {"0"}, "", "record set damaged"},
                      BadBlocks{"not_a_row",
                                {std::to_string(remdb::zlibCompress("not a row").size())},
                                remdb::zlibCompress("not a row"),
                                "record set damaged: component stream"}),
    [](const auto &info) { return std::string(info.param.name); });

// Loads one block into a fresh set; the block's first row becomes the field names.
remdb::TSQLRS makeSet(const std::vector<Row> &rows)
{
    remdb::TSQLRS set;
    set.rows.LoadFromBlock(remdb::encodeRecordSetBlock(rows));
    return set;
}

// A freed record set leaves its buffers to the next one read on the thread:
// the values read through them are the same, and a set still alive is never
// written over.
TEST(RecordSetBuffers, ReadTwiceThroughReusedBuffersGiveTheSameValues)
{
    // One names row plus 20000 records. In two rows of every three the memo is non-ASCII; in the
    // third it is empty.
    std::vector<Row> rows{{"SEQ", "NAME", "MEMO"}};
    for (int i = 0; i < 20000; ++i)
        rows.push_back({std::to_string(i), "T1-SFJ-" + std::to_string(240000 + i), i % 3 ? "メモ" : ""});
    const std::string block = remdb::encodeRecordSetBlock(rows);
    const auto readAll = [](const remdb::TSQLRS &set) {
        std::vector<Row> read;
        for (std::size_t r = 0; r < set.rows.size(); ++r)
            read.push_back(set.rows.row(r));
        return read;
    };
    std::vector<Row> first;
    {
        remdb::TSQLRS set;
        set.rows.LoadFromBlock(block);
        first = readAll(set);
    }
    EXPECT_EQ(first, rows);
    // The first set is destroyed before this one loads, so this one can reuse its buffers.
    remdb::TSQLRS second;
    second.rows.LoadFromBlock(block);
    // The third set is made while the second is alive, and the second is read afterwards, so its
    // values must not have been overwritten by the third's load.
    remdb::TSQLRS third = makeSet({{"A"}, {"x"}});
    EXPECT_EQ(readAll(second), rows);
    EXPECT_EQ(third.rows.value(1, 0), "x");
}

// The same through the cursor, as the library's exports read: values are
// found when the cursor reaches their row, Shift-JIS ones were decoded at
// load, and one row of 300,000 bytes follows a decoded value.
TEST(RecordSetBuffers, ACursorReadsTheSameValuesThroughReusedBuffers)
{
    std::string raw;
    std::vector<Row> expected;
    // Each row is a TSQLRow component whose ValueList.Strings holds three items. The memo is
    // written after a one-byte length, so it must stay under 256 bytes; the name goes through
    // stringItem and may be 300000 bytes.
    const auto addRow = [&](const std::string &seq, std::string_view memo, const std::string &name) {
        remdb::StreamWriter w(raw);
        w.beginComponent("TSQLRow");
        w.propertyName("ValueList.Strings");
        raw += char(remdb::kTagList);
        w.stringItem(seq);
        raw += char(remdb::kTagString); // CP932 bytes, as the server writes them
        raw += char(memo.size());
        raw += memo;
        w.stringItem(name);
        // A zero byte closes the list before the component ends.
        raw += '\0';
        w.endComponent();
    };
    addRow("SEQ", "MEMO", "NAME");
    expected.push_back({"SEQ", "MEMO", "NAME"});
    for (int i = 0; i < 30000; ++i) {
        // i = 15001 is odd, so the same row holds a decoded memo just before the 300000-byte name.
        const std::string name = i == 15001 ? std::string(300000, 'x') : "T1-SFJ-" + std::to_string(i);
        addRow(std::to_string(i), i % 2 ? "\x83\x41" : "ok", name);
        expected.push_back({std::to_string(i), i % 2 ? "ア" : "ok", name});
    }
    const std::string block = remdb::zlibCompress(raw);
    const auto readByCursor = [&block] {
        remdb::TSQLRS set;
        set.rows.LoadFromBlock(block);
        // Row 0 is the names and the cursor starts on the first record, so the names are taken by
        // index.
        std::vector<Row> read{set.rows.row(0)};
        for (; !set.IsEof(); set.MoveNext())
            read.push_back({std::string(set.ValueView("SEQ")), std::string(set.ValueView("memo")),
                            std::string(set.ValueView("NAME"))});
        // Row 30000 is i = 29999, which is odd, so its memo column holds the decoded value.
        EXPECT_EQ(set.rows.value(30000, 1), "ア");
        return read; // the set is freed here and leaves its buffers to the next
    };
    EXPECT_EQ(readByCursor(), expected);
    // The second read runs through the buffers the first set left behind.
    EXPECT_EQ(readByCursor(), expected);
}

TEST(RecordSetCursor, FollowsTheEndAndFieldRules)
{
    // A set with no block has no fields: lookups give -1 and empty views instead of throwing.
    const remdb::TSQLRS none;
    EXPECT_EQ(none.IndexOfField("CODE"), -1);
    EXPECT_TRUE(none.ValueView("CODE").empty());
    remdb::TSQLRS set = makeSet({{"CODE", "NAME"}, {"1", "one"}, {"2"}});
    // MovePrev on the first record stays there. Records are numbered from 1 because row 0 holds
    // the names.
    set.MovePrev();
    EXPECT_EQ(set.cursor(), 1);
    EXPECT_EQ(set.GetValueAsString("name"), "one");
    EXPECT_EQ(set.IndexOfField("Code"), 0);
    EXPECT_EQ(set.IndexOfField("nothing"), -1);
    // An unknown name throws while a record is current, with the name added to the message.
    try {
        set.GetValueAsString("NOTHING");
        FAIL();
    } catch (const RemdbError &e) {
        EXPECT_STREQ(e.what(), "列名が無効です。 NOTHING");
    }
    set.MoveNext();
    EXPECT_THROW(set.GetValueAsString("NAME"), RemdbError); // a short record
    set.MoveNext();
    // The set has rows 1 and 2, so the end is 3. A further MoveNext still raises the cursor to 4,
    // and IsEof stays true.
    set.MoveNext();
    EXPECT_TRUE(set.IsEof());
    EXPECT_EQ(set.cursor(), 4);
    // At the end no field name is checked, so an unknown name gives an empty string.
    EXPECT_EQ(set.GetValueAsString("NOTHING"), "");

    const remdb::TSQLRS namesOnly = makeSet({{"A"}});
    EXPECT_EQ(namesOnly.GetRecordCount(), 0);
    EXPECT_TRUE(namesOnly.IsEof());
    // There is no second field name, so index 1 throws.
    EXPECT_THROW(namesOnly.GetFieldName(1), RemdbError);
}

TEST(RecordSetCursor, FindsTheFirstFieldOfANameInAnyReadingOrder)
{
    // Reading in field order, out of order and in other letter case must give
    // the same fields; a repeated name always means the first of them.
    remdb::TSQLRS set = makeSet({{"A", "B", "a", "C"}, {"1", "2", "3", "4"}, {"5", "6", "7", "8"}});
    // "A" and "a" both resolve to field 0, and "c" resolves to C. The first record therefore reads
    // 1,2,1,4,4,1 and the second 5,6,5,8,8,5.
    for (; !set.IsEof(); set.MoveNext()) {
        const std::string row = set.GetValueAsString("A") + set.GetValueAsString("B") + set.GetValueAsString("a") +
                                set.GetValueAsString("C") + set.GetValueAsString("c") + set.GetValueAsString("A");
        EXPECT_EQ(row, set.cursor() == 1 ? "121441" : "565885");
    }
}

TEST(RecordSetCursor, KeepsDecodedTextsAndRowsOfEarlierBlocks)
{
    // One row whose values come as CP932 (tag 6), UTF-16 (tag 0x12) and plain
    // ASCII: the decoded ones are stored apart from the block.
    const std::string stream =
        bytes({"TPF0"sv, 7, "TSQLRow"sv, 0, 17, "ValueList.Strings"sv, 1, 6, 2,      "\x83\x41"sv,
               0x12,     1, 0,           0, 0,  "\x42\x30"sv,          6, 2, "ok"sv, 0,
               0,        0});
    remdb::TSQLRS set;
    // The first block gives only the field names. The second block's row is added to the same set,
    // so one record exists across two loads.
    set.rows.LoadFromBlock(remdb::encodeRecordSetBlock({{"X", "Y", "Z"}}));
    set.rows.LoadFromBlock(remdb::zlibCompress(stream));
    ASSERT_EQ(set.GetRecordCount(), 1);
    EXPECT_EQ(set.GetValueAsString("X"), "ア");
    EXPECT_EQ(set.GetValueAsString("Y"), "あ");
    EXPECT_EQ(set.GetValueAsString("Z"), "ok");

    // A damaged block adds nothing and leaves what was read.
    EXPECT_THROW(set.rows.LoadFromBlock(remdb::zlibCompress(stream.substr(0, stream.size() - 3))), RemdbError);
    EXPECT_EQ(set.GetRecordCount(), 1);
    // Row 1 is the record from the second block, read by index after the failed load.
    EXPECT_EQ(set.rows.row(1), (Row{"ア", "あ", "ok"}));
}

TEST(RecordSetCursor, DecodesBinaryAndDrawData)
{
    // GetValueAsStream only decodes Base64. GetDrawDataStream also inflates, and an empty value
    // gives empty bytes; inflating an empty string would throw.
    remdb::TSQLRS set = makeSet({{"RAW", "PACKED", "EMPTY", "BAD"}, {"AAEC", "eAFjZAIAAAYABA==", "", "abc"}});
    EXPECT_EQ(set.GetValueAsStream("RAW"), std::string("\x00\x01\x02", 3));
    EXPECT_EQ(set.GetDrawDataStream("PACKED"), std::string("\x01\x02", 2));
    EXPECT_EQ(set.GetDrawDataStream("EMPTY"), "");
    // "abc" has three characters, not a multiple of four, and the Base64 error passes through
    // unchanged as the RemdbError text.
    try {
        set.GetValueAsStream("BAD");
        FAIL();
    } catch (const RemdbError &e) {
        EXPECT_STREQ(e.what(), "Base64: Incorrect string format");
    }
}

struct ProxyCase {
    const char *user;
    const char *machine;
    const char *host;
    int port;
};

class SystemProxy : public ::testing::TestWithParam<ProxyCase> {
protected:
    // Restores the default source, so a failing case cannot leave its fake setting for later
    // tests.
    void TearDown() override { remdb::setProxySource({}); }
};

TEST_P(SystemProxy, TakesTheFirstLevelWithHostAndPort)
{
    const ProxyCase c = GetParam();
    // The fake source answers the user level with one string and every other level with the
    // machine string.
    remdb::setProxySource(
        [&](remdb::ProxyLevel level) { return std::string(level == remdb::ProxyLevel::User ? c.user : c.machine); });
    std::string host;
    int port = -1;
    // The call succeeds exactly when a port was found. On failure the host ends empty and the port
    // ends 0, replacing the -1 set here.
    EXPECT_EQ(remdb::ReadSystemProxy(host, port), c.port != 0);
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(port, c.port);
}

// Cases: a protocol=host:port entry; a URL with scheme and trailing slash, where the user level
// wins over a valid machine one; a user value whose port is not a number, so the machine level is
// used; a host without a port; and a port without a host. The last two fail.
INSTANTIATE_TEST_SUITE_P(Cases, SystemProxy,
                         ::testing::Values(ProxyCase{"http=proxy.example:8080", "", "proxy.example", 8080},
                                           ProxyCase{"http://user.example:3128/", "m:1", "user.example", 3128},
                                           ProxyCase{"proxy.example:port", "machine.example:80", "machine.example", 80},
                                           ProxyCase{"proxy.example", "", "", 0}, ProxyCase{"", ":8080", "", 0}));

TEST(ProgressCount, FormatsWithThousandsAndZeroAsEmpty)
{
    // Zero gives an empty string, so the first progress step's second message starts with a space.
    EXPECT_EQ(remdb::formatCount(0), "");
    EXPECT_EQ(remdb::formatCount(999), "999");
    EXPECT_EQ(remdb::formatCount(1000), "1,000");
    EXPECT_EQ(remdb::formatCount(1234567), "1,234,567");
}

TEST(ProgressWindow, ShowsEachStageOfTheTransfer)
{
    remdb::TfrmSQLPrg window(false);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("処理中..."));
    EXPECT_EQ(window.size(), QSize(302, 145));
    struct Step {
        platform::HttpProgress progress;
        QString msg1;
        QString msg2;
        int position;
    };
    // In these steps, while the third number is below the fourth the window reports sending and
    // shows the third. When they are equal it reports server processing and clears the second
    // line. With 999 in the first it reports receiving and shows that count.
    const std::vector<Step> steps = {
        {{0, 0, 0, 2000},
         QStringLiteral("サーバーに処理内容を送信しています。しばらくお待ちください。"),
         QStringLiteral(" バイトを送信しました。"),
         0},
        {{0, 0, 1500, 2000},
         QStringLiteral("サーバーに処理内容を送信しています。しばらくお待ちください。"),
         QStringLiteral("1,500 バイトを送信しました。"),
         1500},
        {{0, 0, 2000, 2000}, QStringLiteral("サーバーで処理を実行しています。しばらくお待ちください。"), "", 2000},
        {{999, 5000, 2000, 2000},
         QStringLiteral("サーバーより処理結果を受信しています。しばらくお待ちください。"),
         QStringLiteral("999 バイトを受信しました。"),
         999},
    };
    for (const Step &s : steps) {
        window.track(s.progress);
        EXPECT_EQ(window.lblMsg1->text(), s.msg1);
        EXPECT_EQ(window.lblMsg2->text(), s.msg2);
        EXPECT_EQ(window.pgStatus->value(), s.position);
    }
    // finish replaces both texts and clears the second line.
    window.finish();
    EXPECT_EQ(window.lblMsg1->text(), QStringLiteral("受信が完了しました。"));
    EXPECT_EQ(window.lblMsg2->text(), "");
}

} // namespace
