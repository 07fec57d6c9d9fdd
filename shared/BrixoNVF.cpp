/*
 * Reads and writes the part file. It uses the bracket file's frame of a raw magic and version
 * followed by one deflated body. Here an extension block follows the header when ExtFlag is set,
 * and versions 120 to 140 use other record sizes, 120 and 130 without blobs. TBrixoNVF loads a
 * file into its image, trims the first part's codes when sysVersionNo_ is below 220, and fills an
 * empty navicode from that part's codes. Its open and save dialogs work like the bracket class's.
 */
#include "BrixoNVF.h"

#include "PartFileBody.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <cstring>

namespace brixo {

namespace {

constexpr char kMagic[4] = {'F', 'N', 'V', 'F'};
// Bytes 6 to 612 of the file image: reserved bytes, PartCount, FileNote, ExtFlag.
constexpr std::size_t kHeaderFrom = offsetof(OrunFileHeader, reserved);
// The header runs up to ExtFlag inclusive, 607 bytes; the 901-byte extension block follows only
// when ExtFlag is set.
constexpr std::size_t kHeaderBytes = offsetof(OrunFileHeader, ExtBlock) - kHeaderFrom;
constexpr std::size_t kExtBytes = sizeof(OrunFileHeader::ExtBlock);
constexpr std::size_t kPartBytes = recordBytes<OrunPartsRecord>;
static_assert(kHeaderBytes == 607 && kExtBytes == 901);

const QString kOpenFilter = QStringLiteral("ﾌﾞﾘｸｿ部品ﾌｧｲﾙ (*.nvf)|*.nvf|全てのﾌｧｲﾙ (*.*)|*.*");
// The save dialog also offers .bkt and .odr names, but WriteFile always writes this format.
const QString kSaveFilter = QStringLiteral("ﾌﾞﾘｸｿﾌｧｲﾙ (*.nvf;*.bkt;*.odr)|*.nvf;*.bkt;*.odr|全てのﾌｧｲﾙ (*.*)|*.*");

struct VersionLayout {
    std::size_t recordBytes;
    bool hasBlob;
};

// 140 reads 6131-byte records with blobs, 130 reads 3852 and 120 reads 3854 bytes without blobs;
// any other version reads the current record size with blobs.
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
        return {kPartBytes, true};
    }
}

// Leading and trailing blanks and control characters; CP932 trail bytes are
// never below 0x40, so cutting bytes at the ends keeps characters whole.
template <std::size_t N> void trimText(FixedText<N> &t)
{
    // Bytes up to 0x20 go from both ends: "  AB-1\0\0" keeps "AB-1", since NUL padding counts as
    // blank.
    std::string_view s = t.bytes();
    while (!s.empty() && std::uint8_t(s.front()) <= 0x20)
        s.remove_prefix(1);
    while (!s.empty() && std::uint8_t(s.back()) <= 0x20)
        s.remove_suffix(1);
    // The kept bytes are copied first because s still points into t, which setBytes rewrites.
    const std::string kept(s);
    t.setBytes(kept);
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    // substr clamps to the string's length, so a string shorter than the prefix just compares
    // unequal.
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

QByteArray encodeNvf(TOrunFILE &file)
{
    std::memcpy(file.Magic.b, kMagic, 4);
    file.Version.set(kNvfVersion);
    std::array<std::uint8_t, recordBytes<OrunFileHeader>> header;
    storeRecord(static_cast<const OrunFileHeader &>(file), header.data());
    const auto from = header.begin() + kHeaderFrom;
    // The extension bytes go into the body only when ExtFlag is set, as decodeNvf expects.
    std::vector<std::uint8_t> body(from, from + kHeaderBytes + (file.ExtFlag.get() ? kExtBytes : 0));
    appendParts<OrunPartsRecord>(body, file.Parts, file.PartCount.get());

    QByteArray out(kMagic, 4);
    out.append(char(file.Version.b[0])).append(char(file.Version.b[1]));
    out.append(deflateBody(body));
    return out;
}

int decodeNvf(const QByteArray &bytes, TOrunFILE &file)
{
    file = TOrunFILE();
    if (const int rc = checkPartFileStart(bytes, kMagic, file.Magic); rc != kPartFileRead)
        return rc;
    LeU16 version;
    std::memcpy(version.b, bytes.constData() + 4, 2);
    // The version is checked before inflating, so a newer file fails even with zero parts.
    if (version.get() > kNvfVersion)
        return kPartFileFailed;

    const auto body = inflateBody(bytes.constData() + 6, std::size_t(bytes.size() - 6));
    if (!body)
        return kPartFileFailed;
    BodyReader in(*body);

    TOrunFILE read;
    std::array<std::uint8_t, recordBytes<OrunFileHeader>> header{};
    std::memcpy(header.data(), kMagic, 4);
    std::memcpy(header.data() + 4, version.b, 2);
    const std::uint8_t *h = nullptr;
    if (!in.take(kHeaderBytes, h))
        return kPartFileFailed;
    std::copy_n(h, kHeaderBytes, header.begin() + kHeaderFrom);
    // ExtFlag is read from the raw image before loadRecord, because it decides whether 901 more
    // bytes follow.
    if (header[offsetof(OrunFileHeader, ExtFlag)] != 0) {
        const std::uint8_t *ext = nullptr;
        if (!in.take(kExtBytes, ext))
            return kPartFileFailed;
        std::copy_n(ext, kExtBytes, header.begin() + kHeaderFrom + kHeaderBytes);
    }
    loadRecord(static_cast<OrunFileHeader &>(read), header.data());

    const VersionLayout layout = layoutOf(version.get());
    const std::size_t count = read.PartCount.get();
    read.Parts.resize(count);
    std::array<std::uint8_t, kPartBytes> rec;
    for (TOrunParts &p : read.Parts) {
        const std::uint8_t *r = nullptr;
        if (!in.take(layout.recordBytes, r))
            return kPartFileFailed;
        // Shorter records are zero-padded to the current size, and the fill clears the previous
        // record's tail each time.
        rec.fill(0);
        std::copy_n(r, layout.recordBytes, rec.begin());
        loadRecord(static_cast<OrunPartsRecord &>(p), rec.data());
        if (!layout.hasBlob) {
            // Without a blob, BlobLength is forced to 0 so that no blob is claimed.
            p.BlobLength.set(0);
            continue;
        }
        if (!takeBlob(in, p))
            return kPartFileFailed;
    }
    file = std::move(read);
    return kPartFileRead;
}

std::string deriveNaviCode(const OrunPartsRecord &part)
{
    // Codes starting with "B1-", "K1-", "QEX-" or "KAPA1-" take catalogcd instead; the result is
    // the text before the first '-', for example "ABC-12" gives "ABC", and a code without '-' is
    // kept whole.
    std::string_view code = part.sinacd.bytes();
    for (std::string_view prefix : {"B1-", "K1-", "QEX-", "KAPA1-"})
        if (startsWith(code, prefix)) {
            code = part.catalogcd.bytes();
            break;
        }
    return std::string(code.substr(0, code.find('-')));
}

TBrixoNVF::TBrixoNVF(const PartFileEnv &env) : TBrixoRWFile(env)
{
    Clear();
}

void TBrixoNVF::Clear()
{
    LastDir.clear();
    ReadDir.clear();
    file_ = TOrunFILE();
    file_.Parts.resize(1);
}

int TBrixoNVF::ReadFile(const QString &path, TOrunFILE &out)
{
    const int result = readPartFile(path, out, decodeNvf);
    // SourcePath is set only after a successful read.
    if (result == kPartFileRead)
        out.SourcePath = path;
    // Only the first part is trimmed, and only when sysVersionNo_ is below 220.
    if (result == kPartFileRead && sysVersionNo_ < 220 && !out.Parts.empty()) {
        TOrunParts &first = out.Parts.front();
        trimText(first.sinacd);
        trimText(first.catalogcd);
        trimText(first.DesignCode);
    }
    return result;
}

int TBrixoNVF::WriteFile(const QString &path, TOrunFILE &file)
{
    writeFileSafely(path, encodeNvf(file));
    return kPartFileRead;
}

bool TBrixoNVF::readIntoImage(const QString &path)
{
    TOrunFILE read;
    // A failed read or a file with zero parts leaves file_ unchanged.
    if (ReadFile(path, read) != kPartFileRead || read.Parts.empty())
        return false;
    file_ = std::move(read);
    ReadDir = folderOf(path);
    return true;
}

bool TBrixoNVF::LoadFromFile(const QString &path)
{
    try {
        // LastDir and FileName change before the read, so a failed load still changes them.
        LastDir = folderOf(path);
        FileName = path;
        if (!readIntoImage(path))
            return false;
        TOrunParts &first = file_.Parts.front();
        // navicode is filled only when it is empty.
        if (first.navicode.empty())
            first.navicode.setBytes(deriveNaviCode(first));
        return true;
    } catch (const std::exception &e) {
        reportError(QString::fromStdString(e.what()));
        return false;
    }
}

bool TBrixoNVF::OpenWithDialog()
{
    FileDialogOptions options;
    options.filter = kOpenFilter;
    options.startDir = LastDir.isEmpty() ? PartDir : LastDir;
    const QString chosen = chooseOpen(options);
    if (chosen.isEmpty())
        return false;
    LastDir = folderOf(chosen);
    FileName = chosen;
    return readIntoImage(chosen);
}

bool TBrixoNVF::SaveWithDialog(const QString &name, QString &savedPath, bool asNew)
{
    if (name.size() > kMaxDialogPath) {
        // The reason is left in ErrorText for the caller, with the name on the next line.
        ErrorText = QStringLiteral("ファイルパスが長すぎます（MAX255文字以内）\r\n") + name;
        return false;
    }
    FileDialogOptions options;
    options.filter = kSaveFilter;
    options.defaultSuffix = QStringLiteral("nvf");
    if (asNew) {
        // Save-as starts in PartDir while nothing has been read, otherwise in LastDir, and the
        // folder is created if missing.
        options.startDir = ReadDir.isEmpty() ? PartDir : LastDir;
        if (!options.startDir.isEmpty())
            QDir().mkpath(options.startDir);
        options.title = QStringLiteral("部品を名前を付けて保存");
        options.proposedName = name;
    } else {
        // Unlike the bracket class, there is no PartDir fallback: a name with no folder leaves
        // startDir empty.
        options.startDir = folderOf(name);
        options.title = QStringLiteral("部品を上書き保存");
        options.proposedName = namePartOf(name);
    }
    const QString chosen = chooseSave(options);
    if (chosen.isEmpty())
        return false;
    // WriteFile's result is not checked.
    WriteFile(chosen, file_);
    savedPath = chosen;
    return true;
}

} // namespace brixo
