/*
 * Reads and writes .nvf part file images. decodeNvf rejects versions newer than kNvfVersion.
 * readNvfBody then rebuilds the header record, reads the extension block only when ExtFlag is set,
 * and reads each part with its version's record size and blob presence. TBrixoNVF's afterRead
 * records the source path and trims the first part's codes below system version 220, and
 * LoadFromFile also fills in the first part's navi code.
 */
#include "shared/records/BrixoNVF.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace brixo {

namespace {

constexpr char kNvfMagic[4] = {'F', 'N', 'V', 'F'};
// Bytes 6 to 612 of the file image: reserved bytes, PartCount, FileNote, ExtFlag.
constexpr std::size_t kNvfHeaderFrom = offsetof(OrunFileHeader, reserved);
constexpr std::size_t kNvfHeaderBytes = offsetof(OrunFileHeader, ExtBlock) - kNvfHeaderFrom;
constexpr std::size_t kExtBytes = sizeof(OrunFileHeader::ExtBlock);
constexpr std::size_t kNvfPartBytes = recordBytes<OrunPartsRecord>;
static_assert(kNvfHeaderBytes == 607 && kExtBytes == 901);

struct VersionLayout {
    std::size_t recordBytes;
    bool hasBlob;
};

// Record size and blob presence per version: 120 and 130 records carry no blob, 140 has one, and
// any other version, the current 150 included, uses the current record.
VersionLayout layoutOf(std::uint16_t version)
{
    switch (version) {
    case 140:
        return {6131, true};
    case 130:
        return {3852, false};
    case 120:
        return {3854, false};
    default:
        return {kNvfPartBytes, true};
    }
}

// Leading and trailing blanks and control characters; CP932 trail bytes are
// never below 0x40, so cutting bytes at the ends keeps characters whole.
template <std::size_t N> void trimText(FixedText<N> &t)
{
    std::string_view s = t.bytes();
    while (!s.empty() && std::uint8_t(s.front()) <= 0x20)
        s.remove_prefix(1);
    while (!s.empty() && std::uint8_t(s.back()) <= 0x20)
        s.remove_suffix(1);
    const std::string kept(s);
    t.setBytes(kept);
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

QByteArray encodeNvf(TOrunFILE &file)
{
    // The extension block is written only when ExtFlag is set, the same test readNvfBody makes
    // when reading.
    return encodePartFile<OrunFileHeader, OrunPartsRecord>(file, kNvfMagic, kNvfVersion, kNvfHeaderFrom,
                                                           kNvfHeaderBytes + (file.ExtFlag.get() ? kExtBytes : 0));
}

namespace {

bool readNvfBody(BodyStream &in, std::uint16_t version, TOrunFILE &read)
{
    std::array<std::uint8_t, recordBytes<OrunFileHeader>> header{};
    std::memcpy(header.data(), kNvfMagic, 4);
    // The version is rebuilt little-endian, low byte first, from the value decodeNvf already read,
    // so loadRecord sets Version as it is in the file.
    header[4] = std::uint8_t(version & 0xFF);
    header[5] = std::uint8_t(version >> 8);
    if (!in.read(header.data() + kNvfHeaderFrom, kNvfHeaderBytes))
        return false;
    // The ExtFlag byte of the header just read decides whether the extension block follows in the
    // stream.
    if (header[offsetof(OrunFileHeader, ExtFlag)] != 0 &&
        !in.read(header.data() + kNvfHeaderFrom + kNvfHeaderBytes, kExtBytes))
        return false;
    loadRecord(static_cast<OrunFileHeader &>(read), header.data());

    const VersionLayout layout = layoutOf(version);
    read.Parts.resize(read.PartCount.get());
    std::array<std::uint8_t, kNvfPartBytes> rec;
    for (TOrunParts &p : read.Parts) {
        // Cleared for every part, so a shorter old record leaves the remaining fields zero instead
        // of holding the previous part's bytes.
        rec.fill(0);
        if (!in.read(rec.data(), layout.recordBytes))
            return false;
        loadRecord(static_cast<OrunPartsRecord &>(p), rec.data());
        // A blob-less version may hold any BlobLength in its record; setting 0 keeps encodeNvf
        // from demanding blob bytes the part never had.
        if (!layout.hasBlob)
            p.BlobLength.set(0);
        else if (!takeBlob(in, p))
            return false;
    }
    return in.finish();
}

} // namespace

int decodeNvf(const QByteArray &bytes, TOrunFILE &file, std::size_t maxBody, bool *tooLarge)
{
    file = TOrunFILE();
    if (const int rc = checkPartFileStart(bytes, kNvfMagic, file.Magic); rc != kPartFileRead)
        return rc;
    LeU16 version;
    std::memcpy(version.b, bytes.constData() + 4, 2);
    // Unlike .bkt, a newer version fails here even when the file has no parts.
    if (version.get() > kNvfVersion)
        return kPartFileFailed;

    BodyStream in(bytes.constData() + 6, std::size_t(bytes.size() - 6), maxBody);
    TOrunFILE read;
    if (!readNvfBody(in, version.get(), read)) {
        if (tooLarge)
            *tooLarge = in.tooLarge();
        return kPartFileFailed;
    }
    file = std::move(read);
    return kPartFileRead;
}

std::string deriveNaviCode(const OrunPartsRecord &part)
{
    std::string_view code = part.sinacd.bytes();
    for (std::string_view prefix : {"B1-", "K1-", "QEX-", "KAPA1-"})
        if (startsWith(code, prefix)) {
            code = part.catalogcd.bytes();
            break;
        }
    // When there is no '-', find gives npos and substr keeps the whole code. Example: sinacd
    // "B1-77" with catalogcd "AB12-3" gives "AB12"; sinacd "CD5-1-2" gives "CD5".
    return std::string(code.substr(0, code.find('-')));
}

void completeNaviCode(TOrunFILE &file)
{
    if (file.Parts.empty())
        return;
    TOrunParts &first = file.Parts.front();
    if (first.navicode.empty())
        first.navicode.setBytes(deriveNaviCode(first));
}

const PartFileFormat<TOrunFILE> kNvfFormat{
    encodeNvf,
    decodeNvf,
    QStringLiteral("ﾌﾞﾘｸｿ部品ﾌｧｲﾙ (*.nvf)|*.nvf|全てのﾌｧｲﾙ (*.*)|*.*"),
    QStringLiteral("ﾌﾞﾘｸｿﾌｧｲﾙ (*.nvf;*.bkt;*.odr)|*.nvf;*.bkt;*.odr|全てのﾌｧｲﾙ (*.*)|*.*"),
    QStringLiteral("nvf"),
    QStringLiteral("部品を名前を付けて保存"),
    QStringLiteral("部品を上書き保存"),
    &TBrixoRWFile::PartDir,
};

TBrixoNVF::TBrixoNVF(const PartFileEnv &env) : TPartFileImage(env, kNvfFormat) {}

void TBrixoNVF::afterRead(const QString &path, TOrunFILE &file)
{
    file.SourcePath = path;
    if (sysVersionNo_ < 220 && !file.Parts.empty()) {
        TOrunParts &first = file.Parts.front();
        trimText(first.sinacd);
        trimText(first.catalogcd);
        trimText(first.DesignCode);
    }
}

bool TBrixoNVF::LoadFromFile(const QString &path)
{
    try {
        LastDir = folderOf(path);
        // LastDir and FileName are set before the read, so they keep this path even when the read
        // fails.
        FileName = path;
        if (readIntoImage(path) != kPartFileRead)
            return false;
        completeNaviCode(file_);
        return true;
    } catch (const std::exception &e) {
        reportError(QString::fromStdString(e.what()));
        return false;
    }
}

} // namespace brixo
