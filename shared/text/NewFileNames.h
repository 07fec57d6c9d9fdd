#pragma once
// The one rule for naming a new file from data (a code, a name, a server
// row): "/" becomes "／" and control characters "_", and a name that no file
// system takes is refused. A file that exists is never overwritten: a free
// name is found first.
#include <QString>

class QDir;

namespace brixo {

// The name in the folder. Not QDir::filePath: it takes a name that starts
// with ":" for a resource path and gives it without the folder, so such a
// file would land in the working folder.
QString PathInFolder(const QDir &dir, const QString &name);

// The file name made from text. A name no file system takes (empty, "." or
// "..", more than 255 bytes) is refused with TBrixoError.
QString FileNameFromData(const QString &text);

// A path in folder for fileName that names no existing file: fileName itself;
// else secondName when the caller has one (its own second name, a stamp);
// else " (2)", " (3)", ... before the extension of secondName, or of fileName
// when there is no second name.
QString FreeFilePath(const QString &folder, const QString &fileName, const QString &secondName = QString());

} // namespace brixo
