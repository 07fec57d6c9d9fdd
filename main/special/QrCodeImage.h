#pragma once
// QR codes (model 2) of raw bytes: 8-bit mode, error correction level M, no
// quiet zone around the symbol.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

namespace brixo {

// The symbol's modules, row by row (true: dark); empty with the reason when
// the bytes do not fit any symbol.
struct TQrSymbol {
    int Version = 0;
    int Width = 0; // modules on a side
    std::vector<bool> Dark;
    bool dark(int x, int y) const { return Dark[std::size_t(y * Width + x)]; }
};
TQrSymbol EncodeQr(const QByteArray &bytes, QString *error = nullptr);

// The code drawn into a white square of side pixels, every module the same
// whole number of pixels, centred; a null image with the reason when the
// bytes do not encode or the symbol has more modules than pixels.
QImage QrCodeImage(const QByteArray &bytes, int side, QString *error = nullptr);

} // namespace brixo
