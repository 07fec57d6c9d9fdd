// Any bytes read as a .nvf or .bkt file must give a result code without a
// crash, a hang or a huge allocation; whatever reads must write and read back
// to the same image.
#include "shared/records/BrixoBKT.h"
#include "shared/records/BrixoNVF.h"

#include <cstdint>
#include <cstring>

namespace {

// A smaller cap than the program's keeps each run quick; the seeds' bombs
// inflate past it.
constexpr std::size_t kFuzzMaxBody = std::size_t(1) << 20;

int fuzzDecodeNvf(const QByteArray &bytes, brixo::TOrunFILE &file)
{
    return brixo::decodeNvf(bytes, file, kFuzzMaxBody);
}

int fuzzDecodeBkt(const QByteArray &bytes, brixo::TPeltFILE &file)
{
    return brixo::decodeBkt(bytes, file, kFuzzMaxBody);
}

template <class R> bool sameBytes(const R &a, const R &b)
{
    std::uint8_t x[brixo::recordBytes<R>], y[brixo::recordBytes<R>];
    brixo::storeRecord(a, x);
    brixo::storeRecord(b, y);
    return std::memcmp(x, y, sizeof x) == 0;
}

template <class File, class Header, class Part, class Encode, class Decode>
void roundTrip(const QByteArray &bytes, Encode encode, Decode decode)
{
    File first;
    const int rc = decode(bytes, first);
    if (rc != 1 && rc != 0 && rc != -99)
        __builtin_trap();
    if (rc != 1)
        return;
    const QByteArray written = encode(first);
    File second;
    if (decode(written, second) != 1 || !sameBytes<Header>(first, second) || first.Parts.size() != second.Parts.size())
        __builtin_trap();
    for (std::size_t i = 0; i < first.Parts.size(); ++i)
        if (!sameBytes<Part>(first.Parts[i], second.Parts[i]) || first.Parts[i].Blob != second.Parts[i].Blob)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace brixo;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    roundTrip<TOrunFILE, OrunFileHeader, OrunPartsRecord>(bytes, encodeNvf, fuzzDecodeNvf);
    roundTrip<TPeltFILE, PeltFileHeader, PeltPartsRecord>(bytes, encodeBkt, fuzzDecodeBkt);
    // The same body under the other magic, so that each reader sees every input.
    if (size >= 4) {
        QByteArray other = bytes;
        std::memcpy(other.data(), std::memcmp(data, "FNVF", 4) == 0 ? "FBKT" : "FNVF", 4);
        roundTrip<TOrunFILE, OrunFileHeader, OrunPartsRecord>(other, encodeNvf, fuzzDecodeNvf);
        roundTrip<TPeltFILE, PeltFileHeader, PeltPartsRecord>(other, encodeBkt, fuzzDecodeBkt);
    }
    return 0;
}
