/*
 * Tests platform::Registry, which keeps keys and typed values in a Registry.ini file inside a
 * store folder. Each key is a section named by its backslash path, and each value is a line
 * "name=type:data" with type sz, dword or hex, ending in CRLF and encoded by platform::ansi. The
 * tests cover round trips, the RegistryError messages for wrong, missing or damaged values,
 * case-insensitive relative and absolute key opening, deletion of keys with their subkeys, refusal
 * of writes without a writable key or of text the file cannot hold, and how the user and machine
 * store folders are chosen. Several Registry objects on one folder see each other's writes.
 */
#include "BuildConfig.h"
#include "platform/AnsiQt.h"
#include "platform/Registry.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using platform::Registry;
using platform::RegistryError;

namespace {

// This is the key path shared by several tests, written exactly as it appears in a section header.
const QString kBrixoKey = QStringLiteral("Software\\NOVARI CORP\\BrixoW");

class RegistryStore : public ::testing::Test {
protected:
    // Each test gets a fresh store folder. store() writes raw file text in place of the Registry.
    QString folder = testsupport::freshFolder("reg");
    QString file() const { return folder + "/Registry.ini"; }
    void store(const char *text) { testsupport::writeFile(file(), text); }
};

// The message TRegistry gives, for the caller's error text.
std::string errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const RegistryError &e) {
        return e.what();
    }
    return "no error";
}

TEST_F(RegistryStore, ValuesRoundTripInTheStoreFormat)
{
    {
        // The writer goes out of scope before the file is read back.
        Registry reg(folder);
        ASSERT_TRUE(reg.openKey(kBrixoKey, true));
        reg.writeString("LoginID", "user01");
        reg.writeString("Path", "C:\\Program Files\\ブリクソ");
        reg.writeString("Empty", "");
        reg.writeInteger("Count", -5);
        reg.writeBool("CHECK_DONE", true);
        reg.writeBinaryData("Blob", QByteArray("\x00\xFF\x10", 3));
    }
    // Values keep their write order. An integer is stored as signed decimal (-5), a bool as dword
    // 1, and bytes as uppercase hex pairs. The section ends with a blank line, and the Japanese
    // path passes through the ANSI encoding.
    EXPECT_EQ(testsupport::readFile(file()), platform::ansi::fromUnicode("[Software\\NOVARI CORP\\BrixoW]\r\n"
                                                                         "LoginID=sz:user01\r\n"
                                                                         "Path=sz:C:\\Program Files\\ブリクソ\r\n"
                                                                         "Empty=sz:\r\n"
                                                                         "Count=dword:-5\r\n"
                                                                         "CHECK_DONE=dword:1\r\n"
                                                                         "Blob=hex:00FF10\r\n\r\n"));
    Registry again(folder);
    // The key path and, below, the value names are given in other letter cases and still match.
    ASSERT_TRUE(again.openKeyReadOnly("software\\novari corp\\brixow"));
    EXPECT_EQ(again.readString("loginid"), "user01");
    EXPECT_EQ(again.readString("Path"), "C:\\Program Files\\ブリクソ");
    EXPECT_EQ(again.readString("Empty"), "");
    EXPECT_EQ(again.readInteger("Count"), -5);
    EXPECT_TRUE(again.readBool("CHECK_DONE"));
    EXPECT_EQ(again.readBinaryData("Blob"), QByteArray("\x00\xFF\x10", 3));
    // The names keep the case and order they were written in.
    EXPECT_EQ(again.getValueNames(), QStringList({"LoginID", "Path", "Empty", "Count", "CHECK_DONE", "Blob"}));
}

struct TypeCase {
    const char *label;
    const char *stored; // the value line in the store
    const char *read;   // string, integer, bool, binary
    const char *error;  // nullptr: reads without error
};

class RegistryTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(RegistryTypes, WrongOrMissingOrDamagedValuesRaise)
{
    const TypeCase &c = GetParam();
    const QString folder = testsupport::freshFolder("reg");
    // Each case stores one section K with a single value line. Missing cases name W, so V is
    // absent.
    testsupport::writeFile(folder + "/Registry.ini", QByteArray("[K]\r\n") + c.stored + "\r\n");
    Registry reg(folder);
    ASSERT_TRUE(reg.openKey("K", false));
    const std::string read = c.read;
    const std::string got = errorOf([&] {
        if (read == "string")
            (void)reg.readString("V");
        else if (read == "integer")
            (void)reg.readInteger("V");
        else if (read == "bool")
            (void)reg.readBool("V");
        else
            (void)reg.readBinaryData("V");
    });
    EXPECT_EQ(got, c.error ? std::string(c.error) : std::string("no error"));
}

// A type that does not match the reader, or that is missing or unknown, gives "Invalid data type".
// An absent value gives "Failed to get data", except readString, which returns without error. A
// dword accepts at most 4294967295. Hex needs an even number of hex digits, and an empty hex value
// reads as no bytes.
INSTANTIATE_TEST_SUITE_P(
    Values, RegistryTypes,
    ::testing::Values(TypeCase{"StringAsInteger", "V=sz:12", "integer", "Invalid data type for 'V'"},
                      TypeCase{"StringAsBinary", "V=sz:00", "binary", "Invalid data type for 'V'"},
                      TypeCase{"IntegerAsString", "V=dword:1", "string", "Invalid data type for 'V'"},
                      TypeCase{"BinaryAsBool", "V=hex:01", "bool", "Invalid data type for 'V'"},
                      TypeCase{"NoType", "V=text", "string", "Invalid data type for 'V'"},
                      TypeCase{"UnknownType", "V=qword:1", "integer", "Invalid data type for 'V'"},
                      TypeCase{"MissingString", "W=sz:x", "string", nullptr},
                      TypeCase{"MissingInteger", "W=dword:1", "integer", "Failed to get data for 'V'"},
                      TypeCase{"MissingBool", "W=dword:1", "bool", "Failed to get data for 'V'"},
                      TypeCase{"MissingBinary", "W=hex:01", "binary", "Failed to get data for 'V'"},
                      TypeCase{"DwordNotANumber", "V=dword:12a", "integer", "Failed to get data for 'V'"},
                      TypeCase{"DwordTooLarge", "V=dword:4294967296", "integer", "Failed to get data for 'V'"},
                      TypeCase{"DwordUnsigned", "V=dword:4294967295", "integer", nullptr},
                      TypeCase{"HexOddDigits", "V=hex:123", "binary", "Failed to get data for 'V'"},
                      TypeCase{"HexNotADigit", "V=hex:0G", "binary", "Failed to get data for 'V'"},
                      TypeCase{"HexEmpty", "V=hex:", "binary", nullptr}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(RegistryStore, UnsignedDwordReadsAsInteger)
{
    store("[K]\r\nV=dword:4294967295\r\n");
    Registry reg(folder);
    ASSERT_TRUE(reg.openKey("K", false));
    // The 32-bit pattern 4294967295 read as a signed integer gives -1.
    EXPECT_EQ(reg.readInteger("V"), -1);
}

TEST_F(RegistryStore, KeysOpenRelativeAbsoluteAndIgnoreCase)
{
    store("[Software\\NOVARI CORP\\BrixoW]\r\nA=sz:1\r\n[Software\\NOVARI CORP\\BrixoW\\MRUList\\x]\r\nB=sz:2\r\n");
    Registry reg(folder);
    EXPECT_TRUE(reg.keyExists("Software"));
    EXPECT_TRUE(reg.keyExists("software\\novari corp"));
    // An intermediate path exists as long as a deeper section starts with it. Matching is by whole
    // path parts, so "NOVARI" and an empty part fail.
    EXPECT_TRUE(reg.keyExists("Software\\NOVARI CORP\\BrixoW\\MRUList")); // only a subkey has a section
    EXPECT_FALSE(reg.keyExists("Software\\NOVARI"));
    EXPECT_FALSE(reg.keyExists("Software\\\\NOVARI CORP"));
    EXPECT_FALSE(reg.openKey("Software\\Other", false));

    // Without a leading backslash, each call opens a path below the key opened before it.
    ASSERT_TRUE(reg.openKey("Software", false));
    ASSERT_TRUE(reg.openKey("NOVARI CORP", false));
    EXPECT_EQ(reg.currentPath(), "Software\\NOVARI CORP");
    // Only direct children are listed, not the deeper MRUList\x.
    EXPECT_EQ(reg.getKeyNames(), QStringList({"BrixoW"}));
    ASSERT_TRUE(reg.openKey("brixow", false));
    EXPECT_EQ(reg.readString("a"), "1");
    EXPECT_EQ(reg.getKeyNames(), QStringList({"MRUList"}));
    // A leading backslash makes the path absolute, whatever key is open. "\\" alone opens the
    // root.
    ASSERT_TRUE(reg.openKey("\\Software\\NOVARI CORP\\BrixoW\\MRUList\\x", false));
    EXPECT_EQ(reg.readString("B"), "2");
    ASSERT_TRUE(reg.openKey("\\", false));
    EXPECT_EQ(reg.getKeyNames(), QStringList({"Software"}));
}

TEST_F(RegistryStore, CreatedKeysPersistAndDeleteWithTheirSubkeys)
{
    Registry reg(folder);
    ASSERT_TRUE(reg.openKey("Software\\NOVARI CORP\\BrixoW\\MRUList", true));
    // Because the path has no leading backslash, it is created below MRUList, and the path doubles
    // as shown.
    ASSERT_TRUE(reg.openKey("Software\\NOVARI CORP\\BrixoW", true)); // relative: a subkey of MRUList
    EXPECT_EQ(reg.currentPath(), "Software\\NOVARI CORP\\BrixoW\\MRUList\\Software\\NOVARI CORP\\BrixoW");
    ASSERT_TRUE(reg.openKey("\\Software\\NOVARI CORP\\Other", true));
    reg.writeString("V", "x");

    // A second object on the same folder sees the keys and value the first one created.
    Registry other(folder);
    EXPECT_TRUE(other.keyExists("Software\\NOVARI CORP\\BrixoW\\MRUList"));
    ASSERT_TRUE(other.openKey("Software\\NOVARI CORP", false));
    EXPECT_EQ(other.getKeyNames(), QStringList({"BrixoW", "Other"}));
    // Deleting an existing key returns true once. A second attempt finds nothing and returns
    // false.
    EXPECT_TRUE(other.deleteKey("BrixoW"));
    EXPECT_FALSE(other.deleteKey("BrixoW"));
    EXPECT_EQ(other.getKeyNames(), QStringList({"Other"}));
    // The whole subtree went with BrixoW, including the key reg created below MRUList. reg sees
    // that, while its open key Other still holds V.
    EXPECT_FALSE(reg.keyExists("\\Software\\NOVARI CORP\\BrixoW\\MRUList\\Software"));
    EXPECT_EQ(reg.readString("V"), "x");
    EXPECT_TRUE(reg.deleteValue("v"));
    EXPECT_FALSE(reg.deleteValue("v"));
    EXPECT_FALSE(reg.valueExists("V"));
}

TEST_F(RegistryStore, WritesNeedAWritableOpenKey)
{
    store("[K]\r\nV=sz:old\r\n");
    Registry reg(folder);
    // With no key open, every write throws.
    EXPECT_EQ(errorOf([&] { reg.writeString("V", "x"); }), "Failed to set data for 'V'");
    EXPECT_FALSE(reg.openKeyReadOnly("Missing"));
    ASSERT_TRUE(reg.openKeyReadOnly("K"));
    // A key opened read-only refuses writes and deletes, and the stored value stays unchanged.
    EXPECT_EQ(errorOf([&] { reg.writeInteger("V", 1); }), "Failed to set data for 'V'");
    EXPECT_FALSE(reg.deleteValue("V"));
    EXPECT_EQ(reg.readString("V"), "old");
}

TEST_F(RegistryStore, TextsTheFileCannotHoldAreRefused)
{
    Registry reg(folder);
    ASSERT_TRUE(reg.openKey("K", true));
    const QByteArray before = testsupport::readFile(file());
    // Values with a line break, a trailing space or a character the ANSI code page lacks are
    // refused. So are names with '=', a leading space, ';', '[' or a newline.
    for (const QString &value :
         {QStringLiteral("a\r\nB=sz:injected"), QStringLiteral("trailing "), QString::fromUtf8("\xF0\x9F\x98\x80")})
        EXPECT_THROW(reg.writeString("V", value), RegistryError) << value.toStdString();
    for (const QString &name : {QStringLiteral("a=b"), QStringLiteral(" lead"), QStringLiteral(";c"),
                                QStringLiteral("[x"), QStringLiteral("new\nline")})
        EXPECT_THROW(reg.writeInteger(name, 1), RegistryError) << name.toStdString();
    // Refused writes leave the file byte for byte as it was.
    EXPECT_EQ(testsupport::readFile(file()), before);
    EXPECT_FALSE(reg.openKey("K\\bad\x01key", true));
}

TEST_F(RegistryStore, AnotherWritersValuesAreSeen)
{
    // b reads a's write without reopening its key.
    Registry a(folder), b(folder);
    ASSERT_TRUE(a.openKey(kBrixoKey, true));
    ASSERT_TRUE(b.openKey(kBrixoKey, false));
    a.writeString("SYS_Version", "2.10");
    EXPECT_EQ(b.readString("SYS_Version"), "2.10");
}

TEST(Registry, UnwritableStoreFailsCleanly)
{
    // A store folder below a plain file cannot be made, for root as well.
    const QString dir = testsupport::freshFolder("reg");
    testsupport::writeFile(dir + "/plain", "x");
    // The folder cannot be created below a plain file, so creating a key fails and nothing exists.
    Registry reg(dir + "/plain/store");
    EXPECT_FALSE(reg.openKey("Software", true));
    EXPECT_FALSE(reg.keyExists("Software"));
}

TEST(Registry, ReadOnlyFolderRefusesWrites)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const QString dir = testsupport::freshFolder("reg");
    testsupport::writeFile(dir + "/Registry.ini", "[K]\r\nV=sz:old\r\n");
    // With the folder made read-only, reads still work while writes throw and new keys fail.
    ASSERT_TRUE(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
    Registry reg(dir);
    ASSERT_TRUE(reg.openKey("K", false));
    EXPECT_THROW(reg.writeString("V", "new"), RegistryError);
    EXPECT_FALSE(reg.openKey("New", true));
    EXPECT_EQ(reg.readString("V"), "old");
    // The owner's write bit is restored so the folder can be changed again.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(Registry, RootFolders)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/elsewhere/config");
    // An absolute XDG_CONFIG_HOME is used with "NOVARI CORP" appended. A relative value is treated
    // like an unset one, and ~/.config is used instead.
    EXPECT_EQ(Registry::storeFolder(Registry::Root::CurrentUser), "/elsewhere/config/NOVARI CORP");
    EXPECT_EQ(Registry::storeFolder(Registry::Root::LocalMachine), QString(buildconfig::kMachineStoreDir));
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(Registry::storeFolder(Registry::Root::CurrentUser), QDir::homePath() + "/.config/NOVARI CORP");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Registry::storeFolder(Registry::Root::CurrentUser), QDir::homePath() + "/.config/NOVARI CORP");
    qputenv("XDG_CONFIG_HOME", saved);

    // This uses the real user store under the restored XDG_CONFIG_HOME, and it writes a value
    // there.
    Registry user(Registry::Root::CurrentUser);
    ASSERT_TRUE(user.openKey(kBrixoKey, true)); // makes the folder on first use
    user.writeString("LoginID", "u");
    EXPECT_TRUE(QFile::exists(QString::fromLocal8Bit(saved) + "/NOVARI CORP/Registry.ini"));
}

TEST(Registry, TheBuildsMachineStoreReads)
{
    // This reads the machine store the build provides. It holds SYS_Version and InstallPath but no
    // Admin_Level.
    Registry machine(Registry::Root::LocalMachine);
    ASSERT_TRUE(machine.openKeyReadOnly(kBrixoKey));
    EXPECT_FALSE(machine.readString("SYS_Version").isEmpty());
    EXPECT_FALSE(machine.readString("InstallPath").isEmpty());
    EXPECT_FALSE(machine.valueExists("Admin_Level"));
}

} // namespace
