/*
 * Reads and writes the profile fields of a fixed 670-byte block. kSlots holds each field's offset
 * and width in the enum's order. Each slot starts where the one before it ends, for example 7 + 81
 * = 88.
 */
#include "shared/status/ProfileBlock.h"

#include "platform/AnsiCodec.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

struct Slot {
    std::size_t offset;
    std::size_t width;
};

constexpr Slot kSlots[] = {{0, 7},    {7, 81},   {88, 17},  {105, 17}, {122, 81}, {203, 81}, {284, 81},
                           {365, 81}, {446, 76}, {522, 76}, {598, 9},  {607, 9},  {616, 51}, {667, 3}};

// The sales office's three bytes end the wide copy exactly.
static_assert(667 + 3 == TProfileBlock::kSize);

Slot slot(TProfileBlock::Field field)
{
    // The enum value is used directly as the index, so the enum and kSlots must list the fields in
    // the same order.
    return kSlots[static_cast<int>(field)];
}

} // namespace

std::size_t TProfileBlock::offset(Field field)
{
    return slot(field).offset;
}

std::size_t TProfileBlock::width(Field field)
{
    return slot(field).width;
}

QString TProfileBlock::text(Field field) const
{
    const Slot s = slot(field);
    const char *begin = bytes_.data() + s.offset;
    const void *nul = std::memchr(begin, 0, s.width);
    // A field without a terminator is read over its whole width.
    const std::size_t n = nul ? std::size_t(static_cast<const char *>(nul) - begin) : s.width;
    return QString::fromStdString(platform::ansi::decode(std::string_view(begin, n)));
}

void TProfileBlock::setText(Field field, const QString &text)
{
    const Slot s = slot(field);
    // At most width - 1 bytes are kept, so the last byte of the slot stays 0. A Tel value, for
    // example, takes at most 16 of its 17 bytes.
    const std::string cp932 = platform::ansi::encodeCut(text.toStdString(), s.width - 1);
    std::string_view bytes(cp932);
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    char *begin = bytes_.data() + s.offset;
    // The whole slot is zeroed first, so no tail of a longer earlier value is left behind.
    std::fill_n(begin, s.width, 0);
    std::copy(bytes.begin(), bytes.end(), begin);
}
