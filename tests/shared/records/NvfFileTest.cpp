// .nvf part files: round trip, files of every listed version built from the
// layout, result codes, damaged and hostile files, safe saving, dialogs.
#include "shared/records/BrixoBKT.h"
#include "shared/records/BrixoNVF.h"
#include "shared/records/PartFileBody.h"
#include "tests/shared/records/PartFileFixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

using namespace brixo;
using fixtures::le16;
using fixtures::le32;
using fixtures::put;

namespace {

// Body sizes of the version 150 header and of one part record. The header size includes the
// ExtFlag byte at 606.
constexpr qsizetype kHeader = 607;
constexpr qsizetype kPart = 6881;

// Same folder layout as the bracket tests, but the program folder sits one level down and the
// version is a parameter, because trimming on load depends on it.
PartFileEnv nvfEnvIn(const QString &root, std::uint16_t version = 2100, IFileDialogs *dialogs = nullptr)
{
    PartFileEnv env;
    env.programDir = root + "/program";
    env.dxfDir = root + "/dxf";
    env.partDir = root + "/parts";
    env.bracketDir = root + "/brackets";
    env.sysVersionNo = version;
    env.dialogs = dialogs;
    return env;
}

// A file image with a distinct byte in every field, the extension block and
// two parts, the first with a blob.
TOrunFILE fullImage()
{
    TOrunFILE f;
    fixtures::fillDistinct(static_cast<OrunFileHeader &>(f), 11);
    f.PartCount.set(2);
    f.ExtFlag.set(1);
    for (int i = 0; i < 2; ++i) {
        TOrunParts p;
        fixtures::fillDistinct(static_cast<OrunPartsRecord &>(p), 20 + i);
        p.BlobLength.set(i == 0 ? 300 : 0);
        p.Blob.resize(i == 0 ? 300 : 0);
        // k * 13 wraps modulo 256 in the cast, so the blob repeats only every 256 bytes and is not
        // a run of one value.
        for (std::size_t k = 0; k < p.Blob.size(); ++k)
            p.Blob[k] = std::uint8_t(k * 13);
        f.Parts.push_back(p);
    }
    return f;
}

QByteArray header607(std::uint8_t partCount, std::uint8_t extFlag = 0)
{
    QByteArray h(kHeader, '\0');
    h[92] = char(partCount); // PartCount: offset 98 of the image
    put(h, 93, "note");      // FileNote: offset 99
    h[606] = char(extFlag);  // ExtFlag: offset 612
    return h;
}

// WriteFile stamps the magic and version 150 on the caller's image, and ReadFile records the path
// it read in SourcePath.
TEST(NvfFile, RoundTripKeepsEveryByte)
{
    const QString dir = testsupport::freshFolder("nvf");
    TBrixoNVF nvf(nvfEnvIn(dir));
    TOrunFILE image = fullImage();
    ASSERT_EQ(nvf.WriteFile(dir + "/part.nvf", image), 1);
    EXPECT_EQ(std::string(image.Magic.b, image.Magic.b + 4), "FNVF");
    EXPECT_EQ(image.Version.get(), 150);

    TOrunFILE back;
    ASSERT_EQ(nvf.ReadFile(dir + "/part.nvf", back), 1);
    EXPECT_EQ(fixtures::stored(static_cast<const OrunFileHeader &>(back)),
              fixtures::stored(static_cast<const OrunFileHeader &>(image)));
    ASSERT_EQ(back.Parts.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(fixtures::stored(static_cast<const OrunPartsRecord &>(back.Parts[i])),
                  fixtures::stored(static_cast<const OrunPartsRecord &>(image.Parts[i])));
        EXPECT_EQ(back.Parts[i].Blob, image.Parts[i].Blob);
    }
    EXPECT_EQ(back.SourcePath, dir + "/part.nvf");
}

// Checks the raw bytes. The file is the 4-byte magic, then the version as 16-bit little endian
// (0x96 is 150), then a zlib body.
TEST(NvfFile, WrittenBodyFollowsTheLayout)
{
    TOrunFILE image;
    image.PartCount.set(1);
    image.FileNote.setText(QStringLiteral("メモ"));
    TOrunParts p;
    p.sinacd.setText(QStringLiteral("SFJ10-50"));
    p.AMOUNT.set(3);
    p.BlobLength.set(2);
    p.Blob = {0xAB, 0xCD};
    image.Parts.push_back(p);

    const QByteArray file = encodeNvf(image);
    ASSERT_EQ(file.left(6), QByteArray("FNVF\x96\x00", 6));
    // The six bytes of magic and version are skipped, and the rest is inflated under inflateBody's
    // default cap.
    const auto body = inflateBody(file.constData() + 6, size_t(file.size() - 6));
    ASSERT_TRUE(body);
    const QByteArray b(reinterpret_cast<const char *>(body->data()), qsizetype(body->size()));
    // The expected body is the 607-byte header, one 6881-byte part, and the 2-byte blob right
    // after that part. The part holds sinacd at offset 64, the 16-bit AMOUNT at 982 and the 32-bit
    // BlobLength at 3098.
    QByteArray expected(kHeader + kPart + 2, '\0');
    expected[92] = 1;
    put(expected, 93, "\x83\x81\x83\x82");
    put(expected, kHeader + 64, "SFJ10-50");
    put(expected, kHeader + 982, le16(3));
    put(expected, kHeader + 3098, le32(2));
    put(expected, kHeader + kPart, "\xAB\xCD");
    // Comparing hex makes any mismatch readable byte by byte.
    EXPECT_EQ(b.toHex(), expected.toHex());
}

// One stored layout: the version, the bytes stored per part, and whether blobs follow parts in the
// stream.
struct VersionCase {
    std::uint16_t version;
    qsizetype recordBytes; // bytes per part the version stores
    bool blob;
};

class NvfVersions : public ::testing::TestWithParam<VersionCase> {};

// Two parts of the version's layout, each with a marker in its last stored
// byte and a declared blob of 5 bytes, present in the stream only where the
// version carries blobs.
TEST_P(NvfVersions, ReadsTheVersionsLayout)
{
    const VersionCase c = GetParam();
    QByteArray body = header607(2);
    for (int i = 0; i < 2; ++i) {
        QByteArray rec(c.recordBytes, '\0');
        put(rec, 64, i == 0 ? QByteArray("FIRST") : QByteArray("SECOND"));
        // The blob length is set in every layout. For 130 and 120, 3098 lies inside the record,
        // yet those versions carry no blobs, so the reader must still give 0.
        put(rec, 3098, le32(5));
        // A marker in the last stored byte shows the whole record is copied at its own offsets.
        rec[c.recordBytes - 1] = char(0x70 + i);
        body += rec;
        if (c.blob)
            body += QByteArray(5, char('a' + i));
    }
    const QString dir = testsupport::freshFolder("nvfver");
    testsupport::writeFile(dir + "/v.nvf", fixtures::partFile("FNVF", c.version, body));

    TBrixoNVF nvf(nvfEnvIn(dir));
    TOrunFILE f;
    ASSERT_EQ(nvf.ReadFile(dir + "/v.nvf", f), 1);
    ASSERT_EQ(f.Parts.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const TOrunParts &p = f.Parts[i];
        EXPECT_EQ(p.sinacd.bytes(), i == 0 ? "FIRST" : "SECOND");
        const QByteArray bytes = fixtures::stored(static_cast<const OrunPartsRecord &>(p));
        EXPECT_EQ(bytes.at(c.recordBytes - 1), char(0x70 + i));
        // Bytes past what the version stores come out zero in the converted part.
        EXPECT_EQ(bytes.mid(c.recordBytes), QByteArray(kPart - c.recordBytes, '\0'));
        if (c.blob) {
            EXPECT_EQ(p.BlobLength.get(), 5);
            EXPECT_EQ(p.Blob, std::vector<std::uint8_t>(5, std::uint8_t('a' + i)));
        } else {
            EXPECT_EQ(p.BlobLength.get(), 0);
            EXPECT_TRUE(p.Blob.empty());
        }
    }
}

// Each row gives the record size the test builds for that version. A reader using any other size
// would misplace the second part and its marker.
INSTANTIATE_TEST_SUITE_P(Layouts, NvfVersions,
                         ::testing::Values(VersionCase{150, 6881, true}, VersionCase{140, 6131, true},
                                           VersionCase{130, 3852, false}, VersionCase{120, 3854, false},
                                           VersionCase{100, 6881, true}, VersionCase{145, 6881, true}),
                         [](const auto &info) { return "V" + std::to_string(info.param.version); });

// A minimal valid encoded file, used as the base for the truncation cases and the open-dialog
// test.
QByteArray validFile()
{
    TOrunFILE image;
    image.PartCount.set(1);
    TOrunParts p;
    p.sinacd.setText(QStringLiteral("SFJ10-50"));
    image.Parts.push_back(p);
    return encodeNvf(image);
}

struct BadFile {
    const char *name;
    QByteArray bytes;
    int result;
};

class NvfBadFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(NvfBadFiles, GiveTheirResultCode)
{
    const QString dir = testsupport::freshFolder("nvfbad");
    testsupport::writeFile(dir + "/bad.nvf", GetParam().bytes);
    TBrixoNVF nvf(nvfEnvIn(dir));
    // Primed so the check below shows these failures leave ErrorText alone.
    nvf.ErrorText = "before";
    TOrunFILE f;
    EXPECT_EQ(nvf.ReadFile(dir + "/bad.nvf", f), GetParam().result);
    EXPECT_EQ(nvf.ErrorText, "before"); // only a missing file sets it
    EXPECT_TRUE(f.Parts.empty());
}

// Drops the last n bytes of a copy.
QByteArray cut(QByteArray b, qsizetype n)
{
    b.chop(n);
    return b;
}

// Code 0 marks bytes that are not a part file: empty, plain text, or the bracket magic. Every file
// with the right magic but a bad version, body or record gives -99, and a newer version is refused
// even with zero parts. MissingExtBlock sets ExtFlag but has only 900 bytes after the header,
// FewerPartsThanDeclared declares three parts but holds two, and ShortPart is one byte under the
// 6131 that version 140 stores.
INSTANTIATE_TEST_SUITE_P(
    Files, NvfBadFiles,
    ::testing::Values(
        BadFile{"Empty", QByteArray(), 0}, BadFile{"TextFile", "part list\r\nSFJ10-50\r\n", 0},
        BadFile{"BracketFile", fixtures::partFile("FBKT", 120, QByteArray(606, '\0')), 0},
        BadFile{"MagicOnly", "FNVF", -99}, BadFile{"NoBody", QByteArray("FNVF\x96\x00", 6), -99},
        BadFile{"NewerVersion", fixtures::partFile("FNVF", 151, header607(0)), -99},
        BadFile{"NotZlib", QByteArray("FNVF\x96\x00", 6) + QByteArray(900, 'x'), -99},
        BadFile{"TruncatedStream", cut(validFile(), 40), -99},
        // Every record complete, only the stream's check value missing.
        BadFile{"BrokenStreamEnd", cut(validFile(), 4), -99},
        BadFile{"ShortHeader", fixtures::partFile("FNVF", 150, QByteArray(600, '\0')), -99},
        BadFile{"MissingExtBlock", fixtures::partFile("FNVF", 150, header607(0, 1) + QByteArray(900, '\0')), -99},
        BadFile{"FewerPartsThanDeclared", fixtures::partFile("FNVF", 150, header607(3) + QByteArray(2 * kPart, '\0')),
                -99},
        BadFile{"ShortPart", fixtures::partFile("FNVF", 140, header607(1) + QByteArray(6130, '\0')), -99},
        BadFile{
            "HugeBlobLength",
            [] {
                // A blob length of 0x7FFFFFFF with only 100 bytes behind it.
                QByteArray rec(kPart, '\0');
                put(rec, 3098, le32(0x7FFFFFFF));
                return fixtures::partFile("FNVF", 150, header607(1) + rec + QByteArray(100, 'b'));
            }(),
            -99}),
    [](const auto &info) { return std::string(info.param.name); });

// setSourcePath keeps the full path in SourcePath, while FileNote gets at most 512 bytes of it.
// Characters the note cannot hold become '?'.
TEST(NvfFile, SourcePathKeepsWhatTheFileNoteCannotHold)
{
    const QString path = QStringLiteral("/home/유저/部品/") + QString(600, u'p') + ".nvf";
    TOrunFILE entry;
    entry.setSourcePath(path);
    EXPECT_EQ(entry.SourcePath, path);
    EXPECT_EQ(entry.FileNote.bytes().size(), 512u);
    // The literal is split so the two question marks and the slash cannot read as a trigraph.
    EXPECT_TRUE(entry.FileNote.text().startsWith(QStringLiteral("/home/?"
                                                                "?/部品/ppp")));
}

// A wrong magic gives 0 and leaves the 1514-byte stored header zero except for the four bytes read
// as magic.
TEST(NvfFile, WrongMagicKeepsOnlyTheMagic)
{
    const QString dir = testsupport::freshFolder("nvfmagic");
    testsupport::writeFile(dir + "/a.nvf", "PK\x03\x04 not a part file");
    TBrixoNVF nvf(nvfEnvIn(dir));
    TOrunFILE f;
    ASSERT_EQ(nvf.ReadFile(dir + "/a.nvf", f), 0);
    QByteArray expected(1514, '\0');
    put(expected, 0, "PK\x03\x04");
    EXPECT_EQ(fixtures::stored(static_cast<const OrunFileHeader &>(f)), expected);
}

// -1 is only for a missing file, with the path in ErrorText, and LoadFromFile also gives false for
// it.
TEST(NvfFile, MissingFileNamesThePath)
{
    const QString path = testsupport::freshFolder("nvfmissing") + "/無い.nvf";
    TBrixoNVF nvf(nvfEnvIn(testsupport::runRoot()));
    TOrunFILE f;
    EXPECT_EQ(nvf.ReadFile(path, f), -1);
    EXPECT_EQ(nvf.ErrorText, QStringLiteral("ファイルが見つかりません：") + path);
    EXPECT_FALSE(nvf.LoadFromFile(path));
}

// A link to /dev/zero gives -99, not the 0 that its zero bytes would give as a wrong magic, so the
// device is refused as a damaged file.
TEST(NvfFile, ADeviceInPlaceOfAFileFailsAtOnce)
{
    const QString dir = testsupport::freshFolder("nvfdevice");
    ASSERT_TRUE(QFile::link("/dev/zero", dir + "/zero.nvf"));
    TBrixoNVF nvf(nvfEnvIn(dir));
    TOrunFILE f;
    EXPECT_EQ(nvf.ReadFile(dir + "/zero.nvf", f), -99);
}

// ReadFile accepts a file that declares no parts. LoadFromFile refuses it, keeps the data held
// before (including the edited part) and leaves ReadDir empty.
TEST(NvfFile, ZeroPartsReadButDoNotLoad)
{
    const QString dir = testsupport::freshFolder("nvfzero");
    testsupport::writeFile(dir + "/zero.nvf", fixtures::partFile("FNVF", 150, header607(0)));
    TBrixoNVF nvf(nvfEnvIn(dir));
    TOrunFILE f;
    EXPECT_EQ(nvf.ReadFile(dir + "/zero.nvf", f), 1);
    EXPECT_TRUE(f.Parts.empty());

    // fileData() already holds a part before any load, which indexing Parts[0] relies on.
    TOrunFILE before = nvf.fileData();
    before.Parts[0].sinacd.setText("KEEP");
    nvf.SetFileData(before);
    EXPECT_FALSE(nvf.LoadFromFile(dir + "/zero.nvf"));
    ASSERT_EQ(nvf.fileData().Parts.size(), 1u);
    EXPECT_EQ(nvf.fileData().Parts[0].sinacd.bytes(), "KEEP");
    EXPECT_TRUE(nvf.ReadDir.isEmpty());
}

// The cap is inclusive: 100000 bytes inflate under a cap of 100000 but not under 99999.
TEST(PartFileBody, InflatedSizeIsCapped)
{
    const QByteArray zeros(100000, '\0');
    const QByteArray z = fixtures::zlibCompress(zeros);
    EXPECT_TRUE(inflateBody(z.constData(), size_t(z.size()), 100000));
    EXPECT_FALSE(inflateBody(z.constData(), size_t(z.size()), 99999));
}

TEST(PartFileBody, GrowsOnlyAsTheStreamDelivers)
{
    const QByteArray zeros(100000, '\0');
    const QByteArray z = fixtures::zlibCompress(zeros);
    const auto body = inflateBody(z.constData(), size_t(z.size()), 100000);
    ASSERT_TRUE(body);
    EXPECT_LE(body->capacity(), 100000u); // no growth past the cap

    // A length that claims far more than the stream holds allocates nothing.
    BodyStream in(z.constData(), size_t(z.size()));
    std::vector<std::uint8_t> blob;
    EXPECT_FALSE(in.append(blob, 200u << 20));
    // append stops when the stream ends. The 100000 bytes it had go into blob and false returns,
    // and tooLarge stays false because the cap was never passed.
    EXPECT_EQ(blob.size(), 100000u);
    // A capacity under 1 MiB shows the vector grew with the data, not to the claimed 200 MiB.
    EXPECT_LT(blob.capacity(), 1u << 20);
    EXPECT_FALSE(in.tooLarge());
}

// Streams that inflate past the cap, with and without a blob length that
// claims more than there is, against streams that are merely short.
struct Bomb {
    const char *name;
    QByteArray file;
    int result;
    bool tooLarge;
};

class PartFileBombs : public ::testing::TestWithParam<Bomb> {};

// A 1 MiB cap for the bomb cases, far below kMaxPartFileBody, so each case needs only a few MiB of
// zeros.
constexpr std::size_t kSmallCap = 1u << 20;

// Builds a file of magic, 16-bit version and a zlib stream of the records followed by the given
// number of zero bytes.
QByteArray bombFile(const char *magic, std::uint16_t version, const QByteArray &records, std::size_t zeros)
{
    return QByteArray(magic, 4) + le16(version) + fixtures::zlibBomb(records, zeros);
}

// A zeroed 6881-byte part with only its blob length set, at 3098.
QByteArray nvfRecord(std::int32_t blob)
{
    QByteArray rec(kPart, '\0');
    put(rec, 3098, le32(blob));
    return rec;
}

// The bracket counterpart: a 1559-byte part with only the blob length set, at 1555.
QByteArray bktRecord(std::int32_t blob)
{
    QByteArray rec(1559, '\0');
    put(rec, 1555, le32(blob));
    return rec;
}

// Calls the decoders directly with the small cap. tooLarge reports whether the refusal came from
// the cap, and a part list survives only on code 1.
TEST_P(PartFileBombs, AreRefusedAsTooLarge)
{
    const Bomb &b = GetParam();
    bool tooLarge = false;
    int rc = 0;
    if (b.file.startsWith("FBKT")) {
        TPeltFILE f;
        rc = decodeBkt(b.file, f, kSmallCap, &tooLarge);
        EXPECT_EQ(f.Parts.empty(), rc != 1);
    } else {
        TOrunFILE f;
        rc = decodeNvf(b.file, f, kSmallCap, &tooLarge);
        EXPECT_EQ(f.Parts.empty(), rc != 1);
    }
    EXPECT_EQ(rc, b.result);
    EXPECT_EQ(tooLarge, b.tooLarge);
}

// 4 MiB of zeros passes the 1 MiB cap whether they trail the part or make up a claimed blob; a 512
// KiB blob fits, but the zeros after it do not. With only 100 zeros, a 2 GiB claim fails as short,
// not as too large.
INSTANTIATE_TEST_SUITE_P(
    Streams, PartFileBombs,
    ::testing::Values(
        Bomb{"NvfTrailingZeros", bombFile("FNVF", 150, header607(1) + nvfRecord(0), 4u << 20), -99, true},
        Bomb{"NvfBlobClaimsMore", bombFile("FNVF", 150, header607(1) + nvfRecord(0x7FFFFFFF), 4u << 20), -99, true},
        Bomb{"NvfBlobWithinTheCapThenMore", bombFile("FNVF", 150, header607(1) + nvfRecord(512 << 10), 4u << 20), -99,
             true},
        Bomb{"NvfBlobClaimsMoreThanAShortStream", bombFile("FNVF", 150, header607(1) + nvfRecord(0x7FFFFFFF), 100), -99,
             false},
        // Content after the last part is read past as before, within the cap.
        Bomb{"NvfTrailingZerosWithinTheCap", bombFile("FNVF", 150, header607(1) + nvfRecord(0), 100000), 1, false},
        Bomb{"BktTrailingZeros",
             bombFile("FBKT", 120, QByteArray(606, '\0').replace(92, 1, "\x01") + bktRecord(0), 4u << 20), -99, true},
        Bomb{"BktBlobClaimsMore",
             bombFile("FBKT", 120, QByteArray(606, '\0').replace(92, 1, "\x01") + bktRecord(0x7FFFFFF0), 4u << 20), -99,
             true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NvfFile, ABodyPastTheCapIsRefusedWithItsReason)
{
    const QString dir = testsupport::freshFolder("nvfbomb");
    const QString path = dir + "/bomb.nvf";
    // About 300 KB that inflate to 257 MiB behind a blob length of 2 GiB.
    const QByteArray file = bombFile("FNVF", 150, header607(1) + nvfRecord(0x7FFFFFFF), kMaxPartFileBody + (1u << 20));
    // The file on disk stays under 1 MiB, so only the inflated size can trip the cap.
    ASSERT_LT(file.size(), 1 << 20);
    testsupport::writeFile(path, file);
    TBrixoNVF nvf(nvfEnvIn(dir));
    TOrunFILE f;
    EXPECT_EQ(nvf.ReadFile(path, f), -99);
    // This refusal has its own message with the path, unlike the other -99 failures, which leave
    // ErrorText alone.
    EXPECT_EQ(nvf.ErrorText, QStringLiteral("部品ファイルが大きすぎるため読み込めません（展開後256MBまで）：") + path);
    EXPECT_TRUE(f.Parts.empty());
    EXPECT_FALSE(nvf.LoadFromFile(path));
}

class TrimByVersion : public ::testing::TestWithParam<std::uint16_t> {};

// With a system version under 220, loading trims spaces and control characters from both ends of
// the part's sinacd, catalogcd and DesignCode. From 220 on they are kept as stored.
TEST_P(TrimByVersion, OlderProgramsTrimTheFirstPartsCodes)
{
    QByteArray body = header607(1);
    QByteArray rec(kPart, '\0');
    // Part offsets: sinacd 64, catalogcd 320, DesignCode 2555 and partsname 576. Each value has
    // blanks or a control character at one or both ends.
    put(rec, 64, " \tSFJ10-50 \r");
    put(rec, 320, "  CAT ");
    put(rec, 2555, "\x01NAVI-1 ");
    put(rec, 576, " name ");
    body += rec;
    const QString dir = testsupport::freshFolder("nvftrim");
    testsupport::writeFile(dir + "/t.nvf", fixtures::partFile("FNVF", 150, body));

    const std::uint16_t version = GetParam();
    TBrixoNVF nvf(nvfEnvIn(dir, version));
    TOrunFILE f;
    ASSERT_EQ(nvf.ReadFile(dir + "/t.nvf", f), 1);
    const TOrunParts &p = f.Parts[0];
    if (version < 220) {
        EXPECT_EQ(p.sinacd.bytes(), "SFJ10-50");
        EXPECT_EQ(p.catalogcd.bytes(), "CAT");
        EXPECT_EQ(p.DesignCode.bytes(), "NAVI-1");
    } else {
        EXPECT_EQ(p.sinacd.bytes(), " \tSFJ10-50 \r");
        EXPECT_EQ(p.DesignCode.bytes(), "\x01NAVI-1 ");
    }
    EXPECT_EQ(p.partsname.bytes(), " name "); // other fields are never trimmed
}

// 0 and 219 fall below the boundary; 220 and 2100 are at or above it.
INSTANTIATE_TEST_SUITE_P(Versions, TrimByVersion, ::testing::Values(0, 219, 220, 2100));

struct NaviCase {
    const char *sinacd;
    const char *catalogcd;
    const char *navicode; // already in the file
    const char *expected;
};

class NaviCodeOnLoad : public ::testing::TestWithParam<NaviCase> {};

// Writes one part and loads it. An empty navicode is filled from the codes and a stored one is
// kept, and a successful load sets FileName, LastDir and ReadDir from the file.
TEST_P(NaviCodeOnLoad, FillsAnEmptyNaviCode)
{
    const NaviCase c = GetParam();
    TOrunFILE image;
    image.PartCount.set(1);
    TOrunParts p;
    p.sinacd.setText(QString::fromUtf8(c.sinacd));
    p.catalogcd.setText(QString::fromUtf8(c.catalogcd));
    p.navicode.setText(QString::fromUtf8(c.navicode));
    image.Parts.push_back(p);
    const QString dir = testsupport::freshFolder("navi");
    TBrixoNVF nvf(nvfEnvIn(dir));
    nvf.WriteFile(dir + "/n.nvf", image);

    ASSERT_TRUE(nvf.LoadFromFile(dir + "/n.nvf"));
    EXPECT_EQ(nvf.fileData().Parts[0].navicode.text(), QString::fromUtf8(c.expected));
    EXPECT_EQ(nvf.FileName, dir + "/n.nvf");
    EXPECT_EQ(nvf.LastDir, dir);
    EXPECT_EQ(nvf.ReadDir, dir);
}

// With a catalog code, each row takes the text before its first dash, or the whole code if there
// is no dash. The fifth row is the exception and takes SFJ10 from sinacd. Without a catalog code
// the prefix comes from sinacd, cut to 16 ASCII or eight full-width characters.
INSTANTIATE_TEST_SUITE_P(Codes, NaviCodeOnLoad,
                         ::testing::Values(NaviCase{"KAPA1-123-4", "TFMB20-100-K", "", "TFMB20"},
                                           NaviCase{"B1-0001", "SFJ10-50", "", "SFJ10"},
                                           NaviCase{"K1-77", "PSFG8-20", "", "PSFG8"},
                                           NaviCase{"QEX-9", "HBLT", "", "HBLT"},
                                           NaviCase{"SFJ10-50-M5", "OTHER-1", "", "SFJ10"},
                                           NaviCase{"NODASH", "", "", "NODASH"},
                                           NaviCase{"ABCDEFGHIJKLMNOPQRS-1", "", "", "ABCDEFGHIJKLMNOP"},
                                           NaviCase{"ＡＢＣＤＥＦＧＨＩ-1", "", "", "ＡＢＣＤＥＦＧＨ"},
                                           NaviCase{"SFJ10-50", "", "KEPT", "KEPT"}));

// Writes fail once a file grows past a few KiB, as on a full disk.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored so that a write past the soft limit fails with an error instead of ending
    // the process, and then RLIMIT_FSIZE is lowered. The old handler and limit are kept for the
    // destructor.
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is restored before the handler, so no write under the low limit can raise the
    // signal once its default action is back.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};

// A save that fails partway must leave the old file's bytes in place and no other file in the
// folder.
TEST(NvfFile, FailedSaveKeepsTheOldFile)
{
    const QString dir = testsupport::freshFolder("nvfsave");
    const QString path = dir + "/part.nvf";
    TBrixoNVF nvf(nvfEnvIn(dir));
    TOrunFILE good = fullImage();
    nvf.WriteFile(path, good);
    const QByteArray before = testsupport::readFile(path);

    TOrunFILE big = fullImage();
    // 1 MiB of random bytes barely compresses, so the body passes the 64 KiB limit and the write
    // fails.
    big.Parts[0].Blob.resize(1 << 20);
    for (auto &b : big.Parts[0].Blob)
        b = std::uint8_t(QRandomGenerator::global()->generate());
    big.Parts[0].BlobLength.set(1 << 20);
    {
        // The limit holds only inside this block; the destructor lifts it before the checks below
        // read the folder.
        FileSizeLimit limit(64 * 1024);
        EXPECT_THROW(nvf.WriteFile(path, big), PartFileError);
    }
    EXPECT_EQ(testsupport::readFile(path), before);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"part.nvf"}); // no temporary left behind
}

// The parent is a plain file, so creating the target fails. The thrown message starts with the
// fixed text followed by the path.
TEST(NvfFile, UnwritablePathThrows)
{
    const QString dir = testsupport::freshFolder("nvfunwritable");
    testsupport::writeFile(dir + "/plain", "a file, not a folder");
    TBrixoNVF nvf(nvfEnvIn(dir));
    TOrunFILE image = fullImage();
    try {
        nvf.WriteFile(dir + "/plain/part.nvf", image);
        FAIL() << "no exception";
    } catch (const PartFileError &e) {
        EXPECT_TRUE(
            e.message().startsWith(QStringLiteral("ファイルを保存できませんでした：") + dir + "/plain/part.nvf"));
    }
}

// A blob length one past the 300 bytes held, and a part count of three with two parts, each throw
// before anything is written, so the folder stays empty.
TEST(NvfFile, WriterRefusesWhatTheImageDoesNotHold)
{
    const QString dir = testsupport::freshFolder("nvfrefuse");
    TBrixoNVF nvf(nvfEnvIn(dir));
    TOrunFILE blobTooLong = fullImage();
    blobTooLong.Parts[0].BlobLength.set(301);
    EXPECT_THROW(nvf.WriteFile(dir + "/a.nvf", blobTooLong), PartFileError);
    TOrunFILE tooManyParts = fullImage();
    tooManyParts.PartCount.set(3);
    EXPECT_THROW(nvf.WriteFile(dir + "/b.nvf", tooManyParts), PartFileError);
    EXPECT_TRUE(QDir(dir).isEmpty());
}

// 256 characters are refused with ErrorText and no dialog. 255 characters pass, and the dialog's
// answer comes back in saved.
TEST(NvfDialogs, SaveRefusesALongNameWithoutADialog)
{
    fixtures::FakeFileDialogs dialogs;
    dialogs.answer = testsupport::freshFolder("nvfdlg") + "/x.nvf";
    TBrixoNVF nvf(nvfEnvIn(testsupport::runRoot(), 2100, &dialogs));
    QString saved;
    const QString name(256, u'a');
    EXPECT_FALSE(nvf.SaveWithDialog(name, saved, true));
    EXPECT_EQ(nvf.ErrorText, QStringLiteral("ファイルパスが長すぎます（MAX255文字以内）\r\n") + name);
    EXPECT_TRUE(dialogs.saved.isEmpty());
    EXPECT_TRUE(nvf.SaveWithDialog(QString(255, u'a'), saved, true));
    EXPECT_EQ(saved, dialogs.answer);
}

// A cancelled dialog gives false and writes nothing. The second call writes a file that reads back
// with code 1.
TEST(NvfDialogs, SaveAsNewStartsInThePartFolderAndWrites)
{
    const QString root = testsupport::freshFolder("nvfnew");
    fixtures::FakeFileDialogs dialogs;
    TBrixoNVF nvf(nvfEnvIn(root, 2100, &dialogs));
    QString saved;
    EXPECT_FALSE(nvf.SaveWithDialog("部品.nvf", saved, true)); // cancelled
    ASSERT_EQ(dialogs.saved.size(), 1);
    const FileDialogOptions o = dialogs.saved[0];
    EXPECT_EQ(o.title, QStringLiteral("部品を名前を付けて保存"));
    EXPECT_EQ(o.startDir, root + "/parts");
    EXPECT_TRUE(QDir(root + "/parts").exists());
    EXPECT_EQ(o.proposedName, QStringLiteral("部品.nvf"));
    EXPECT_EQ(o.defaultSuffix, "nvf");
    EXPECT_EQ(o.filter, QStringLiteral("ﾌﾞﾘｸｿﾌｧｲﾙ (*.nvf;*.bkt;*.odr)|*.nvf;*.bkt;*.odr|全てのﾌｧｲﾙ (*.*)|*.*"));

    dialogs.answer = root + "/parts/部品.nvf";
    ASSERT_TRUE(nvf.SaveWithDialog("部品.nvf", saved, true));
    EXPECT_EQ(saved, dialogs.answer);
    TOrunFILE back;
    EXPECT_EQ(nvf.ReadFile(saved, back), 1);
}

// An overwrite starts in the name's own folder and proposes only the file name.
TEST(NvfDialogs, OverwriteStartsInTheNamesFolder)
{
    const QString root = testsupport::freshFolder("nvfover");
    fixtures::FakeFileDialogs dialogs;
    TBrixoNVF nvf(nvfEnvIn(root, 2100, &dialogs));
    QString saved;
    nvf.SaveWithDialog(root + "/mine/a.nvf", saved, false);
    ASSERT_EQ(dialogs.saved.size(), 1);
    EXPECT_EQ(dialogs.saved[0].title, QStringLiteral("部品を上書き保存"));
    EXPECT_EQ(dialogs.saved[0].startDir, root + "/mine");
    EXPECT_EQ(dialogs.saved[0].proposedName, "a.nvf");
}

TEST(NvfDialogs, OpenReadsTheChosenFile)
{
    const QString root = testsupport::freshFolder("nvfopen");
    fixtures::FakeFileDialogs dialogs;
    TBrixoNVF nvf(nvfEnvIn(root, 2100, &dialogs));
    // With no answer set the dialog is cancelled and nothing loads.
    EXPECT_FALSE(nvf.OpenWithDialog());
    ASSERT_EQ(dialogs.opened.size(), 1);
    EXPECT_EQ(dialogs.opened[0].startDir, root + "/parts");
    EXPECT_EQ(dialogs.opened[0].filter, QStringLiteral("ﾌﾞﾘｸｿ部品ﾌｧｲﾙ (*.nvf)|*.nvf|全てのﾌｧｲﾙ (*.*)|*.*"));

    testsupport::writeFile(root + "/in/p.nvf", validFile());
    dialogs.answer = root + "/in/p.nvf";
    ASSERT_TRUE(nvf.OpenWithDialog());
    EXPECT_EQ(nvf.fileData().Parts[0].sinacd.bytes(), "SFJ10-50");
    EXPECT_EQ(nvf.ReadDir, root + "/in");

    testsupport::writeFile(root + "/other/bad.nvf", "text");
    dialogs.answer = root + "/other/bad.nvf";
    EXPECT_FALSE(nvf.OpenWithDialog());
    // The third dialog started in /in, the folder of the previous choice. The failed open then
    // moves LastDir to /other but leaves ReadDir and the loaded part as they were.
    EXPECT_EQ(dialogs.opened.last().startDir, root + "/in");
    EXPECT_EQ(nvf.LastDir, root + "/other");
    EXPECT_EQ(nvf.ReadDir, root + "/in");
    EXPECT_EQ(nvf.fileData().Parts[0].sinacd.bytes(), "SFJ10-50");
}

// Each 'description|patterns' pair becomes Qt's 'description (patterns)', with ';' between
// patterns turned into a space and pairs joined by ';;'. A description that already carries its
// list in parentheses keeps a single list, and a bare description gets the patterns appended.
TEST(FileDialogs, FiltersInQtForm)
{
    EXPECT_EQ(toQtNameFilter(QStringLiteral("ﾌﾞﾘｸｿﾌｧｲﾙ (*.nvf;*.bkt;*.odr)|*.nvf;*.bkt;*.odr|全てのﾌｧｲﾙ (*.*)|*.*")),
              QStringLiteral("ﾌﾞﾘｸｿﾌｧｲﾙ (*.nvf *.bkt *.odr);;全てのﾌｧｲﾙ (*.*)"));
    EXPECT_EQ(toQtNameFilter("Drawings|*.dxf"), "Drawings (*.dxf)");
}

} // namespace
