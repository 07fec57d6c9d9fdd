/*
 * Reads and writes .bkt bracket file images. decodeBkt clears the image, checks the magic with
 * checkPartFileStart, then inflates everything after byte 6 through a BodyStream. readBktBody
 * rebuilds the full header record from the file's first six bytes plus the streamed header bytes,
 * then reads each part by the file's version. encodeBkt goes through encodePartFile, and kFormat
 * hands both functions, the filter, the dialog titles and the bracket folder to the TPartFileImage
 * base of TBrixoBKT.
 */
#include "shared/records/BrixoBKT.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace brixo {

namespace {

constexpr char kMagic[4] = {'F', 'B', 'K', 'T'};
// Bytes 6 to 611 of the file image.
constexpr std::size_t kHeaderFrom = offsetof(PeltFileHeader, reserved);
constexpr std::size_t kHeaderBytes = recordBytes<PeltFileHeader> - kHeaderFrom;
constexpr std::size_t kPartBytes = recordBytes<PeltPartsRecord>;
static_assert(kHeaderBytes == 606);

const QString kFilter = QStringLiteral("ﾌﾞﾗｸｿ設計ﾌｧｲﾙ (*.bkt)|*.bkt|全てのﾌｧｲﾙ (*.*)|*.*");

// The record of an old layout from the stream, converted.
template <class Old> bool readOldPart(BodyStream &in, TPeltParts &part)
{
    std::array<std::uint8_t, recordBytes<Old>> r;
    if (!in.read(r.data(), r.size()))
        return false;
    Old old{};
    loadRecord(old, r.data());
    static_cast<PeltPartsRecord &>(part) = convertPeltPart(old);
    return true;
}

bool readBktBody(BodyStream &in, const char *start, TPeltFILE &read)
{
    // The first six bytes (magic and version) come from the file itself and the rest from the
    // inflated stream, so loadRecord sees the header as it was stored.
    std::array<std::uint8_t, recordBytes<PeltFileHeader>> header{};
    std::memcpy(header.data(), start, 6);
    if (!in.read(header.data() + kHeaderFrom, kHeaderBytes))
        return false;
    loadRecord(static_cast<PeltFileHeader &>(read), header.data());

    // The version is tested per part: a newer file without parts still reads.
    const std::uint16_t version = read.Version.get();
    // The header's PartCount sizes the list before any part is read; for versions 120, 110 and
    // 100, every part must then read in full or the whole read fails.
    read.Parts.resize(read.PartCount.get());
    for (TPeltParts &p : read.Parts) {
        if (version > kBktVersion)
            return false;
        bool ok = true;
        if (version == kBktVersion) {
            std::array<std::uint8_t, kPartBytes> r;
            ok = in.read(r.data(), r.size());
            if (ok)
                loadRecord(static_cast<PeltPartsRecord &>(p), r.data());
        } else if (version == 110) {
            ok = readOldPart<TPeltParts_V110>(in, p);
        } else if (version == 100) {
            ok = readOldPart<TPeltParts_V100>(in, p);
        } else {
            continue; // a version without a layout: the part stays zero-filled
        }
        if (!ok || !takeBlob(in, p))
            return false;
    }
    return in.finish();
}

} // namespace

QByteArray encodeBkt(TPeltFILE &file)
{
    return encodePartFile<PeltFileHeader, PeltPartsRecord>(file, kMagic, kBktVersion, kHeaderFrom, kHeaderBytes);
}

int decodeBkt(const QByteArray &bytes, TPeltFILE &file, std::size_t maxBody, bool *tooLarge)
{
    file = TPeltFILE();
    if (const int rc = checkPartFileStart(bytes, kMagic, file.Magic); rc != kPartFileRead)
        return rc;
    BodyStream in(bytes.constData() + 6, std::size_t(bytes.size() - 6), maxBody);
    TPeltFILE read;
    // On failure the partly read image is dropped, so file stays the cleared image; tooLarge
    // reports whether the stream hit maxBody.
    if (!readBktBody(in, bytes.constData(), read)) {
        if (tooLarge)
            *tooLarge = in.tooLarge();
        return kPartFileFailed;
    }
    file = std::move(read);
    return kPartFileRead;
}

const PartFileFormat<TPeltFILE> kFormat{
    encodeBkt,
    decodeBkt,
    kFilter,
    kFilter,
    QStringLiteral("bkt"),
    QStringLiteral("ブラケット設計情報を名前を付けて保存"),
    QStringLiteral("ブラケット設計情報を上書き保存"),
    &TBrixoRWFile::BracketDir,
};

TBrixoBKT::TBrixoBKT(const PartFileEnv &env) : TPartFileImage(env, kFormat) {}

} // namespace brixo
