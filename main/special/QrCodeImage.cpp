/*
 * Encodes bytes into a QR symbol with libqrencode and draws it as a monochrome square. EncodeQr
 * copies the library's modules into a plain vector, and QrCodeImage scales that grid by whole
 * pixels and centres it. Both return an empty result on failure and, when an error text is passed,
 * set the reason.
 */
#include "main/special/QrCodeImage.h"

#include <qrencode.h>

#include <cerrno>
#include <memory>

namespace brixo {

TQrSymbol EncodeQr(const QByteArray &bytes, QString *error)
{
    TQrSymbol symbol;
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return TQrSymbol{};
    };
    if (bytes.isEmpty())
        return fail(QStringLiteral("QRコードにするデータがありません"));
    // The bytes go in as one 8-bit segment: they hold kanji and byte 1.
    errno = 0;
    // errno is cleared first so that ERANGE afterwards comes from this call and means the data is
    // too large. Version 0 lets the library choose the smallest symbol that fits, and the deleter
    // frees the symbol on every return.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return fail(errno == ERANGE ? QStringLiteral("QRコードに入りきらないデータです（%1バイト）").arg(bytes.size())
                                    : QStringLiteral("QRコードを作成できません"));
    symbol.Version = code->version;
    symbol.Width = code->width;
    symbol.Dark.resize(std::size_t(code->width) * std::size_t(code->width));
    for (std::size_t i = 0; i < symbol.Dark.size(); ++i)
        symbol.Dark[i] = (code->data[i] & 1) != 0;
    return symbol;
}

QImage QrCodeImage(const QByteArray &bytes, int side, QString *error)
{
    const TQrSymbol symbol = EncodeQr(bytes, error);
    if (symbol.Width == 0)
        return {};
    // For example, side 200 and width 25 give 8 pixels per module with origin 0, while width 29
    // gives 6 pixels per module and origin (200 - 174) / 2 = 13.
    const int module = side / symbol.Width;
    if (module < 1) {
        if (error)
            *error = QStringLiteral("QRコードが大きすぎます（%1セル）").arg(symbol.Width);
        return {};
    }
    QImage image(side, side, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    const int origin = (side - module * symbol.Width) / 2;
    for (int y = 0; y < symbol.Width; ++y)
        for (int x = 0; x < symbol.Width; ++x)
            if (symbol.dark(x, y))
                for (int py = 0; py < module; ++py)
                    for (int px = 0; px < module; ++px)
                        image.setPixel(origin + x * module + px, origin + y * module + py, 1);
    return image;
}

} // namespace brixo
