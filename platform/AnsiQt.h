#pragma once
// QString forms of the ANSI codec, for the Qt units.
#include "platform/AnsiCodec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform::ansi {

inline QString toUnicode(QByteArrayView cp932)
{
    QString text(cp932.size(), Qt::Uninitialized);
    const std::size_t units = decodeUtf16(std::string_view(cp932.data(), size_t(cp932.size())),
                                          reinterpret_cast<char16_t *>(text.data()));
    text.truncate(qsizetype(units));
    return text;
}

inline QByteArray fromUnicode(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return QByteArray::fromStdString(encode(std::string_view(utf8.constData(), size_t(utf8.size()))));
}

inline QByteArray fromUnicodeStrict(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return QByteArray::fromStdString(encodeStrict(std::string_view(utf8.constData(), size_t(utf8.size()))));
}

// Bytes the text takes in CP932.
inline qsizetype ansiLength(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return qsizetype(byteLength(std::string_view(utf8.constData(), size_t(utf8.size()))));
}

// The text cut so that its CP932 form takes at most maxBytes.
inline QString cutToAnsiWidth(const QString &text, qsizetype maxBytes)
{
    const QByteArray utf8 = text.toUtf8();
    return QString::fromStdString(cutUtf8(std::string_view(utf8.constData(), size_t(utf8.size())), size_t(maxBytes)));
}

} // namespace platform::ansi
