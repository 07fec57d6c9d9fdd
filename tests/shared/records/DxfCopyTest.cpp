// Saving a copy of a produced DXF file through the save dialog.
#include "shared/records/BrixoDXF.h"
#include "tests/shared/records/PartFileFixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace brixo;

namespace {

// SaveAs copies the produced file to the place chosen in the dialog and replaces a file already
// there.
TEST(DxfCopy, CopiesOverTheChosenFile)
{
    const QString root = testsupport::freshFolder("dxf");
    fixtures::FakeFileDialogs dialogs;
    PartFileEnv env;
    // The trailing slash is dropped: the dialog below starts in root/dxf, which SaveAs creates.
    env.dxfDir = root + "/dxf/";
    env.dialogs = &dialogs;
    TBrixoDXF dxf(env);
    testsupport::writeFile(root + "/out/job.dxf", "0\nSECTION\n");
    testsupport::writeFile(root + "/mine/old.dxf", "older drawing");

    EXPECT_FALSE(dxf.SaveAs(root + "/out/job.dxf", "/tmp/SFJ10-50.dxf")); // cancelled
    ASSERT_EQ(dialogs.saved.size(), 1);
    EXPECT_EQ(dialogs.saved[0].title, QStringLiteral("DXFを名前を付けて保存"));
    EXPECT_EQ(dialogs.saved[0].startDir, root + "/dxf");
    EXPECT_TRUE(QDir(root + "/dxf").exists());
    // Only the file name of the second argument is proposed; its folder is dropped.
    EXPECT_EQ(dialogs.saved[0].proposedName, "SFJ10-50.dxf");
    EXPECT_EQ(dialogs.saved[0].defaultSuffix, "dxf");
    EXPECT_EQ(dialogs.saved[0].filter, QStringLiteral("DXFﾌｧｲﾙ (*.dxf)|*.dxf|全てのﾌｧｲﾙ (*.*)|*.*"));

    dialogs.answer = root + "/mine/old.dxf";
    EXPECT_TRUE(dxf.SaveAs(root + "/out/job.dxf", "SFJ10-50.dxf"));
    EXPECT_EQ(testsupport::readFile(root + "/mine/old.dxf"), "0\nSECTION\n");

    // A 256-character name fails before any dialog opens.
    EXPECT_FALSE(dxf.SaveAs(root + "/out/job.dxf", QString(256, u'a')));
    EXPECT_EQ(dialogs.saved.size(), 2); // no dialog for the long name
}

// A missing source returns false with its path in ErrorText, and the file already at the chosen
// place keeps its bytes.
TEST(DxfCopy, AMissingSourceFailsAndKeepsTheTarget)
{
    const QString root = testsupport::freshFolder("dxfmissing");
    fixtures::FakeFileDialogs dialogs;
    PartFileEnv env;
    env.dxfDir = root;
    env.dialogs = &dialogs;
    TBrixoDXF dxf(env);
    testsupport::writeFile(root + "/keep.dxf", "keep me");
    dialogs.answer = root + "/keep.dxf";
    EXPECT_FALSE(dxf.SaveAs(root + "/gone.dxf", "keep.dxf"));
    EXPECT_TRUE(dxf.ErrorText.contains(root + "/gone.dxf"));
    EXPECT_EQ(testsupport::readFile(root + "/keep.dxf"), "keep me");
}

} // namespace
