// The host wrappers: over a recording fake, and against the stand-in through
// the real library.
#include "shared/sql/Remdb0Inf.h"
#include "shared/sql/SqlLiteral.h"
#include "tests/remdb/StandIn.h"

#include <QStringList>

namespace {

// Records every call; fails the calls named in failing with message.
class RecordingSql : public IRemoteSql {
public:
    // Each call's name, with its first argument for the setters, AppendSQL and GetValueAsString,
    // in call order; the tests read it to see what reached the library and in what order.
    QStringList calls;
    QString failing;
    QByteArray message;
    bool error = false;
    QList<QByteArray> names, values;

    void call(const QString &what)
    {
        calls << what;
        // The error flag is recomputed on every recorded call, so a later call clears an earlier
        // failure. Every string starts with the empty prefix, so the isEmpty check is what keeps
        // an empty failing from failing every call.
        error = what.startsWith(failing) && !failing.isEmpty();
    }
    void Initialize() override { call("Initialize"); }
    void Terminate() override { call("Terminate"); }
    void SetHost(const QByteArray &h) override { call("SetHost " + h); }
    void SetSID(const QByteArray &s) override { call("SetSID " + s); }
    void SetProgress(bool) override { call("SetProgress"); }
    void SetProxy(const QByteArray &h, int, const QByteArray &, const QByteArray &) override { call("SetProxy " + h); }
    void SetEnableSSL(bool) override { call("SetEnableSSL"); }
    void SetCAFile(const QByteArray &) override { call("SetCAFile"); }
    void SetTimeouts(int, int) override { call("SetTimeouts"); }
    void AppendSQL(const QByteArray &l) override { call("AppendSQL " + QString::fromLatin1(l)); }
    void ClearSQL() override { call("ClearSQL"); }
    void Execute() override { call("Execute"); }
    bool IsEof(int) override
    {
        call("IsEof");
        // Always at end of data, and the count below is always 7, so the tests can tell a real
        // result from a default.
        return true;
    }
    void MoveNext(int) override { call("MoveNext"); }
    int GetRecordCount(int) override
    {
        call("GetRecordCount");
        return 7;
    }
    QByteArray GetValueAsString(int, const QByteArray &f) override
    {
        call("GetValueAsString " + f);
        return "\x93\xfa\x96\x7b"; // 日本
    }
    std::vector<std::uint8_t> GetValueAsBinary(int, const QByteArray &) override
    {
        call("GetValueAsBinary");
        return {1, 2, 3};
    }
    // Keeps both lists exactly as passed, so a test can check their lengths and order after the
    // wrapper.
    void UpdateDrawData(bool, const QByteArray &, const QByteArray &, const QList<QByteArray> &n,
                        const QList<QByteArray> &v, const QByteArray &, const QByteArray &) override
    {
        call("UpdateDrawData");
        names = n;
        values = v;
    }
    // Neither error getter goes through call, so reading the error neither records a call nor
    // resets the flag.
    bool GetLastError() override { return error; }
    QByteArray GetLastErrorMessage() override { return message; }
};

class Remdb0InfFake : public ::testing::Test {
protected:
    // The wrappers reach the fake through this pointer. It is reset in TearDown because fake is a
    // member that dies with the fixture.
    void SetUp() override { SetRemoteSql(&fake); }
    void TearDown() override { SetRemoteSql(nullptr); }
    RecordingSql fake;
};

TEST_F(Remdb0InfFake, ALibraryFailureRaisesItsMessage)
{
    // Only calls whose names start with Execute fail, so the AppendSQL call below ("AppendSQL
    // SELECT ...") still succeeds.
    fake.failing = "Execute";
    fake.message = "\x97\xf1\x96\xbc\x82\xaa\x96\xb3\x8c\xf8\x82\xc5\x82\xb7\x81\x42"; // 列名が無効です。
    Remdb0AppendSQL("SELECT 1 FROM DUAL");
    try {
        Remdb0Execute();
        FAIL() << "no exception";
    } catch (const Remdb0Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("列名が無効です。"));
    }
    // With failing empty, the next recorded call sets error back to false, so the getters below
    // run without an error.
    fake.failing.clear();
    EXPECT_EQ(Remdb0GetRecordCount(0), 7); // the result survives the check
    QString value;
    Remdb0GetValueAsString(0, "WORD", value);
    EXPECT_EQ(value, QStringLiteral("日本"));
    EXPECT_EQ(Remdb0GetValueAsBinary(0, "DATA"), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(Remdb0InfFake, TextWithoutAShiftJisFormIsRefusedBeforeTheLibrarySeesIt)
{
    // Neither text has a form in the wrapper's byte encoding, so both throw. The check below then
    // proves the fake never saw either call, not even a partial SetHost.
    EXPECT_THROW(Remdb0AppendSQL(QStringLiteral("SELECT '😀' FROM DUAL")), Remdb0Error);
    EXPECT_THROW(Remdb0SetHost(QStringLiteral("host\u00e9\U0001F600")), Remdb0Error);
    EXPECT_TRUE(fake.calls.isEmpty()) << fake.calls.join(", ").toStdString();
}

TEST_F(Remdb0InfFake, UploadNamesAndValuesKeepTheirPairing)
{
    // Two names against three values: the wrapper passes both lists through as they are, without
    // padding or trimming one to match the other.
    Remdb0UpdateDrawData("BRIXO_DRAWH", "SEQH = 1", {"A", "B"}, {"1", "2", "3"}, "CHANGEDATA", "/tmp/x");
    EXPECT_EQ(fake.names, (QList<QByteArray>{"A", "B"}));
    EXPECT_EQ(fake.values, (QList<QByteArray>{"1", "2", "3"}));
}

class Remdb0InfStandIn : public remdbtest::StandInSuite {
protected:
    void SetUp() override
    {
        // Initialize must come before the session settings. TearDown's Terminate pairs with it,
        // once for each test.
        Remdb0Initialize();
        Remdb0SetHost(QString::fromStdString(host()));
        Remdb0SetEnableSSL(true);
        Remdb0SetCAFile(QString::fromStdString(caFile()));
        Remdb0SetSID("assy");
        Remdb0SetProgress(false);
    }
    void TearDown() override { Remdb0Terminate(); }

    // Returns the Remdb0Error's message, or an empty string when f does not throw. Any other
    // exception type passes through to the test.
    static QString raised(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const Remdb0Error &e) {
            return e.message();
        }
        return {};
    }
};

TEST_F(Remdb0InfStandIn, FailuresRaiseTheLibraryText)
{
    Remdb0ClearSQL();
    Remdb0AppendSQL("SELECT 'x' A FROM DUAL");
    Remdb0Execute();
    // Field B is not in the result of the SELECT, which only has A. The library's text names the
    // missing field after the message.
    EXPECT_EQ(raised([] {
                  QString v;
                  Remdb0GetValueAsString(0, "B", v);
              }),
              QStringLiteral("列名が無効です。 B"));
    // One statement gives a single record set at index 0, so index 1 is past the end. The index
    // shows in parentheses.
    EXPECT_EQ(raised([] { Remdb0IsEof(1); }), QStringLiteral("List index out of bounds (1)"));

    Remdb0AppendSQL("SELECT A FROM NO_SUCH_TABLE");
    // Only a non-empty message is required here; the server's exact wording for a missing table is
    // not fixed.
    EXPECT_NE(raised([] { Remdb0Execute(); }), QString());
    Remdb0AppendSQL("SELECT 2 B FROM DUAL"); // the failed line is gone
    Remdb0Execute();
    QString v;
    Remdb0GetValueAsString(0, "B", v);
    // Record set 0 now holds the SELECT 2 B result, with no trace of the failed statement.
    EXPECT_EQ(v, "2");
}

TEST_F(Remdb0InfStandIn, QuotedTextKeepsByteOneAndLineBreaks)
{
    // Holds byte 1, a CR LF, single quotes and a tab: every character that SqlQuoted must keep as
    // it is, quotes doubled.
    const QString text = QStringLiteral("行1\x01行2\r\n'quoted'\ttab");
    Remdb0ClearSQL();
    Remdb0AppendSQL("INSERT INTO BRIXO_USER_UPDATE (LOGINID, TANTOUID) VALUES (" + SqlQuoted(text) + ", " +
                    SqlQuoted("literal-test") + ")");
    Remdb0AppendSQL("SELECT LOGINID FROM BRIXO_USER_UPDATE WHERE TANTOUID = " + SqlQuoted("literal-test"));
    Remdb0Execute();
    ASSERT_EQ(Remdb0GetRecordCount(0), 1);
    QString back;
    Remdb0GetValueAsString(0, "LOGINID", back);
    EXPECT_EQ(back, text);
}

TEST(SqlLiteral, QuotesAndRefusesWhatWouldSplitAStatement)
{
    // A single quote is doubled inside the outer quotes: it's becomes 'it''s'.
    EXPECT_EQ(SqlQuoted("it's"), "'it''s'");
    EXPECT_EQ(SqlQuoted(""), "''");
    // Byte 1 and CR LF pass through unchanged, while byte 8 and byte 0 below are refused.
    EXPECT_EQ(SqlQuoted(QString("a") + QChar(1) + "\r\n"), QString("'a") + QChar(1) + "\r\n'");
    EXPECT_THROW(SqlQuoted(QString("a") + QChar(8) + "DROP TABLE X"), SqlValueError);
    EXPECT_THROW(SqlQuoted(QString("a") + QChar(0)), SqlValueError);
    // The digits come back as written: the leading zero stays, and the text is not turned into a
    // number.
    EXPECT_EQ(SqlNumber("0123"), "0123");
    EXPECT_EQ(SqlNumber("-5"), "-5");
    // Empty text, a lone minus, trailing SQL, a decimal point and a full-width digit all throw. In
    // these cases, only ASCII digits with an optional leading minus pass.
    for (const char *bad : {"", "-", "1 OR 1=1", "1.5", "１"})
        EXPECT_THROW(SqlNumber(QString::fromUtf8(bad)), SqlValueError) << bad;
}

} // namespace
