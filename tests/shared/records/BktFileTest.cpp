// .bkt bracket files: round trip, the older part layouts, the per-part
// version test, result codes and the dialogs.
#include "shared/records/BrixoBKT.h"
#include "tests/shared/records/PartFileFixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace brixo;
using fixtures::le32;
using fixtures::put;

namespace {

// Environment rooted at one test folder, with the parts and brackets folders below it and system
// version 2100; dialogs stays null unless a dialog test passes its fake.
PartFileEnv bktEnvIn(const QString &root, IFileDialogs *dialogs = nullptr)
{
    PartFileEnv env;
    env.programDir = root;
    env.partDir = root + "/parts";
    env.bracketDir = root + "/brackets";
    env.sysVersionNo = 2100;
    env.dialogs = dialogs;
    return env;
}

// A zeroed 606-byte bracket header body whose only set byte is the part count at body offset 92.
// The reader takes that count as the number of parts that follow.
QByteArray header606(std::uint8_t partCount)
{
    QByteArray h(606, '\0');
    h[92] = char(partCount);
    return h;
}

// Writes a two-part image and reads it back. The first part has a negative blob length and no
// blob, and the second has a 3-byte blob, so both the no-blob and the blob paths are compared.
TEST(BktFile, RoundTripKeepsEveryByte)
{
    TPeltFILE image;
    // fillDistinct gives every field a distinct byte from seed 4, so a field written at a wrong
    // offset or width would break the byte comparison below.
    fixtures::fillDistinct(static_cast<PeltFileHeader &>(image), 4);
    image.PartCount.set(2);
    for (int i = 0; i < 2; ++i) {
        TPeltParts p;
        fixtures::fillDistinct(static_cast<PeltPartsRecord &>(p), 30 + i);
        p.BlobLength.set(i == 1 ? 3 : -5);
        p.Blob = i == 1 ? std::vector<std::uint8_t>{1, 2, 3} : std::vector<std::uint8_t>{};
        image.Parts.push_back(p);
    }
    const QString dir = testsupport::freshFolder("bkt");
    TBrixoBKT bkt(bktEnvIn(dir));
    // WriteFile returns 1 on success and stamps version 120 on the caller's own image, which the
    // next check reads from that object.
    ASSERT_EQ(bkt.WriteFile(dir + "/b.bkt", image), 1);
    EXPECT_EQ(image.Version.get(), 120);

    TPeltFILE back;
    ASSERT_EQ(bkt.ReadFile(dir + "/b.bkt", back), 1);
    // stored() yields a record's bytes, so this one comparison covers every header field at once.
    EXPECT_EQ(fixtures::stored(static_cast<const PeltFileHeader &>(back)),
              fixtures::stored(static_cast<const PeltFileHeader &>(image)));
    ASSERT_EQ(back.Parts.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(fixtures::stored(static_cast<const PeltPartsRecord &>(back.Parts[i])),
                  fixtures::stored(static_cast<const PeltPartsRecord &>(image.Parts[i])));
        EXPECT_EQ(back.Parts[i].Blob, image.Parts[i].Blob);
    }
}

// A version 100 part built from its layout: base_type of four characters, the
// later fields one byte lower than in 110, the blob length at 1553.
QByteArray v100Part()
{
    // 1557 bytes: 1553 bytes of fields plus the 4-byte little-endian blob length at 1553. Each
    // later layout is one byte longer (1558 for 110, 1559 for 120), and the length moves up by one
    // each time.
    QByteArray r(1557, '\0');
    put(r, 319, "SINA-100");
    put(r, 1169, "MT1");
    put(r, 1175, "BASE"); // the whole 4-byte field, no terminator
    r[1179] = 'm';        // main_type
    r[1180] = 'k';        // kakou_type
    put(r, 1183, "S45C");
    r[1192] = 't'; // kotei_type
    put(r, 1198, "L");
    put(r, 1248, "C-VAL");
    put(r, 1282, "240102030405");
    r[1295] = 'r'; // rod_def_dir
    r[1296] = '0'; // PeltStatus
    put(r, 1553, le32(4));
    return r;
}

QByteArray v110Part()
{
    // The 110 layout is 1558 bytes, with the blob length at 1554. base_type still starts at 1175,
    // but main_type sits at 1180 and matecd at 1184, one byte past their version 100 places.
    QByteArray r(1558, '\0');
    put(r, 319, "SINA-110");
    put(r, 1175, "BAS");
    r[1180] = 'm';
    put(r, 1184, "SUS304");
    put(r, 1283, "240102030405");
    r[1296] = 'r';
    r[1297] = '0';
    put(r, 1554, le32(4));
    return r;
}

// Two version 100 parts, each followed by its 4-byte blob. Every field must land in the current
// part, and rib_type, set nowhere in the old bytes, must come out 0.
TEST(BktFile, Version100PartsConvertFieldByField)
{
    // The second part's different blob shows the reader steps past the first blob by its length
    // before reading the next part.
    const QByteArray body = header606(2) + v100Part() + "blob" + v100Part() + "BLOB";
    const QString dir = testsupport::freshFolder("bkt100");
    testsupport::writeFile(dir + "/old.bkt", fixtures::partFile("FBKT", 100, body));
    TBrixoBKT bkt(bktEnvIn(dir));
    TPeltFILE f;
    ASSERT_EQ(bkt.ReadFile(dir + "/old.bkt", f), 1);
    ASSERT_EQ(f.Parts.size(), 2u);
    const TPeltParts &p = f.Parts[0];
    EXPECT_EQ(p.sinacd.bytes(), "SINA-100");
    EXPECT_EQ(p.mount_type.bytes(), "MT1");
    EXPECT_EQ(p.base_type.bytes(), "BASE");
    EXPECT_EQ(p.main_type.ch(), 'm');
    EXPECT_EQ(p.kakou_type.ch(), 'k');
    EXPECT_EQ(p.matecd.bytes(), "S45C");
    EXPECT_EQ(p.kotei_type.ch(), 't');
    EXPECT_EQ(p.bkt_type.bytes(), "L");
    EXPECT_EQ(p.c_val.bytes(), "C-VAL");
    EXPECT_EQ(p.UpdatedStamp.bytes(), "240102030405");
    EXPECT_EQ(p.rod_def_dir.ch(), 'r');
    EXPECT_EQ(p.rib_type.get(), 0);
    EXPECT_EQ(p.PeltStatus.ch(), '0');
    EXPECT_EQ(p.BlobLength.get(), 4);
    EXPECT_EQ(p.Blob, (std::vector<std::uint8_t>{'b', 'l', 'o', 'b'}));
    EXPECT_EQ(f.Parts[1].Blob, (std::vector<std::uint8_t>{'B', 'L', 'O', 'B'}));
}

// One version 110 part: its fields are read at the 110 offsets, and rib_type, not set in the old
// bytes, comes out 0.
TEST(BktFile, Version110PartsConvertFieldByField)
{
    const QByteArray body = header606(1) + v110Part() + "blob";
    const QString dir = testsupport::freshFolder("bkt110");
    testsupport::writeFile(dir + "/old.bkt", fixtures::partFile("FBKT", 110, body));
    TBrixoBKT bkt(bktEnvIn(dir));
    TPeltFILE f;
    ASSERT_EQ(bkt.ReadFile(dir + "/old.bkt", f), 1);
    const TPeltParts &p = f.Parts[0];
    EXPECT_EQ(p.sinacd.bytes(), "SINA-110");
    EXPECT_EQ(p.base_type.bytes(), "BAS");
    EXPECT_EQ(p.main_type.ch(), 'm');
    EXPECT_EQ(p.matecd.bytes(), "SUS304");
    EXPECT_EQ(p.UpdatedStamp.bytes(), "240102030405");
    EXPECT_EQ(p.rod_def_dir.ch(), 'r');
    EXPECT_EQ(p.rib_type.get(), 0);
    EXPECT_EQ(p.PeltStatus.ch(), '0');
    EXPECT_EQ(p.Blob, (std::vector<std::uint8_t>{'b', 'l', 'o', 'b'}));
}

// One row of the result-code table: the file's bytes, the code ReadFile must return (1 read, 0 not
// a bracket file, -99 refused) and the number of parts the image ends with.
struct BktCase {
    const char *name;
    QByteArray bytes;
    int result;
    std::size_t parts;
};

class BktFiles : public ::testing::TestWithParam<BktCase> {};

// Each row gets a fresh folder, so no file from another case can be read by mistake.
TEST_P(BktFiles, GiveTheirResultCode)
{
    const QString dir = testsupport::freshFolder("bktcase");
    testsupport::writeFile(dir + "/c.bkt", GetParam().bytes);
    TBrixoBKT bkt(bktEnvIn(dir));
    TPeltFILE f;
    EXPECT_EQ(bkt.ReadFile(dir + "/c.bkt", f), GetParam().result);
    EXPECT_EQ(f.Parts.size(), GetParam().parts);
}

// A zeroed version 120 part of 1559 bytes whose only set field is the blob length at 1555.
QByteArray part120(std::int32_t blobLength)
{
    QByteArray r(1559, '\0');
    put(r, 1555, le32(blobLength));
    return r;
}

// Version 121 is newer than the writer's 120. A file with one part of it is refused, but with no
// parts there is nothing to test, so it reads with code 1. Each short body is one byte under its
// need: 605 for the 606 header, 1558 for the 1559-byte part and 1556 for the 1557-byte version 100
// part. A huge blob length with three bytes behind it is refused, and a negative one reads as a
// part with no blob.
INSTANTIATE_TEST_SUITE_P(
    Files, BktFiles,
    ::testing::Values(
        BktCase{"NewerWithOnePart", fixtures::partFile("FBKT", 121, header606(1) + part120(0)), -99, 0},
        BktCase{"NewerWithoutParts", fixtures::partFile("FBKT", 121, header606(0)), 1, 0},
        // A version without a layout: the part stays zero and takes nothing.
        BktCase{"UnknownOlderVersion", fixtures::partFile("FBKT", 105, header606(2)), 1, 2},
        BktCase{"TextFile", "FB", 0, 0},
        BktCase{"PartFile", fixtures::partFile("FNVF", 150, QByteArray(607, '\0')), 0, 0},
        BktCase{"ShortHeader", fixtures::partFile("FBKT", 120, QByteArray(605, '\0')), -99, 0},
        BktCase{"ShortPart", fixtures::partFile("FBKT", 120, header606(1) + QByteArray(1558, '\0')), -99, 0},
        BktCase{"ShortOldPart", fixtures::partFile("FBKT", 100, header606(1) + QByteArray(1556, '\0')), -99, 0},
        BktCase{"HugeBlobLength", fixtures::partFile("FBKT", 120, header606(1) + part120(0x7FFFFFF0) + "abc"), -99, 0},
        BktCase{"NegativeBlobLength", fixtures::partFile("FBKT", 120, header606(1) + part120(-1)), 1, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// A missing file gives -1 and writes ErrorText as the fixed message followed by the path.
TEST(BktFile, MissingFileNamesThePath)
{
    const QString path = testsupport::freshFolder("bktmissing") + "/b.bkt";
    TBrixoBKT bkt(bktEnvIn(testsupport::runRoot()));
    TPeltFILE f;
    EXPECT_EQ(bkt.ReadFile(path, f), -1);
    EXPECT_EQ(bkt.ErrorText, QStringLiteral("ファイルが見つかりません：") + path);
}

TEST(BktDialogs, OpenGivesTheReadsResult)
{
    const QString root = testsupport::freshFolder("bktopen");
    fixtures::FakeFileDialogs dialogs;
    TBrixoBKT bkt(bktEnvIn(root, &dialogs));
    // With no answer set the dialog counts as cancelled, and OpenWithDialog returns -9 without
    // reading anything.
    EXPECT_EQ(bkt.OpenWithDialog(), -9);
    EXPECT_EQ(dialogs.opened[0].startDir, root + "/brackets");
    EXPECT_EQ(dialogs.opened[0].filter, QStringLiteral("ﾌﾞﾗｸｿ設計ﾌｧｲﾙ (*.bkt)|*.bkt|全てのﾌｧｲﾙ (*.*)|*.*"));

    testsupport::writeFile(root + "/a/zero.bkt", fixtures::partFile("FBKT", 120, header606(0)));
    dialogs.answer = root + "/a/zero.bkt";
    // A file that declares zero parts reads, but opening it is refused.
    EXPECT_EQ(bkt.OpenWithDialog(), -99); // no part to open
    // The failed open keeps the data held before, here one part, and leaves ReadDir empty; only a
    // successful open sets ReadDir.
    EXPECT_EQ(bkt.fileData().Parts.size(), 1u);
    EXPECT_TRUE(bkt.ReadDir.isEmpty());

    QByteArray one = part120(0);
    put(one, 319, "BKT-1");
    testsupport::writeFile(root + "/b/one.bkt", fixtures::partFile("FBKT", 120, header606(1) + one));
    dialogs.answer = root + "/b/one.bkt";
    // A one-part file loads, and the data, ReadDir and FileName all follow the chosen file.
    EXPECT_EQ(bkt.OpenWithDialog(), 1);
    EXPECT_EQ(bkt.fileData().Parts[0].sinacd.bytes(), "BKT-1");
    EXPECT_EQ(bkt.ReadDir, root + "/b");
    EXPECT_EQ(bkt.FileName, root + "/b/one.bkt");
    // This third dialog started in /a, the folder of the previous choice, even though that open
    // failed.
    EXPECT_EQ(dialogs.opened.last().startDir, root + "/a");
}

// SaveWithDialog checks the name's length before any dialog. The third argument then picks the
// dialog: true gives the save-as title, and false gives the overwrite title.
TEST(BktDialogs, SaveTitlesFoldersAndTheLongName)
{
    const QString root = testsupport::freshFolder("bktsave");
    fixtures::FakeFileDialogs dialogs;
    TBrixoBKT bkt(bktEnvIn(root, &dialogs));
    // ErrorText is primed so the check below shows the refusal replaced it.
    bkt.ErrorText = "unchanged";
    QString saved;
    // 256 characters is one past the 255 limit, so false returns and no dialog opens.
    EXPECT_FALSE(bkt.SaveWithDialog(QString(256, u'x'), saved, true));
    EXPECT_EQ(bkt.ErrorText, QStringLiteral("ファイルパスが長すぎます（MAX255文字以内）\r\n") + QString(256, u'x'));
    EXPECT_TRUE(dialogs.saved.isEmpty());

    // A new-name save starts in the brackets folder and creates that folder if it is absent. The
    // result is not checked because the fake cancels.
    bkt.SaveWithDialog("PELT-240101-101010.bkt", saved, true);
    EXPECT_EQ(dialogs.saved[0].title, QStringLiteral("ブラケット設計情報を名前を付けて保存"));
    EXPECT_EQ(dialogs.saved[0].startDir, root + "/brackets");
    EXPECT_TRUE(QDir(root + "/brackets").exists());
    EXPECT_EQ(dialogs.saved[0].defaultSuffix, "bkt");

    // An overwrite of a name with no folder still starts in the brackets folder and proposes the
    // name as given.
    bkt.SaveWithDialog("noFolder.bkt", saved, false);
    EXPECT_EQ(dialogs.saved[1].title, QStringLiteral("ブラケット設計情報を上書き保存"));
    EXPECT_EQ(dialogs.saved[1].startDir, root + "/brackets");
    EXPECT_EQ(dialogs.saved[1].proposedName, "noFolder.bkt");

    dialogs.answer = root + "/brackets/mine.bkt";
    // With a folder in the name the dialog starts there. The file is written where the dialog
    // answered, and saved reports that path.
    ASSERT_TRUE(bkt.SaveWithDialog(root + "/x/mine.bkt", saved, false));
    EXPECT_EQ(dialogs.saved[2].startDir, root + "/x");
    EXPECT_EQ(saved, dialogs.answer);
    TPeltFILE back;
    EXPECT_EQ(bkt.ReadFile(saved, back), 1);
    EXPECT_EQ(back.Parts.size(), 0u); // the cleared image declares no parts
}

// An overwrite proposes the file in its own folder however long the folder's
// path; only the name the dialog proposes is held to the limit.
TEST(BktDialogs, AnOverwriteHoldsOnlyTheNameToTheLimit)
{
    const QString root = testsupport::freshFolder("bktlong");
    fixtures::FakeFileDialogs dialogs;
    TBrixoBKT bkt(bktEnvIn(root, &dialogs));
    // The folder part alone is 300 characters, past the 255 limit, yet the dialog still opens.
    const QString deep = root + u'/' + QString(300, u'd');
    QString saved;
    bkt.SaveWithDialog(deep + "/mine.bkt", saved, false);
    ASSERT_EQ(dialogs.saved.size(), 1);
    EXPECT_EQ(dialogs.saved[0].startDir, deep);
    EXPECT_EQ(dialogs.saved[0].proposedName, "mine.bkt");

    // Here the final name itself is 256 characters, so the save is refused before any dialog and
    // ErrorText names the whole path.
    const QString longName = root + u'/' + QString(256, u'n');
    EXPECT_FALSE(bkt.SaveWithDialog(longName, saved, false));
    EXPECT_EQ(bkt.ErrorText, QStringLiteral("ファイルパスが長すぎます（MAX255文字以内）\r\n") + longName);
    EXPECT_EQ(dialogs.saved.size(), 1);
}

} // namespace
