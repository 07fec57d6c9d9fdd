#pragma once
// What the .nvf and .bkt classes share: one file image of their format, read
// and written through the format's codec, and the open and save dialogs.
#include "shared/records/BrixoRWFile.h"
#include "shared/records/PartFileBody.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <new>

namespace brixo {

// One part-file format: its codec, dialog texts and home folder.
template <class File> struct PartFileFormat {
    QByteArray (*encode)(File &);
    int (*decode)(const QByteArray &, File &, std::size_t maxBody, bool *tooLarge);
    QString openFilter;
    QString saveFilter;
    QString suffix;
    QString titleAsNew;
    QString titleOverwrite;
    QString TBrixoRWFile::*home; // where the dialogs start without a folder of their own
};

template <class File> class TPartFileImage : public TBrixoRWFile {
public:
    TPartFileImage(const PartFileEnv &env, const PartFileFormat<File> &format) : TBrixoRWFile(env), format_(format)
    {
        Clear();
    }

    // An empty image with one zero-filled part.
    void Clear()
    {
        LastDir.clear();
        ReadDir.clear();
        file_ = File();
        file_.Parts.resize(1);
    }
    void GetFileData(File &out) const { out = file_; }
    void SetFileData(const File &in) { file_ = in; }
    const File &fileData() const { return file_; }

    // Result codes of the part-file readers. A missing file or a body too
    // large to read is told in ErrorText; a body too large for the memory
    // left counts as failed with out left empty.
    int ReadFile(const QString &path, File &out)
    {
        out = File();
        QByteArray bytes;
        if (const int rc = readPartBytes(path, bytes); rc != kPartFileRead)
            return rc;
        bool tooLarge = false;
        int rc = kPartFileFailed;
        try {
            rc = format_.decode(bytes, out, kMaxPartFileBody, &tooLarge);
        } catch (const std::bad_alloc &) {
            out = File();
        }
        if (tooLarge)
            ErrorText = partFileTooLargeText(path);
        if (rc == kPartFileRead)
            afterRead(path, out);
        return rc;
    }

    // Returns 1; throws PartFileError when the file cannot be written.
    int WriteFile(const QString &path, File &file)
    {
        writeFileSafely(path, format_.encode(file));
        return kPartFileRead;
    }

    // The name the dialog proposes is refused when too long (set in
    // ErrorText, no dialog); an overwrite proposes the name part of a path
    // in its folder, however long the folder's path. Throws PartFileError
    // when the chosen file cannot be written.
    bool SaveWithDialog(const QString &name, QString &savedPath, bool asNew) override
    {
        const QString proposed = asNew ? name : namePartOf(name);
        if (proposed.size() > kMaxDialogPath) {
            ErrorText = QStringLiteral("ファイルパスが長すぎます（MAX255文字以内）\r\n") + name;
            return false;
        }
        const QString &home = this->*format_.home;
        FileDialogOptions options;
        options.filter = format_.saveFilter;
        options.defaultSuffix = format_.suffix;
        options.proposedName = proposed;
        if (asNew) {
            options.startDir = ReadDir.isEmpty() ? home : LastDir;
            makeFolder(options.startDir);
            options.title = format_.titleAsNew;
        } else {
            options.startDir = folderOf(name);
            if (options.startDir.isEmpty())
                options.startDir = home;
            options.title = format_.titleOverwrite;
        }
        const QString chosen = chooseSave(options);
        if (chosen.isEmpty())
            return false;
        WriteFile(chosen, file_);
        savedPath = chosen;
        return true;
    }

    QString LastDir; // folder of the last file chosen or read by name
    QString ReadDir; // folder of the last file read successfully

protected:
    // What a format does to a file it has read.
    virtual void afterRead(const QString &path, File &file)
    {
        (void)path;
        (void)file;
    }

    // The open dialog: kPartFileCancelled, or the read's result (a file
    // without parts counts as failed); only a read with parts replaces the
    // image.
    int openWithDialog()
    {
        FileDialogOptions options;
        options.filter = format_.openFilter;
        options.startDir = LastDir.isEmpty() ? this->*format_.home : LastDir;
        const QString chosen = chooseOpen(options);
        if (chosen.isEmpty())
            return kPartFileCancelled;
        LastDir = folderOf(chosen);
        FileName = chosen;
        return readIntoImage(chosen);
    }

    int readIntoImage(const QString &path)
    {
        File read;
        const int rc = ReadFile(path, read);
        if (rc != kPartFileRead)
            return rc;
        if (read.Parts.empty())
            return kPartFileFailed;
        file_ = std::move(read);
        ReadDir = folderOf(path);
        return rc;
    }

    File file_;

private:
    const PartFileFormat<File> &format_;
};

} // namespace brixo
