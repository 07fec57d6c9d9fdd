#pragma once
// Helpers for the record and part-file tests: records with a distinct value
// in every byte, hand-built files, and dialogs that answer without a window.
#include "QtFileDialogs.h"
#include "RecordFields.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <zlib.h>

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
    QList<brixo::FileDialogOptions> opened, saved;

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
};

} // namespace fixtures
