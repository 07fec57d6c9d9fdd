#pragma once
// .nvf part files: "FNVF", a 16-bit format version, then one zlib stream of
// the file image's header bytes, the extension block when flagged, and each
// part's record bytes followed by its blob.
#include "shared/records/OrunParts.h"
#include "shared/records/PartFileImage.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace brixo {

constexpr std::uint16_t kNvfVersion = 150;

// The bytes of a .nvf file of the image; sets its Magic and Version. Throws
// PartFileError when the image declares more parts or blob bytes than it holds.
QByteArray encodeNvf(TOrunFILE &file);

// Reads the bytes of a .nvf file: kPartFileRead, kPartFileWrongMagic (the
// image then holds only the magic bytes) or kPartFileFailed (a cleared image).
// A body that inflates past maxBody fails and sets tooLarge.
int decodeNvf(const QByteArray &bytes, TOrunFILE &file, std::size_t maxBody = kMaxPartFileBody,
              bool *tooLarge = nullptr);

class TBrixoNVF : public TPartFileImage<TOrunFILE> {
public:
    explicit TBrixoNVF(const PartFileEnv &env);

    // Reads into the image; false (the image unchanged) unless the file reads
    // with at least one part.
    bool LoadFromFile(const QString &path);
    bool OpenWithDialog() { return openWithDialog() == kPartFileRead; }

protected:
    void afterRead(const QString &path, TOrunFILE &file) override;
};

// The navi code a part without one takes: the text before the first "-" of
// its order code, or of its catalogue code for short and add-on codes.
std::string deriveNaviCode(const OrunPartsRecord &part);
// Gives the first part of a file read by name its navi code when it has none,
// as LoadFromFile does.
void completeNaviCode(TOrunFILE &file);

} // namespace brixo
