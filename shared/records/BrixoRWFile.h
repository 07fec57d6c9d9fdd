#pragma once
// Base of the part-file classes: the folders they start dialogs in, the file
// last chosen, the text of the last failure, and what the classes share.
#include "shared/orders/StokPrice.h"
#include "shared/records/FileDialogs.h"
#include "shared/records/PartFileBody.h"
#include "shared/records/RecordFields.h"
#include "shared/text/BrixoError.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace brixo {

// Results of the part-file readers.
enum PartFileResult : int {
    kPartFileRead = 1,
    kPartFileWrongMagic = 0,
    kPartFileMissing = -1,
    kPartFileCancelled = -9,
    kPartFileFailed = -99,
};

// What the classes take from the run-time status, and their window-side
// helpers; the status passes its values in.
struct PartFileEnv {
    QString programDir; // the program's folder
    QString dxfDir;
    QString partDir;
    QString bracketDir;
    std::uint16_t sysVersionNo = 0;  // the program's system version number
    IFileDialogs *dialogs = nullptr; // none: every dialog counts as cancelled
    ErrorSink showError;             // the program's error reporter
};

// A write that failed or was refused; the previous file is left as it was.
class PartFileError : public TBrixoError {
public:
    using TBrixoError::TBrixoError;
};

// Appends the first count parts of an image to a file body: each part's
// record bytes, then BlobLength bytes of its blob when that is above 0.
// Refuses an image that declares more parts or blob bytes than it holds.
template <PackedRecord Record, class Part>
void appendParts(std::vector<std::uint8_t> &body, const std::vector<Part> &parts, std::size_t count)
{
    if (count > parts.size())
        throw PartFileError(
            QStringLiteral("部品数 %1 に対して部品が %2 件しかありません").arg(count).arg(parts.size()));
    std::size_t total = body.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t blob = parts[i].BlobLength.get();
        if (blob > 0 && std::size_t(blob) > parts[i].Blob.size())
            throw PartFileError(QStringLiteral("部品 %1 のデータ長 %2 が実際のデータ %3 バイトを超えています")
                                    .arg(i + 1)
                                    .arg(blob)
                                    .arg(parts[i].Blob.size()));
        total += recordBytes<Record> + std::size_t(std::max(blob, 0));
    }
    body.reserve(total);
    std::array<std::uint8_t, recordBytes<Record>> rec;
    for (std::size_t i = 0; i < count; ++i) {
        const Part &p = parts[i];
        storeRecord(static_cast<const Record &>(p), rec.data());
        body.insert(body.end(), rec.begin(), rec.end());
        if (const std::int32_t blob = p.BlobLength.get(); blob > 0)
            body.insert(body.end(), p.Blob.begin(), p.Blob.begin() + blob);
    }
}

// The bytes of a part file: magic, version, then one zlib stream of the
// header bytes [from, from + bytes) and the parts. Sets the image's Magic and
// Version.
template <PackedRecord Header, PackedRecord Part, class File>
QByteArray encodePartFile(File &file, const char (&magic)[4], std::uint16_t version, std::size_t from,
                          std::size_t bytes)
{
    std::memcpy(file.Magic.b, magic, 4);
    file.Version.set(version);
    std::array<std::uint8_t, recordBytes<Header>> header;
    storeRecord(static_cast<const Header &>(file), header.data());
    std::vector<std::uint8_t> body(header.begin() + from, header.begin() + from + bytes);
    appendParts<Part>(body, file.Parts, file.PartCount.get());
    QByteArray out(magic, 4);
    out.append(char(file.Version.b[0])).append(char(file.Version.b[1]));
    out.append(deflateBody(body));
    return out;
}

class TBrixoRWFile {
public:
    explicit TBrixoRWFile(const PartFileEnv &env);
    virtual ~TBrixoRWFile() = default;
    TBrixoRWFile(const TBrixoRWFile &) = delete;
    TBrixoRWFile &operator=(const TBrixoRWFile &) = delete;

    virtual bool SaveWithDialog(const QString &name, QString &savedPath, bool asNew);

    QString ProgramDir; // with a trailing '/'
    QString DxfDir;     // the folders without one
    QString PartDir;
    QString BracketDir;
    QString FileName;  // the file last chosen in an open dialog or read by name
    QString ErrorText; // the last failure the class reports in words

protected:
    QString chooseOpen(const FileDialogOptions &options) const;
    QString chooseSave(const FileDialogOptions &options) const;
    void reportError(const QString &text) const;
    // The bytes of a part file: a missing file or one too large to read is
    // told in ErrorText.
    int readPartBytes(const QString &path, QByteArray &bytes);

    std::uint16_t sysVersionNo_;

private:
    IFileDialogs *dialogs_;
    ErrorSink showError_;
};

// Longest name the save dialogs accept, in characters.
constexpr qsizetype kMaxDialogPath = 255;

// The folder part of a path without a trailing '/'; empty when it has none.
QString folderOf(const QString &path);
// The name part of a path.
QString namePartOf(const QString &path);

// The text of a missing file: "ファイルが見つかりません：" and the path.
QString fileMissingText(const QString &path);

// The text of a part file whose content is larger than any part file can be.
QString partFileTooLargeText(const QString &path);

// Creates a dialog's start folder when it is missing; nothing for none.
void makeFolder(const QString &dir);

// kPartFileRead when a part file image starts with magic and its two version
// bytes; kPartFileWrongMagic with the first bytes found copied to found (the
// rest zero) when the magic differs; kPartFileFailed when it is cut short.
int checkPartFileStart(const QByteArray &bytes, const char (&magic)[4], Bytes<4> &found);

// Reads a whole part file of at most maxBytes. Gives kPartFileRead,
// kPartFileMissing or kPartFileFailed.
int readWholeFile(const QString &path, QByteArray &bytes, qint64 maxBytes);

// Writes the bytes beside the target and renames them over it only when all
// of them are written; throws PartFileError and leaves the target as it was.
void writeFileSafely(const QString &path, const QByteArray &bytes);

// Copies a file over the target the same way.
void copyFileSafely(const QString &source, const QString &target);

} // namespace brixo
