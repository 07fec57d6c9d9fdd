#pragma once
// Helpers for the record and part-file tests: records with a distinct value
// in every byte, hand-built files, and dialogs that answer without a window.
#include "shared/records/RecordFields.h"
#include "shared/widgets/QtFileDialogs.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fixtures {

// Every field of the record gets bytes that depend on its position in the
// field list, so that a field read from the wrong offset shows; texts keep a
// terminator in their last byte.
template <class R> void fillDistinct(R &record, unsigned seed = 1)
{
    unsigned field = seed;
    auto fill = [&field](auto &self, auto &f) -> void {
        using F = std::remove_cvref_t<decltype(f)>;
        if constexpr (brixo::PackedRecord<F>) {
            F::fields(f, [&self](auto &g) { self(self, g); });
        } else {
            constexpr std::size_t n = sizeof f.b;
            for (std::size_t i = 0; i < n; ++i)
                f.b[i] = static_cast<std::remove_cvref_t<decltype(f.b[0])>>('A' + (field * 7 + i) % 26);
            if constexpr (requires { F::capacity; })
                f.b[n - 1] = 0;
            ++field;
        }
    };
    R::fields(record, [&fill](auto &f) { fill(fill, f); });
}

template <brixo::PackedRecord R> QByteArray stored(const R &record)
{
    QByteArray out(qsizetype(brixo::recordBytes<R>), '\0');
    brixo::storeRecord(record, reinterpret_cast<std::uint8_t *>(out.data()));
    return out;
}

inline QByteArray zlibCompress(const QByteArray &body)
{
    uLongf len = compressBound(uLong(body.size()));
    QByteArray out(qsizetype(len), '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &len, reinterpret_cast<const Bytef *>(body.constData()),
              uLong(body.size()), 6);
    out.truncate(qsizetype(len));
    return out;
}

// Raw deflate output of the input, ended by a full flush: the next input is
// coded without reference to this one.
inline QByteArray deflateFlushed(z_stream &zs, const void *in, std::size_t n)
{
    QByteArray out;
    std::vector<Bytef> buf(1 << 16);
    zs.next_in = static_cast<Bytef *>(const_cast<void *>(in));
    zs.avail_in = uInt(n);
    do {
        zs.next_out = buf.data();
        zs.avail_out = uInt(buf.size());
        deflate(&zs, Z_FULL_FLUSH);
        out.append(reinterpret_cast<const char *>(buf.data()), qsizetype(buf.size() - zs.avail_out));
    } while (zs.avail_out == 0);
    return out;
}

// A zlib stream of prefix followed by that many zero bytes, about a
// thousandth of their size: one flushed mebibyte of zeros coded once and
// repeated.
inline QByteArray zlibBomb(const QByteArray &prefix, std::size_t zeros)
{
    constexpr std::size_t kChunk = 1 << 20;
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray out("\x78\xDA", 2);
    out += deflateFlushed(zs, prefix.constData(), std::size_t(prefix.size()));
    uLong adler = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef *>(prefix.constData()),
                          uInt(prefix.size()));
    const std::vector<Bytef> chunk(kChunk, 0);
    const QByteArray block = deflateFlushed(zs, chunk.data(), kChunk);
    for (; zeros >= kChunk; zeros -= kChunk) {
        out += block;
        adler = adler32(adler, chunk.data(), uInt(kChunk));
    }
    out += deflateFlushed(zs, chunk.data(), zeros);
    adler = adler32(adler, chunk.data(), uInt(zeros));
    deflateEnd(&zs);
    out.append("\x03\x00", 2); // an empty final block
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((adler >> shift) & 0xFF));
    return out;
}

// Magic, little-endian version and the compressed body.
inline QByteArray partFile(const char *magic, std::uint16_t version, const QByteArray &body)
{
    QByteArray out(magic, 4);
    out.append(char(version & 0xFF)).append(char(version >> 8));
    return out + zlibCompress(body);
}

inline void put(QByteArray &buf, qsizetype offset, const QByteArray &bytes)
{
    std::memcpy(buf.data() + offset, bytes.constData(), size_t(bytes.size()));
}

inline QByteArray le16(std::uint16_t v)
{
    const char b[] = {char(v & 0xFF), char(v >> 8)};
    return QByteArray(b, 2);
}

inline QByteArray le32(std::int32_t v)
{
    const auto u = std::uint32_t(v);
    const char b[] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
    return QByteArray(b, 4);
}

class FakeFileDialogs : public brixo::IFileDialogs {
public:
    QString answer; // empty: the user cancels
    QList<brixo::FileDialogOptions> opened, saved, folders;

    QString openFile(const brixo::FileDialogOptions &o) override
    {
        opened << o;
        return answer;
    }
    QString saveFile(const brixo::FileDialogOptions &o) override
    {
        saved << o;
        return answer;
    }
    QString chooseFolder(const brixo::FileDialogOptions &o) override
    {
        folders << o;
        return answer;
    }
};

} // namespace fixtures
