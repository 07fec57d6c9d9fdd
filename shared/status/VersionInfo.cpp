/*
 * Turns version texts into comparable numbers and back. It also parses the version file into its
 * five header fields and an update address. The address is chosen for the installed version by
 * trying keys from the most specific to the general "9999" in the lines after the fifth.
 */
#include "shared/status/VersionInfo.h"

#include "platform/Formats.h"

#include <QRegularExpression>
#include <QStringList>

int VersionTextToNumber(const QString &version)
{
    QString digits = version;
    digits.remove(QLatin1Char('.'));
    // Only a three-character remainder is padded, so "1.9.0" becomes "190" and then 1900. Four or
    // more characters are used as they are.
    if (digits.size() == 3)
        digits += QLatin1Char('0');
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok ? number : 0;
}

QString VersionNumberText(int number)
{
    // Dividing by 1000.0 keeps the division in floating point, so 1905 becomes 1.905 and not 1.
    return platform::FormatFloat(QStringLiteral("0.00#"), number / 1000.0);
}

namespace {

// A blank or non-numeric first line makes CurrentVersionNo 0. Any installed number of 0 or more
// then skips the update lookup.
int numberOrZero(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n : 0;
}

// The first line whose key matches (letter case ignored), as a name-value list finds it.
QString addressOf(const QStringList &lines, const QString &key)
{
    for (const QString &line : lines) {
        // Only the first comma splits the line, so an address containing commas stays whole. A
        // line without a comma can match a key but yields an empty address, and the caller then
        // goes on to the next key.
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        const QString name = comma < 0 ? line : line.left(comma);
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return comma < 0 ? QString() : line.mid(comma + 1);
    }
    return {};
}

} // namespace

TVersionFileInfo ParseVersionFile(const QString &text, int installedVersionNo)
{
    TVersionFileInfo info;
    // \r\n is tried first so that a CRLF pair counts as one line end and not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    // A final line end starts no further line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // With fewer than five lines every field keeps its default, including Valid = false.
    if (lines.size() < 5)
        return info;

    info.Valid = true;
    info.CurrentVersionNo = numberOrZero(lines[0]);
    info.SecondVersionNo = numberOrZero(lines[1]);
    info.VersionMessage = lines[2];
    info.NewLogin = lines[3] == QLatin1String("NewLogin=ON");
    info.UseHttps = lines[4] == QLatin1String("HTTPS=ON");
    if (installedVersionNo >= info.CurrentVersionNo)
        return info;

    const QStringList entries = lines.mid(5);
    const QString installed = QString::number(installedVersionNo);
    QStringList keys{installed};
    // Installed 1905 gives the keys 1905, 190x, 19xx, 1xxx. Installed 19 gives 19, 19x, 19xx,
    // 1xxx, because left() returns the whole text when it is shorter.
    for (int keep = 3; keep >= 1; --keep)
        keys << installed.left(keep) + QString(4 - keep, QLatin1Char('x'));
    for (const QString &key : keys) {
        const QString address = addressOf(entries, key);
        if (!address.isEmpty()) {
            info.UpdateUrl = address;
            return info;
        }
    }
    // The fallback address may itself be empty, which means no update.
    info.UpdateUrl = addressOf(entries, QStringLiteral("9999"));
    return info;
}
