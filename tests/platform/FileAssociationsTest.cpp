/*
 * Tests that register file extensions with the freedesktop MIME and desktop-entry tools in
 * per-test data and config folders, then read back the shared MIME package, the generated desktop
 * entry, the mimeapps.list defaults and the command or program found for an extension. Each
 * fixture test builds a fresh FileAssociations on the same two folders, so calls pass state to one
 * another only through the files written there. Registration needs the system tools, so the
 * fixture skips when they are absent. Refused registrations must leave no package file, and a
 * MIME-type lookup and a per-file default lookup are tested without the fixture.
 */
#include "platform/FileAssociations.h"
#include "tests/support/DesktopOpener.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using platform::FileAssociations;

namespace {

// Each test gets empty data and config folders. Because assoc() builds a new FileAssociations on
// every call, every assertion reads what earlier calls left on disk, not state kept in an object.
class Associations : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip comes before the folders are made, so a machine without the tools reports a
        // skip rather than a failure.
        if (!FileAssociations::toolsAvailable())
            GTEST_SKIP() << "xdg-utils, shared-mime-info or desktop-file-utils missing";
        data_ = testsupport::freshFolder("data");
        config_ = testsupport::freshFolder("config");
    }
    FileAssociations assoc() const { return FileAssociations(data_, config_); }
    // Reads a file below the data folder as UTF-8; for example, text("/mime/globs2") reads data_ +
    // "/mime/globs2".
    QString text(const QString &relative) const { return QString::fromUtf8(testsupport::readFile(data_ + relative)); }

    QString data_, config_;
};

} // namespace

TEST_F(Associations, RegistersTypeEntryAndDefault)
{
    // Blank, quote, dollar and backslash all need escaping in the command.
    const QString program = "/opt/Brixo W/it's \"$HOME\\x\"/BrixoW";
    // Extension nvf with prog id BrixoNVF gives the type application/x-brixo-nvf and the desktop
    // file brixo-brixonvf.desktop that are checked below. The description is non-ASCII, so the
    // package must keep it in UTF-8.
    const auto r = assoc().registerType(program, "nvf", "BrixoNVF", "ﾌﾞﾘｸｿ部品ﾌｧｲﾙ");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();

    const QString package = text("/mime/packages/brixo.xml");
    EXPECT_TRUE(package.contains("type=\"application/x-brixo-nvf\""));
    EXPECT_TRUE(package.contains("pattern=\"*.nvf\""));
    EXPECT_TRUE(package.contains("ﾌﾞﾘｸｿ部品ﾌｧｲﾙ"));
    // update-mime-database read our package.
    EXPECT_TRUE(text("/mime/globs2").contains("application/x-brixo-nvf:*.nvf"));

    const QString desktop = text("/applications/brixo-brixonvf.desktop");
    EXPECT_TRUE(desktop.contains("MimeType=application/x-brixo-nvf;\n"));
    // Quoting happens in two layers. Exec double-quotes the program and backslash-escapes each
    // quote, dollar and backslash, and the key-file format then doubles every backslash. So a
    // quote becomes \\", a dollar becomes \\$ and a backslash becomes \\\\, while the blank and
    // the apostrophe stay as they are inside the quotes. The %f field code follows.
    EXPECT_TRUE(desktop.contains(R"(Exec="/opt/Brixo W/it's \\"\\$HOME\\\\x\\"/BrixoW" %f)")) << desktop.toStdString();
    // The validator is optional. Without it the format check is skipped; with it, a non-zero exit
    // prints the validator's output.
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (!validator.isEmpty()) {
        QProcess p;
        p.start(validator, {data_ + "/applications/brixo-brixonvf.desktop"});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    }

    EXPECT_EQ(assoc().defaultApplication("application/x-brixo-nvf"), "brixo-brixonvf.desktop");
    // associatedCommand undoes only the key-file layer, leaving one backslash before each quote,
    // dollar and backslash, and it drops the %f. A leading dot on the extension is accepted.
    EXPECT_EQ(assoc().associatedCommand(".nvf"), R"("/opt/Brixo W/it's \"\$HOME\\x\"/BrixoW")");
    // An extension that was never registered gives an empty string rather than an error.
    EXPECT_EQ(assoc().associatedCommand("bkt"), QString());
}

// All registrations land in one package file. The third call, with a leading dot and upper case,
// replaces the nvf entry and its description instead of adding a new entry.
TEST_F(Associations, BothTypesShareOnePackageAndReRegisteringReplaces)
{
    ASSERT_TRUE(assoc().registerType("/opt/brixo/BrixoW", "nvf", "BrixoNVF", "old").ok());
    ASSERT_TRUE(assoc().registerType("/opt/brixo/BrixoW", "bkt", "BrixoBKT", "ﾌﾞﾗｹｯﾄソルテアﾁｮｲｽ").ok());
    ASSERT_TRUE(assoc().registerType("/opt/brixo2/BrixoW", ".NVF", "BrixoNVF", "ﾌﾞﾘｸｿ部品ﾌｧｲﾙ").ok());

    const QString package = text("/mime/packages/brixo.xml");
    // There are exactly two mime-type elements, because ".NVF" folds onto the existing nvf entry.
    EXPECT_EQ(package.count("<mime-type "), 2);
    // The first description "old" is gone, so re-registering rewrites the entry's text as well as
    // its program.
    EXPECT_FALSE(package.contains(">old<"));
    EXPECT_EQ(assoc().associatedCommand("nvf"), "\"/opt/brixo2/BrixoW\"");
    EXPECT_EQ(assoc().associatedCommand("bkt"), "\"/opt/brixo/BrixoW\"");
}

// Removal drops the default and the program link for one type but keeps the type's definition in
// the package, and it leaves the other type untouched.
TEST_F(Associations, RemovalLeavesTheTypeWithoutAProgram)
{
    ASSERT_TRUE(assoc().registerType("/opt/brixo/BrixoW", "nvf", "BrixoNVF", "d").ok());
    ASSERT_TRUE(assoc().registerType("/opt/brixo/BrixoW", "bkt", "BrixoBKT", "d").ok());
    const auto r = assoc().removeAssociation("nvf", "BrixoNVF");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();

    EXPECT_EQ(assoc().defaultApplication("application/x-brixo-nvf"), QString());
    EXPECT_EQ(assoc().associatedCommand("nvf"), QString());
    EXPECT_EQ(assoc().associatedCommand("bkt"), "\"/opt/brixo/BrixoW\"");
    // Because the type definition stays, files of this extension still get their MIME type.
    EXPECT_TRUE(text("/mime/packages/brixo.xml").contains("application/x-brixo-nvf"));
    // Registering again works after a removal.
    ASSERT_TRUE(assoc().registerType("/opt/brixo/BrixoW", "nvf", "BrixoNVF", "d").ok());
    EXPECT_EQ(assoc().associatedCommand("nvf"), "\"/opt/brixo/BrixoW\"");
}

// The appended lines add two lists: a foreign type that lists our entry first, and an Added
// Associations list for the nvf type that holds another entry before ours.
TEST_F(Associations, RemovalTakesOnlyOurEntryOutOfTheUsersLists)
{
    ASSERT_TRUE(assoc().registerType("/opt/brixo/BrixoW", "nvf", "BrixoNVF", "d").ok());
    ASSERT_TRUE(assoc().registerType("/opt/brixo/BrixoW", "bkt", "BrixoBKT", "d").ok());
    const QString list = config_ + "/mimeapps.list";
    testsupport::writeFile(list, testsupport::readFile(list) +
                                     "application/pdf=brixo-brixonvf.desktop;other.desktop;\n"
                                     "[Added Associations]\n"
                                     "application/x-brixo-nvf=other.desktop;brixo-brixonvf.desktop;\n");
    // Removal must take only our entry out of the nvf lists, leaving other.desktop in place.
    ASSERT_TRUE(assoc().removeAssociation(".nvf", "BrixoNVF").ok());

    // This local variable hides the fixture's text() helper for the rest of the test.
    const QString text = QString::fromUtf8(testsupport::readFile(list));
    EXPECT_FALSE(text.contains("application/x-brixo-nvf=brixo-brixonvf.desktop")) << text.toStdString();
    EXPECT_TRUE(text.contains("application/x-brixo-nvf=other.desktop;\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("application/x-brixo-bkt=brixo-brixobkt.desktop")) << text.toStdString();
    // Another type's list is not the removed type's.
    EXPECT_TRUE(text.contains("application/pdf=brixo-brixonvf.desktop;other.desktop;")) << text.toStdString();
    EXPECT_EQ(assoc().associatedCommand("bkt"), "\"/opt/brixo/BrixoW\"");
}

// associatedProgram undoes all of the Exec quoting, so blanks, quotes, dollar, backslash, percent
// and backtick survive the round trip. Each loop pass registers nvf again over the previous
// program.
TEST_F(Associations, ProgramOfTheDefaultIsTheWholeUnquotedPath)
{
    for (const QString &program : {QString("/opt/brixo/BrixoW"), QString("/opt/Brixo W/it's \"$HOME\\x\"/BrixoW"),
                                  QString("/opt/100%/Brixo`W")}) {
        ASSERT_TRUE(assoc().registerType(program, "nvf", "BrixoNVF", "d").ok());
        EXPECT_EQ(assoc().associatedProgram(".nvf"), program);
    }
    EXPECT_EQ(assoc().associatedProgram(".bkt"), QString());
}

// A truncated package that cannot be parsed is replaced rather than merged, so afterwards it holds
// only the one new type.
TEST_F(Associations, DamagedPackageIsWrittenAnew)
{
    testsupport::writeFile(data_ + "/mime/packages/brixo.xml", "<mime-info><mime-type type=\"application/x-bri");
    ASSERT_TRUE(assoc().registerType("/opt/brixo/BrixoW", "bkt", "BrixoBKT", "d").ok());
    EXPECT_EQ(text("/mime/packages/brixo.xml").count("<mime-type "), 1);
}

// One registration that must be refused; label becomes the name of the test instance.
struct BadRegistration {
    const char *label;
    const char *program, *extension, *progId;
};

class AssociationsRefused : public Associations, public ::testing::WithParamInterface<BadRegistration> {};

// Refusal must happen before any file is written, so the shared package must not exist afterwards,
// and the result must carry a message.
TEST_P(AssociationsRefused, WritesNothing)
{
    const auto &p = GetParam();
    const auto r = assoc().registerType(p.program, p.extension, p.progId, "d");
    EXPECT_EQ(r.status, FileAssociations::Result::NotWritten);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(QFile::exists(data_ + "/mime/packages/brixo.xml"));
}

// The cases are an extension that is only a dot, a path in the extension or the prog id, an empty
// program, and a newline that would add a line of its own to the desktop file.
INSTANTIATE_TEST_SUITE_P(Cases, AssociationsRefused,
                         ::testing::Values(BadRegistration{"EmptyExtension", "/opt/b/BrixoW", ".", "BrixoNVF"},
                                           BadRegistration{"PathInExtension", "/opt/b/BrixoW", "../nvf", "BrixoNVF"},
                                           BadRegistration{"PathInProgId", "/opt/b/BrixoW", "nvf", "../../x"},
                                           BadRegistration{"EmptyProgram", "", "nvf", "BrixoNVF"},
                                           BadRegistration{"NewlineInProgram", "/opt/b/BrixoW\nX-Evil=1", "nvf",
                                                           "BrixoNVF"}),
                         [](const auto &info) { return std::string(info.param.label); });

// The two part extensions map to private types in any case and with or without a dot. Other
// extensions are looked up in the system database, and no match gives an empty string.
TEST(FileAssociationTypes, PartFilesHaveTheirOwnTypesOthersTheSharedDatabases)
{
    EXPECT_EQ(FileAssociations::mimeTypeFor(".nvf"), "application/x-brixo-nvf");
    EXPECT_EQ(FileAssociations::mimeTypeFor("BKT"), "application/x-brixo-bkt");
    EXPECT_EQ(FileAssociations::mimeTypeFor(".pdf"), "application/pdf");
    EXPECT_EQ(FileAssociations::mimeTypeFor(".zz-no-such-type"), QString());
}

// A file's program is its type's default, its type read from its name; the
// desktop of the test's own, with PDF files associated or not.
TEST(FileAssociationTypes, AFilesProgramIsTheDefaultOfItsType)
{
    // The file holds a PDF header, but only its name decides the lookup, as the unknown-extension
    // case below shows.
    const QString pdf = testsupport::freshFolder("doc") + "/SFA_260315102030_7.pdf";
    testsupport::writeFile(pdf, "%PDF-1.4\n");
    {
        // The inner braces end the PDF-associated desktop before the unassociated one is made, so
        // the two never exist at once.
        const testsupport::DesktopOpener desktop(true);
        EXPECT_EQ(FileAssociations().defaultApplicationOfFile(pdf), "brixo-test-viewer.desktop");
        EXPECT_EQ(FileAssociations().defaultApplicationOfFile(pdf.chopped(4) + ".zz-no-such-type"), QString());
    }
    const testsupport::DesktopOpener desktop(false);
    EXPECT_EQ(FileAssociations().defaultApplicationOfFile(pdf), QString());
}
