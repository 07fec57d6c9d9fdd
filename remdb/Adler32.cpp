/*
 * Computes Adler-32, continuing from a given checksum. zlib's adler32 is the scalar path, and an
 * AVX2 path is chosen at run time. The AVX2 path takes whole 32-byte blocks in runs of at most
 * kMaxRun bytes and reduces both sums by kBase after each run. The remaining tail of fewer than 32
 * bytes goes to the scalar path.
 */
#include "remdb/Adler32.h"

#include <zlib.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Defined only for x86-64 with GCC or Clang, which give target attributes and
// __builtin_cpu_supports; elsewhere only the scalar path exists.
#define REMDB_ADLER_AVX2 1
#endif

namespace remdb {

namespace {

// Adler-32's modulus, the largest prime below 65536.
constexpr std::uint32_t kBase = 65521;
// The most bytes whose sums cannot overflow 32 bits between reductions.
constexpr std::size_t kMaxRun = 5552;

std::uint32_t adlerScalar(std::uint32_t adler, const unsigned char *data, std::size_t size)
{
    while (size > 0) {
        // zlib takes its length as a uInt.
        const std::size_t n = size < 0x40000000u ? size : 0x40000000u;
        adler = std::uint32_t(::adler32(adler, data, uInt(n)));
        data += n;
        size -= n;
    }
    return adler;
}

#ifdef REMDB_ADLER_AVX2
__attribute__((target("avx2"))) std::uint32_t sum32(__m256i v)
{
    // Folds the eight 32-bit lanes: high half onto low half, then two shuffles add the pairs,
    // leaving the total in lane 0.
    const __m128i x = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    const __m128i y = _mm_add_epi32(x, _mm_shuffle_epi32(x, _MM_SHUFFLE(1, 0, 3, 2)));
    const __m128i z = _mm_add_epi32(y, _mm_shuffle_epi32(y, _MM_SHUFFLE(2, 3, 0, 1)));
    return std::uint32_t(_mm_cvtsi128_si32(z));
}

// 32 bytes a step: the byte sum through sad, the weighted sum (32 down to 1)
// through two multiply-adds, and 32 times the running byte sum before each
// step.
__attribute__((target("avx2"))) std::uint32_t adlerAvx2(std::uint32_t adler, const unsigned char *data,
                                                         std::size_t size)
{
    // The checksum packs s2 in its high 16 bits and s1 in its low 16.
    std::uint32_t s1 = adler & 0xFFFF, s2 = adler >> 16;
    const __m256i weights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15,
                                             14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m256i ones = _mm256_set1_epi16(1);
    const __m256i zero = _mm256_setzero_si256();
    while (size >= 32) {
        // The run is capped and rounded down to whole blocks: size 100 gives run 96 and leaves 4
        // for the scalar tail, and size 10000 gives 5536.
        std::size_t run = (size < kMaxRun ? size : kMaxRun) & ~std::size_t(31);
        size -= run;
        // s1 and s2 enter in lane 0 only, so sum32 counts each once.
        __m256i vs1 = _mm256_setr_epi32(int(s1), 0, 0, 0, 0, 0, 0, 0);
        __m256i vs2 = _mm256_setr_epi32(int(s2), 0, 0, 0, 0, 0, 0, 0);
        __m256i before = zero;
        for (; run > 0; run -= 32, data += 32) {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data));
            // Adds up s1 as it stood before each block; each block owes s2 32 times that value,
            // applied at once after the loop.
            before = _mm256_add_epi32(before, vs1);
            vs1 = _mm256_add_epi32(vs1, _mm256_sad_epu8(bytes, zero));
            // maddubs weights the bytes 32 down to 1 into 16-bit pair sums, which stay within
            // 16065, and madd with ones widens them to 32 bits.
            vs2 = _mm256_add_epi32(vs2, _mm256_madd_epi16(_mm256_maddubs_epi16(bytes, weights), ones));
        }
        // The shift by 5 multiplies by 32.
        vs2 = _mm256_add_epi32(vs2, _mm256_slli_epi32(before, 5));
        s1 = sum32(vs1) % kBase;
        s2 = sum32(vs2) % kBase;
    }
    // Also takes the whole input when fewer than 32 bytes came in.
    return adlerScalar((s2 << 16) | s1, data, size);
}

bool hasAvx2()
{
    // The processor is asked once; the answer is kept in a function static.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

std::uint32_t adler32Of(std::uint32_t adler, const unsigned char *data, std::size_t size)
{
#ifdef REMDB_ADLER_AVX2
    if (hasAvx2())
        return adlerAvx2(adler, data, size);
#endif
    return adlerScalar(adler, data, size);
}

} // namespace remdb
