/*
 * Scrambles profile texts for BrixoW.ini with a byte-wise XOR. The Store functions add the marker
 * and Base64, and the Load functions accept both the marked form and the unmarked older form.
 */
#include "shared/status/ProfileText.h"

#include "BuildConfig.h"
#include "platform/AnsiQt.h"

QByteArray ScrambleText(const QByteArray &bytes)
{
    QByteArray out = bytes;
    for (char &c : out)
        c = char(static_cast<unsigned char>(c) ^ buildconfig::kScrambleKey);
    return out;
}

QString StoreScrambledBytes(const QByteArray &plain)
{
    return QLatin1String(kScrambledMarker) + QString::fromLatin1(ScrambleText(plain).toBase64());
}

QByteArray LoadScrambledBytes(const QString &stored)
{
    const QLatin1String marker(kScrambledMarker);
    // An unmarked value is turned back into its CP932 bytes and unscrambled as it stands.
    if (!stored.startsWith(marker))
        return ScrambleText(platform::ansi::fromUnicode(stored));
    const auto decoded =
        QByteArray::fromBase64Encoding(stored.mid(marker.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    return ScrambleText(*decoded);
}

QString StoreScrambledText(const QString &text)
{
    return StoreScrambledBytes(platform::ansi::fromUnicode(text));
}

QString LoadScrambledText(const QString &stored)
{
    return platform::ansi::toUnicode(LoadScrambledBytes(stored));
}
