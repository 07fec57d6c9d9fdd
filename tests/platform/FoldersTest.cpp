/*
 * Tests how per-user, XDG, program and special folder paths are derived from environment variables
 * and the executable's location. EnvVar sets or clears a variable for one scope and restores its
 * earlier state when it is destroyed. This lets nested scopes override HOME and the XDG variables
 * and then undo the change.
 */
#include "platform/Folders.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Sets an environment variable for a scope.
class EnvVar {
public:
    // A null QByteArray unsets the variable. Any other value, even an empty one, is set.
    EnvVar(const char *name, const QByteArray &value)
        : name_(name), saved_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvVar()
    {
        // had_ is kept apart from saved_ because an empty saved_ cannot tell an unset variable
        // from one set to an empty value.
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    QByteArray saved_;
    bool had_;
};

} // namespace

struct PerUserCase {
    Product product;
    const char *tail;
};

class PerUserFolder : public ::testing::TestWithParam<PerUserCase> {};

TEST_P(PerUserFolder, LiesBelowTheMakersFolderInTheDataHome)
{
    const QString data = testsupport::freshFolder("data");
    EnvVar env("XDG_DATA_HOME", data.toLocal8Bit());
    // Without a base, the folder is placed under XDG_DATA_HOME. With a base, the base's trailing
    // slash is not doubled: "/x/share/" plus the tail gives one slash between them.
    EXPECT_EQ(folders::perUserFolder(GetParam().product), data + "/" + GetParam().tail);
    EXPECT_EQ(folders::perUserFolder(GetParam().product, "/x/share/"), QString("/x/share/") + GetParam().tail);
}

// Kapa1Man shares the BrixoW folder, while each of the other products gets its own folder.
INSTANTIATE_TEST_SUITE_P(Products, PerUserFolder,
                         ::testing::Values(PerUserCase{Product::BrixoW, "NOVARI CORP/BrixoW"},
                                           PerUserCase{Product::Kapa1Man, "NOVARI CORP/BrixoW"},
                                           PerUserCase{Product::Pagelens, "NOVARI CORP/Pagelens"},
                                           PerUserCase{Product::Updraft, "NOVARI CORP/Updraft"}));

TEST(Folders, XdgFoldersFallBackToTheHomeFolderWhenUnsetOrRelative)
{
    const QString home = testsupport::freshFolder("home");
    EnvVar h("HOME", home.toLocal8Bit());
    {
        EnvVar d("XDG_DATA_HOME", QByteArray());
        // A relative XDG_CONFIG_HOME is ignored like an unset one, so both homes fall back to
        // folders below HOME.
        EnvVar c("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ(folders::dataHome(), home + "/.local/share");
        EXPECT_EQ(folders::configHome(), home + "/.config");
        EXPECT_EQ(folders::userConfigFolder(), home + "/.config/NOVARI CORP");
    }
    // An absolute value is used with its trailing slash dropped before the maker's folder is
    // appended.
    EnvVar c("XDG_CONFIG_HOME", "/etc/xdg-test/");
    EXPECT_EQ(folders::userConfigFolder(), "/etc/xdg-test/NOVARI CORP");
}

TEST(Folders, ProgramFolderIsTheExecutablesFolder)
{
    EXPECT_EQ(folders::programFolderOf("/opt/brixo/bin/BrixoW"), "/opt/brixo/bin");
    // programFolder must agree with Qt's idea of the running executable's folder.
    EXPECT_EQ(folders::programFolder(), QCoreApplication::applicationDirPath());
}

TEST(Folders, SpecialFolders)
{
    const QString data = testsupport::freshFolder("data");
    EnvVar env("XDG_DATA_HOME", data.toLocal8Bit());
    EXPECT_EQ(folders::specialFolderPath(SpecialFolder::LocalAppData, {}), data);
    // ProgramFiles given a program folder returns that folder's parent, so /opt/brixo/bin/ becomes
    // /opt/brixo.
    EXPECT_EQ(folders::specialFolderPath(SpecialFolder::ProgramFiles, "/opt/brixo/bin/"), "/opt/brixo");
    EXPECT_EQ(folders::specialFolderPath(SpecialFolder::Personal, {}), folders::documentsFolder());
    EXPECT_EQ(folders::specialFolderPath(SpecialFolder::Temp, {}), QDir::cleanPath(QDir::tempPath()));
    // ProgramFiles without a program folder, Drives and Network all give a result that tests
    // false.
    EXPECT_FALSE(folders::specialFolderPath(SpecialFolder::ProgramFiles, {}));
    EXPECT_FALSE(folders::specialFolderPath(SpecialFolder::Drives, {}));
    EXPECT_FALSE(folders::specialFolderPath(SpecialFolder::Network, {}));
}
