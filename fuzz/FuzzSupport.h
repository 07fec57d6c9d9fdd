#pragma once
// What several fuzz targets share: the input as bytes and lines, a folder of
// the run's own, and message boxes that answer at once without a word.
#include "platform/UserInterface.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input's lines as UTF-8 text, without their CR LF or LF.
inline QStringList linesOf(const QByteArray &bytes)
{
    QStringList lines;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines << QString::fromUtf8(line);
    }
    return lines;
}

// A folder that lives as long as the process, removed at its end.
inline QString runFolder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/brixo-fuzz-XXXXXX"));
    if (!dir.isValid())
        __builtin_trap();
    return dir.path();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        __builtin_trap();
}

// Every box gets its close answer; the hourglass does nothing.
inline void quietMessages()
{
    static platform::ClosingUserInterface ui;
    platform::UserInterface::setDefault(&ui);
}

} // namespace fuzzsupport
