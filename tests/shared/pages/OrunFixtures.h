#pragma once
// A program folder of its own for the design pages' handlers: catalogue
// tables written per test, a page that records the answers the program
// sends, and the requests the page would send.
#include "BuildConfig.h"
#include "SampleCatalogue.h"
#include "platform/AnsiQt.h"
#include "shared/catalogue/EncIniFiles.h"
#include "shared/pages/FlashMessages.h"
#include "shared/pages/OrunXML.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>

namespace orunfixtures {

inline const QString kHead = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><response>");

// Records the answer scripts; each is the answer's XML once unwrapped.
class RecordingPage : public IPageHost {
public:
    // answerFunction: the page's answer function.
    explicit RecordingPage(QString answerFunction = QStringLiteral("ORUN_SetResult"))
        : answerFunction_(std::move(answerFunction))
    {
    }
    QStringList answers;
    std::function<void()> onAnswer;
    bool HasDocument() const override { return true; }
    void RunScript(const QString &script, std::function<void(const QString &)> done) override
    {
        const QString prefix = answerFunction_ + u'(';
        EXPECT_TRUE(script.startsWith(prefix)) << script.toStdString();
        const QJsonArray args =
            QJsonDocument::fromJson(('[' + script.mid(prefix.size(), script.size() - prefix.size() - 1) + ']').toUtf8())
                .array();
        EXPECT_EQ(args.at(0).toString(), QStringLiteral("0"));
        answers << args.at(1).toString();
        if (onAnswer)
            onAnswer();
        if (done)
            done(QString());
    }

private:
    QString answerFunction_;
};

class Folder {
public:
    Folder() : base(testsupport::freshFolder(QStringLiteral("orun")) + u'/')
    {
        // The function table as the catalogue delivers it.
        scrambled(QStringLiteral("FunctionList.ini"), sourceLines(QStringLiteral("FunctionList.ini")));
    }

    static QStringList sourceLines(const QString &name)
    {
        const QString path = QDir(QString::fromUtf8(samplecatalogue::kSourceDir)).filePath(name);
        return QString::fromUtf8(testsupport::readFile(path)).split(u'\n');
    }

    void scrambled(const QString &name, const QStringList &lines) const
    {
        QByteArray bytes;
        for (const QString &line : lines)
            bytes += ScrambleLine(platform::ansi::fromUnicode(line), buildconfig::kScrambleKey) + "\r\n";
        replace(base + QStringLiteral("brixodb/") + name, bytes);
    }
    void plain(const QString &name, const QStringList &lines) const
    {
        replace(base + QStringLiteral("brixodb/") + name, platform::ansi::fromUnicode(lines.join(QStringLiteral("\r\n"))));
    }
    void file(const QString &relative) const { testsupport::writeFile(base + relative, "x"); }

    const QString base;

private:
    // A table written anew takes a new file, so that the shared table cache
    // sees the change even within one tick of the file system's clock.
    static void replace(const QString &path, const QByteArray &bytes)
    {
        const QString next = path + QStringLiteral(".new");
        testsupport::writeFile(next, bytes);
        ASSERT_EQ(::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()), 0);
    }
};

// n comma-separated values "<prefix>0".."<prefix>n-1".
inline QString values(const QString &prefix, int n)
{
    QStringList v;
    for (int i = 0; i < n; ++i)
        v << prefix + QString::number(i);
    return v.join(u',');
}

// A request as the page sends it, handled by handler over page; the answers
// the page got.
inline QStringList ask(TFlashXML &handler, RecordingPage &page, const Folder &folder, const QString &fname,
                       const QList<QPair<QString, QString>> &params = {})
{
    QString xml = QLatin1String(flash::kXmlDeclaration) + QStringLiteral("<request>") +
                  flash::XmlElement(QStringLiteral("fname"), fname);
    for (const auto &[name, value] : params)
        xml += flash::XmlElement(name, value);
    xml += QStringLiteral("</request>");
    TFlashData data(folder.base);
    EXPECT_TRUE(data.Parse(QStringLiteral("$FLASH:") + QString::fromLatin1(QUrl::toPercentEncoding(xml))));
    page.answers.clear();
    handler.Browser = &page;
    handler.Clear();
    handler.SetFlashData(&data);
    handler.Execute();
    handler.Data = nullptr;
    return page.answers;
}

// The one answer of a request, or "(none)".
inline QString answer(TFlashXML &handler, RecordingPage &page, const Folder &folder, const QString &fname,
                      const QList<QPair<QString, QString>> &params = {})
{
    const QStringList got = ask(handler, page, folder, fname, params);
    EXPECT_LE(got.size(), 1);
    return got.isEmpty() ? QStringLiteral("(none)") : got.first();
}

// The rows of an answer's data, each as its elements' names and texts.
inline QList<QList<QPair<QString, QString>>> rowsOf(const QString &xml)
{
    QList<QList<QPair<QString, QString>>> rows;
    QXmlStreamReader r(xml);
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            if (r.name() == QStringLiteral("row") && depth == 3)
                rows.append(QList<QPair<QString, QString>>());
            else if (depth == 4 && !rows.isEmpty()) {
                const QString name = r.name().toString();
                rows.last().append(qMakePair(name, r.readElementText()));
                --depth;
            }
        } else if (r.isEndElement()) {
            --depth;
        }
    }
    return rows;
}

} // namespace orunfixtures
