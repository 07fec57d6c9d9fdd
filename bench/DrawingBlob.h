#pragma once
// A part's stored drawing for the part-file benchmarks: 64 KiB of path
// operators with varying coordinates, about as compressible as an
// uncompressed PDF page.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace benchparts {

inline std::vector<std::uint8_t> drawingBlob(unsigned seed = 42)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> coord(0, 99999);
    std::string s = "%PDF-1.4\n";
    while (s.size() < 64 * 1024)
        s += std::to_string(coord(rng) / 100.0) + " " + std::to_string(coord(rng) / 100.0) +
             (rng() % 2 ? " l\n" : " m\n");
    s.resize(64 * 1024);
    return {s.begin(), s.end()};
}

} // namespace benchparts
