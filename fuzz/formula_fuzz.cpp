// Any text as a formula (first line) and its definitions (the other lines):
// the evaluator gives a finite number or a FormulaError, never a crash, a
// stack overflow or a hang.
#include "shared/catalogue/ExpUtils.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const std::string expr = lines.front();
    lines.erase(lines.begin());
    try {
        if (!std::isfinite(EvaluateFormula(expr, lines)))
            __builtin_trap();
    } catch (const FormulaError &) {
    }
    return 0;
}
