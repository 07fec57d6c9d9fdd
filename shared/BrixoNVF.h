#pragma once
// .nvf part files: "FNVF", a 16-bit format version, then one zlib stream of
// the file image's header bytes, the extension block when flagged, and each
// part's record bytes followed by its blob.
#include "BrixoRWFile.h"
#include "OrunParts.h"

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
int decodeNvf(const QByteArray &bytes, TOrunFILE &file);

class TBrixoNVF : public TBrixoRWFile {
public:
    explicit TBrixoNVF(const PartFileEnv &env);

    // An empty image with one zero-filled part.
    void Clear();
    void GetFileData(TOrunFILE &out) const { out = file_; }
    void SetFileData(const TOrunFILE &in) { file_ = in; }
    const TOrunFILE &fileData() const { return file_; }

    int ReadFile(const QString &path, TOrunFILE &out);
    // Returns 1; throws PartFileError when the file cannot be written.
    int WriteFile(const QString &path, TOrunFILE &file);

    // Reads into the image; false (the image unchanged) unless the file reads
    // with at least one part.
    bool LoadFromFile(const QString &path);
    bool OpenWithDialog();
    // Throws PartFileError when the chosen file cannot be written.
    bool SaveWithDialog(const QString &name, QString &savedPath, bool asNew) override;

    QString LastDir; // folder of the last file chosen or read by name
    QString ReadDir; // folder of the last file read successfully

private:
    bool readIntoImage(const QString &path);

    TOrunFILE file_;
};

// The navi code a part without one takes: the text before the first "-" of
// its order code, or of its catalogue code for short and add-on codes.
std::string deriveNaviCode(const OrunPartsRecord &part);

} // namespace brixo
