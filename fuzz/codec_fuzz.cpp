// Decoding any bytes and encoding any text must neither crash nor loop, and
// whatever decodes strictly must encode back to a text that decodes the same.
#include "platform/AnsiCodec.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace platform::ansi;
    const std::string_view in(reinterpret_cast<const char *>(data), size);
    const std::string text = decode(in);
    const std::string bytes = encode(text);
    if (decode(bytes) != decode(encode(decode(bytes))))
        __builtin_trap();
    (void)encode(in); // the same bytes read as UTF-8
    (void)byteLength(in);
    const std::size_t cut = fitLength(in, size / 2);
    if (cut > size / 2)
        __builtin_trap();
    try {
        const std::string strict = decodeStrict(in);
        if (decode(encodeStrict(strict)) != strict)
            __builtin_trap();
    } catch (const CodecError &) {
    }
    return 0;
}
