#pragma once
// The text of a PDF as pdftotext reads it, for tests that check what a
// written document shows.
#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace testsupport {

// Without its blanks (the writer draws no glyph for a space); the IPA fonts
// read U+FF5E back as U+301C, which is turned back. Page 0: every page.
inline QString pdfText(const QString &file, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args << file << QStringLiteral("-"));
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    text.replace(QChar(0x301C), QChar(0xFF5E));
    text.remove(QRegularExpression(QStringLiteral("[\\s\\x{3000}]")));
    return text;
}

// The page count pdfinfo reads; -1 when it cannot read the file.
inline int pdfPageCount(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return -1;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace testsupport
