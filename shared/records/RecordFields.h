#pragma once
// Field types of the packed records that the part files store byte for byte.
// Every field is a fixed array of bytes in file order (alignment 1, so a record
// of them has no padding); numbers are read and written little-endian by the
// accessors, texts are CP932 with a terminating zero inside the field.
//
// A record lists its fields in file order in a static `fields(self, visit)`;
// storeRecord/loadRecord walk that list field by field.
#include "platform/AnsiCodec.h"
#include "platform/AnsiQt.h"

#include <QString>

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace brixo {

struct LeU16 {
    std::uint8_t b[2];

    std::uint16_t get() const noexcept { return std::uint16_t(b[0] | (b[1] << 8)); }
    void set(std::uint16_t v) noexcept
    {
        b[0] = std::uint8_t(v);
        b[1] = std::uint8_t(v >> 8);
    }
    // Quantities come from edits that allow more digits than 16 bits hold:
    // refuse rather than wrap.
    bool trySet(long long v) noexcept
    {
        if (v < 0 || v > std::numeric_limits<std::uint16_t>::max())
            return false;
        set(std::uint16_t(v));
        return true;
    }
};

struct LeI32 {
    std::uint8_t b[4];

    std::int32_t get() const noexcept
    {
        return std::int32_t(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                            std::uint32_t(b[3]) << 24);
    }
    void set(std::int32_t v) noexcept
    {
        const auto u = std::uint32_t(v);
        b[0] = std::uint8_t(u);
        b[1] = std::uint8_t(u >> 8);
        b[2] = std::uint8_t(u >> 16);
        b[3] = std::uint8_t(u >> 24);
    }
};

// One byte: a small number, a flag character ("0", "1" ...) or zero.
struct Byte {
    std::uint8_t b[1];

    std::uint8_t get() const noexcept { return b[0]; }
    void set(std::uint8_t v) noexcept { b[0] = v; }
    char ch() const noexcept { return char(b[0]); }
    void setCh(char c) noexcept { b[0] = std::uint8_t(c); }
};

template <std::size_t N> struct Bytes {
    std::uint8_t b[N];
};

// A text of at most N-1 CP932 bytes and a terminating zero.
template <std::size_t N> struct FixedText {
    static_assert(N >= 1);
    static constexpr std::size_t capacity = N - 1;
    char b[N];

    // The bytes up to the first zero (the whole field when there is none).
    std::string_view bytes() const noexcept
    {
        const void *nul = std::memchr(b, 0, N);
        return {b, nul ? std::size_t(static_cast<const char *>(nul) - b) : N};
    }
    bool empty() const noexcept { return b[0] == 0; }

    // Copies the CP932 text cut to the capacity at a character boundary and a
    // terminator; the bytes behind the terminator keep what they held.
    void setBytes(std::string_view cp932) noexcept
    {
        if (const auto nul = cp932.find('\0'); nul != std::string_view::npos)
            cp932 = cp932.substr(0, nul);
        const std::size_t n = platform::ansi::fitLength(cp932, capacity);
        std::copy_n(cp932.data(), n, b);
        b[n] = 0;
    }

    std::string utf8() const { return platform::ansi::decode(bytes()); }
    void setUtf8(std::string_view utf8) { setBytes(platform::ansi::encodeCut(utf8, capacity)); }

    QString text() const { return QString::fromStdString(utf8()); }
    void setText(const QString &text) { setUtf8(text.toStdString()); }
    // A text the field already holds leaves its bytes alone: one another
    // program stored over the whole field, without a terminator, stays whole.
    void setTextUnlessSame(const QString &text)
    {
        if (text != this->text())
            setText(text);
    }
};

template <class R>
concept PackedRecord = requires(R &r)
{
    R::fields(r, [](auto &) {});
};

namespace detail {

template <class F> constexpr std::size_t fieldBytes()
{
    if constexpr (PackedRecord<F>) {
        std::size_t n = 0;
        F probe{};
        F::fields(probe, [&n]<class G>(G &) { n += fieldBytes<G>(); });
        return n;
    } else {
        return sizeof(F::b);
    }
}

template <class F> void storeField(const F &f, std::uint8_t *&out) noexcept
{
    if constexpr (PackedRecord<F>) {
        F::fields(f, [&out](const auto &g) { storeField(g, out); });
    } else {
        std::memcpy(out, f.b, sizeof f.b);
        out += sizeof f.b;
    }
}

template <class F> void loadField(F &f, const std::uint8_t *&in) noexcept
{
    if constexpr (PackedRecord<F>) {
        F::fields(f, [&in](auto &g) { loadField(g, in); });
    } else {
        std::memcpy(f.b, in, sizeof f.b);
        in += sizeof f.b;
    }
}

} // namespace detail

// Bytes a record takes in a file: the sum of its listed fields. Checked against
// sizeof, so that a field missing from the list does not compile.
template <PackedRecord R> constexpr std::size_t recordBytes = detail::fieldBytes<R>();

// Writes the record's fields in file order; out must hold recordBytes<R> bytes.
template <PackedRecord R> void storeRecord(const R &r, std::uint8_t *out) noexcept
{
    detail::storeField(r, out);
}

// Reads the record's fields in file order; in must hold recordBytes<R> bytes.
template <PackedRecord R> void loadRecord(R &r, const std::uint8_t *in) noexcept
{
    detail::loadField(r, in);
}

} // namespace brixo
