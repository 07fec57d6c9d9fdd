#pragma once
// The text of a PDF as pdftotext reads it, for tests that check what a
// written document shows.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>

#include <vector>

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

// One word as pdftotext places it: its page (from 1) and its box in points
// from the page's top left corner.
struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};

// Every word of the file, page by page in reading order; empty when
// pdftotext cannot read it.
inline std::vector<PdfWord> pdfWords(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tag(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0) == QStringLiteral("<page ")) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        text.replace(QChar(0x301C), QChar(0xFF5E));
        words.push_back({page, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                      QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                         text});
    }
    return words;
}

// The images the file's pages draw, in the order pdfimages finds them, as
// it writes them out (into a folder of their own beside the file); empty
// when it cannot read the file.
inline QList<QImage> pdfImages(const QString &file)
{
    const QString folder = file + QStringLiteral(".images");
    QDir().mkpath(folder);
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), file, folder + QStringLiteral("/image")});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return {};
    QList<QImage> images;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("image-*.png")}, QDir::Files, QDir::Name))
        images << QImage(folder + u'/' + name);
    return images;
}

} // namespace testsupport
