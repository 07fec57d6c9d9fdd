// The stored form of passwords: keyed per data folder, so that a stored form
// read from one stand-in is of no use with another, while every login the
// programs make still works; databases of earlier versions are keyed on
// their first open.
#include "maker/server/HexText.h"
#include "maker/server/MakerDatabase.h"
#include "tests/maker/server/MakerTestSupport.h"
#include "tests/support/TestSupport.h"

#include <openssl/evp.h>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {

using makertest::run;
using makertest::value;

std::string sha256Hex(const std::string &text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    return maker::hexText(std::string_view(reinterpret_cast<const char *>(digest), length));
}

// As the maker's side reads it: no client statement answers with it.
std::string storedForm(maker::MakerDatabase &db)
{
    const auto rows = db.queryTrusted("SELECT PASSWORD FROM NV_ACCOUNT_MST WHERE ID = '10001'");
    return rows.empty() ? std::string() : rows[0].at(0);
}

std::string loginStatus(maker::MakerDatabase &db, const std::string &password)
{
    const auto sets = run(db, {"SELECT ASSY_AUTH('user1', '" + password + "')"});
    return sets.empty() ? std::string() : value(sets[0], "status");
}

std::string databaseIn(const char *hint)
{
    return testsupport::freshFolder(hint).toStdString() + "/maker.sqlite3";
}

std::string keyOf(const std::string &file)
{
    return (std::filesystem::path(file).parent_path() / "account.key").string();
}

TEST(AccountTable, AReadStoredFormIsKeyedToItsDataFolder)
{
    const std::string fileA = databaseIn("keyed-a");
    const std::string fileB = databaseIn("keyed-b");
    std::string readA;
    {
        maker::MakerDatabase a(fileA);
        maker::MakerDatabase b(fileB);
        readA = storedForm(a);
        EXPECT_EQ(readA.size(), 64u);
        EXPECT_NE(readA, sha256Hex("pass1"));
        EXPECT_NE(readA, storedForm(b));
        EXPECT_EQ(loginStatus(a, "pass1"), "0");
        EXPECT_EQ(loginStatus(b, "pass1"), "0");
        // The stored form of one folder is no password of the other.
        EXPECT_EQ(loginStatus(b, readA), "1");
        EXPECT_EQ(loginStatus(a, readA), "1");
    }
    struct stat st {};
    ASSERT_EQ(::stat(keyOf(fileA).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The key outlives the process: the next start checks the same logins.
    maker::MakerDatabase again(fileA);
    EXPECT_EQ(storedForm(again), readA);
    EXPECT_EQ(loginStatus(again, "pass1"), "0");
}

TEST(AccountTable, AnUnsaltedDatabaseOfAnEarlierVersionIsKeyedOnOpen)
{
    const std::string file = databaseIn("unsalted");
    {
        maker::MakerDatabase made(file);
    }
    // Put it back into the earlier form: plain SHA-256, no key.
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> closer(raw, sqlite3_close);
    const std::string sql = "UPDATE NV_ACCOUNT_MST SET PASSWORD = '" + sha256Hex("pass1") +
                            "' WHERE ID = '10001'; PRAGMA user_version = 0;";
    ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    std::filesystem::remove(keyOf(file));

    maker::MakerDatabase db(file);
    EXPECT_TRUE(std::filesystem::exists(keyOf(file)));
    EXPECT_EQ(loginStatus(db, "pass1"), "0");
    EXPECT_EQ(storedForm(db), db.accountHash("pass1"));
    EXPECT_NE(storedForm(db), sha256Hex("pass1"));
}

TEST(AccountTable, AMissingOrDamagedKeyIsReportedAndNotReplaced)
{
    const std::string file = databaseIn("lost-key");
    {
        maker::MakerDatabase made(file);
    }
    std::filesystem::remove(keyOf(file));
    try {
        maker::MakerDatabase db(file);
        ADD_FAILURE() << "opened without its key";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("account.key is missing"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(keyOf(file)));

    testsupport::writeFile(QString::fromStdString(keyOf(file)), "not a key\n");
    try {
        maker::MakerDatabase db(file);
        ADD_FAILURE() << "opened with a damaged key";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("is damaged"), std::string::npos) << e.what();
    }
}

} // namespace
