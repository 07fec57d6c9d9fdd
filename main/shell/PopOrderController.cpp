/*
 * Turns the estimate and order pop-up's inputs into price PDFs in the price folder and hands each
 * path to the context's OpenDocument callback. Folders come from the context first, then from the
 * run's status, then from the program's own directory. Guide pages also go into a recent list;
 * supplement rows are looked up in a catalogue table under the program folder.
 */
#include "main/shell/PopOrderController.h"

#include "main/shell/PopMruList.h"
#include "shared/catalogue/EncIniFiles.h"
#include "shared/status/SettingsKeys.h"
#include "shared/status/WorkStatus.h"
#include "shared/text/CommText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Empty text is not digits, so an empty page is refused. Only '0' to '9' pass, so toInt never sees
// signs, spaces or other scripts' digits.
bool asciiDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QStringList TuikaPriceRows()
{
    QFile file(QStringLiteral(":/popup/tuika_price_rows.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Empty rows at the end, such as the one left by a final newline, are dropped so that row
    // indices match the list shown; empty rows inside the list stay.
    QStringList rows = QString::fromUtf8(file.readAll()).split(u'\n');
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

QString PricePageFile(const QString &pageText)
{
    const QString page = TrimBlanks(pageText).toString();
    // Example: " 7 " trims to "7", passes, and is padded to three digits as "P007-P.pdf". "1234"
    // gives "P1234-P.pdf", since 3 is only a minimum width. "12345" is longer than
    // kPricePageMaxLength and gives empty.
    if (page.size() > kPricePageMaxLength || !asciiDigits(page))
        return {};
    return QStringLiteral("P%1-P.pdf").arg(page.toInt(), 3, 10, QLatin1Char('0'));
}

QString TuikaPriceFile(const QString &value)
{
    // The value comes from the catalogue table. Refusing separators and ".." keeps it naming a
    // file directly inside the price folder.
    if (value.isEmpty() || value.contains(u'/') || value.contains(u'\\') || value.contains(QLatin1String("..")))
        return {};
    return QStringLiteral("P") + value + QStringLiteral("-P.pdf");
}

QString TuikaPriceKey(const QString &row)
{
    // With no '=' in the row, section returns the whole row.
    return row.section(u'=', 0, 0);
}

TPopOrderController::TPopOrderController(TPopOrderContext context) : ctx_(std::move(context)) {}

QString TPopOrderController::programFolder() const
{
    if (!ctx_.ProgramFolder.isEmpty())
        return ctx_.ProgramFolder;
    if (WorkStatus && !WorkStatus->ExeDir.isEmpty())
        return WorkStatus->ExeDir;
    return QCoreApplication::applicationDirPath();
}

QString TPopOrderController::priceFolder() const
{
    if (!ctx_.PriceFolder.isEmpty())
        return ctx_.PriceFolder;
    // Backslashes in the configured folder become slashes so that cleanPath can collapse the
    // joined path.
    QString doc = WorkStatus ? WorkStatus->Ini.DocFolder : QStringLiteral("Doc/");
    doc.replace(u'\\', u'/');
    return QDir::cleanPath(programFolder() + u'/' + doc + QStringLiteral("/price"));
}

bool TPopOrderController::GoKakakuPage(const QString &text)
{
    const QString file = PricePageFile(text);
    if (file.isEmpty())
        return false;
    if (ctx_.OpenDocument)
        ctx_.OpenDocument(priceFolder() + u'/' + file);
    // The trimmed text is recorded, not the padded number, and only after a valid page.
    PopMruList(ctx_.MruStore, kPopOrderMruSection).Add(TrimBlanks(text).toString());
    return true;
}

void TPopOrderController::TuikaPriceChosen(int row)
{
    const QStringList rows = TuikaPriceRows();
    // Row 0 is the placeholder and out-of-range rows are ignored. The rows are reread from the
    // resource on each call, so the index is checked against the same list.
    if (row <= 0 || row >= rows.size())
        return;
    const QString table = QDir(programFolder()).filePath(QStringLiteral("brixodb/QEX_TYPE_CHECK.ini"));
    // Without the table nothing opens, and the caller gets no sign of it.
    if (!QFileInfo::exists(table))
        return;
    const QString value = OpenSharedEncTable(table)->ReadString(QStringLiteral("TUIKA_PRICE_PDF"),
                                                                TuikaPriceKey(rows[row]), QString());
    const QString file = TuikaPriceFile(value);
    if (!file.isEmpty() && ctx_.OpenDocument)
        ctx_.OpenDocument(priceFolder() + u'/' + file);
}

void TPopOrderController::OpenTokuchuGuide()
{
    // The maker's default address stands unless the data module exists; only then are the browser
    // settings consulted.
    QString url = settings::makerUrl(QLatin1String(settings::kUrlTokuchuGuidePath));
    if (CommDataM)
        url = settings::readUrl(*CommDataM->BrowserIniCtrl, settings::UrlTokuchuGuide, settings::kUrlTokuchuGuidePath);
    if (ctx_.OpenDocument)
        ctx_.OpenDocument(url);
}

QStringList TPopOrderController::RecentPages() const
{
    return PopMruList(ctx_.MruStore, kPopOrderMruSection).Items();
}
