/*
 * Reads and writes the bracket design file. The 4-byte magic and 2-byte version are stored raw,
 * and the rest of the header image, each part record and its blob go into one deflated body.
 * decodeBkt inflates the body and rebuilds the header image around the first 6 raw bytes. It then
 * reads each part in the layout its version selects, converting versions 100 and 110. TBrixoBKT
 * keeps one file image and the folders used by its open and save dialogs.
 */
#include "BrixoBKT.h"

#include "PartFileBody.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <cstring>

namespace brixo {

namespace {

constexpr char kMagic[4] = {'F', 'B', 'K', 'T'};
// Bytes 6 to 611 of the file image.
constexpr std::size_t kHeaderFrom = offsetof(PeltFileHeader, reserved);
// The header image minus its first 6 bytes; the static_assert pins it at 606 bytes.
constexpr std::size_t kHeaderBytes = recordBytes<PeltFileHeader> - kHeaderFrom;
constexpr std::size_t kPartBytes = recordBytes<PeltPartsRecord>;
static_assert(kHeaderBytes == 606);

// Pipe-separated pairs of a label and its file pattern.
const QString kFilter = QStringLiteral("ﾌﾞﾗｸｿ設計ﾌｧｲﾙ (*.bkt)|*.bkt|全てのﾌｧｲﾙ (*.*)|*.*");

// The record of an old layout from the stream, its blob and the conversion.
template <class Old> bool readOldPart(BodyReader &in, TPeltParts &part)
{
    // Reads one record in the old layout and converts it into the current part fields; the caller
    // then reads the blob that follows.
    const std::uint8_t *r = nullptr;
    if (!in.take(recordBytes<Old>, r))
        return false;
    Old old{};
    loadRecord(old, r);
    static_cast<PeltPartsRecord &>(part) = convertPeltPart(old);
    return true;
}

} // namespace

QByteArray encodeBkt(TPeltFILE &file)
{
    // Encoding stamps the magic and the current version into the caller's image before it is
    // stored.
    std::memcpy(file.Magic.b, kMagic, 4);
    file.Version.set(kBktVersion);
    std::array<std::uint8_t, recordBytes<PeltFileHeader>> header;
    storeRecord(static_cast<const PeltFileHeader &>(file), header.data());
    // The body starts after the magic and version, which are written raw below.
    std::vector<std::uint8_t> body(header.begin() + kHeaderFrom, header.end());
    // Parts are written by the header's PartCount.
    appendParts<PeltPartsRecord>(body, file.Parts, file.PartCount.get());

    QByteArray out(kMagic, 4);
    out.append(char(file.Version.b[0])).append(char(file.Version.b[1]));
    out.append(deflateBody(body));
    return out;
}

int decodeBkt(const QByteArray &bytes, TPeltFILE &file)
{
    // The output is reset first, so on any failure the caller holds an empty image.
    file = TPeltFILE();
    if (const int rc = checkPartFileStart(bytes, kMagic, file.Magic); rc != kPartFileRead)
        return rc;
    // The body is everything after the 6 raw bytes.
    const auto body = inflateBody(bytes.constData() + 6, std::size_t(bytes.size() - 6));
    if (!body)
        return kPartFileFailed;
    BodyReader in(*body);

    TPeltFILE read;
    std::array<std::uint8_t, recordBytes<PeltFileHeader>> header{};
    // The raw magic and version are copied into the image, so they load from the file itself.
    std::memcpy(header.data(), bytes.constData(), 6);
    const std::uint8_t *h = nullptr;
    if (!in.take(kHeaderBytes, h))
        return kPartFileFailed;
    std::copy_n(h, kHeaderBytes, header.begin() + kHeaderFrom);
    loadRecord(static_cast<PeltFileHeader &>(read), header.data());

    // The version is tested per part: a newer file without parts still reads.
    const std::uint16_t version = read.Version.get();
    // Parts are sized from the header's count; the version is tested inside the loop, so a newer
    // file with zero parts still reads.
    read.Parts.resize(read.PartCount.get());
    for (TPeltParts &p : read.Parts) {
        if (version > kBktVersion)
            return kPartFileFailed;
        bool ok = true;
        if (version == kBktVersion) {
            const std::uint8_t *r = nullptr;
            ok = in.take(kPartBytes, r);
            if (ok)
                loadRecord(static_cast<PeltPartsRecord &>(p), r);
        } else if (version == 110) {
            ok = readOldPart<TPeltParts_V110>(in, p);
        } else if (version == 100) {
            ok = readOldPart<TPeltParts_V100>(in, p);
        } else {
            continue; // a version without a layout: the part stays zero-filled
        }
        // A blob follows each record that was read.
        if (!ok || !takeBlob(in, p))
            return kPartFileFailed;
    }
    // The output is replaced only when every part has been read.
    file = std::move(read);
    return kPartFileRead;
}

TBrixoBKT::TBrixoBKT(const PartFileEnv &env) : TBrixoRWFile(env)
{
    Clear();
}

void TBrixoBKT::Clear()
{
    LastDir.clear();
    ReadDir.clear();
    file_ = TPeltFILE();
    file_.Parts.resize(1);
}

int TBrixoBKT::ReadFile(const QString &path, TPeltFILE &out)
{
    return readPartFile(path, out, decodeBkt);
}

int TBrixoBKT::WriteFile(const QString &path, TPeltFILE &file)
{
    writeFileSafely(path, encodeBkt(file));
    return kPartFileRead;
}

int TBrixoBKT::OpenWithDialog()
{
    FileDialogOptions options;
    options.filter = kFilter;
    // The dialog starts in the last folder chosen, else in BracketDir.
    options.startDir = LastDir.isEmpty() ? BracketDir : LastDir;
    const QString chosen = chooseOpen(options);
    if (chosen.isEmpty())
        return kPartFileCancelled;
    // LastDir and FileName change even when the read below fails.
    LastDir = folderOf(chosen);
    FileName = chosen;
    TPeltFILE read;
    const int rc = ReadFile(chosen, read);
    if (rc != kPartFileRead)
        return rc;
    // A file with zero parts is refused, so file_ keeps its previous image.
    if (read.Parts.empty())
        return kPartFileFailed;
    file_ = std::move(read);
    // ReadDir changes only after a successful read.
    ReadDir = LastDir;
    return rc;
}

bool TBrixoBKT::SaveWithDialog(const QString &name, QString &savedPath, bool asNew)
{
    // A name longer than kMaxDialogPath returns false without showing a dialog.
    if (name.size() > kMaxDialogPath)
        return false;
    FileDialogOptions options;
    options.filter = kFilter;
    options.defaultSuffix = QStringLiteral("bkt");
    if (asNew) {
        // Save-as starts in BracketDir while nothing has been read, otherwise in LastDir, and the
        // folder is created if missing.
        options.startDir = ReadDir.isEmpty() ? BracketDir : LastDir;
        if (!options.startDir.isEmpty())
            QDir().mkpath(options.startDir);
        options.title = QStringLiteral("ブラケット設計情報を名前を付けて保存");
        options.proposedName = name;
    } else {
        // Overwrite starts in the name's folder with the name part proposed, falling back to
        // BracketDir when the name has no folder.
        options.startDir = folderOf(name);
        if (options.startDir.isEmpty())
            options.startDir = BracketDir;
        options.title = QStringLiteral("ブラケット設計情報を上書き保存");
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
