#pragma once
// The text of a PDF as pdftotext reads it, for tests that check what a
// written document shows.
#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace testsupport {

// Without its blanks (the writer draws no glyph for a space); the IPA fonts
// read U+FF5E back as U+301C, which is turned back.
inline QString pdfText(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    text.replace(QChar(0x301C), QChar(0xFF5E));
    text.remove(QRegularExpression(QStringLiteral("[\\s\\x{3000}]")));
    return text;
}

} // namespace testsupport
