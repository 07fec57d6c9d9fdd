#pragma once
// .bkt bracket files: "FBKT", a 16-bit format version, then one zlib stream of
// the file image's header bytes and each part's record bytes and blob. Parts
// of versions 100 and 110 are converted to the current layout when read.
#include "shared/records/PartFileImage.h"
#include "shared/records/PeltParts.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace brixo {

constexpr std::uint16_t kBktVersion = 120;

// The bytes of a .bkt file of the image; sets its Magic and Version. Throws
// PartFileError when the image declares more parts or blob bytes than it holds.
QByteArray encodeBkt(TPeltFILE &file);

// Reads the bytes of a .bkt file: kPartFileRead, kPartFileWrongMagic (the
// image then holds only the magic bytes) or kPartFileFailed (a cleared image).
// A body that inflates past maxBody fails and sets tooLarge.
int decodeBkt(const QByteArray &bytes, TPeltFILE &file, std::size_t maxBody = kMaxPartFileBody,
              bool *tooLarge = nullptr);

class TBrixoBKT : public TPartFileImage<TPeltFILE> {
public:
    explicit TBrixoBKT(const PartFileEnv &env);

    // The read's result, -9 when cancelled; a file without parts gives -99 and
    // leaves the image unchanged, as does any failed read.
    int OpenWithDialog() { return openWithDialog(); }
};

} // namespace brixo
