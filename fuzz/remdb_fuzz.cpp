// The client's record-set reader on arbitrary answers: the first byte gives
// the number of blocks, then a signed 16-bit length per block, then the body.
// Every set read is walked with the cursor the way callers read it: no
// more sets than the answer names, the walk meets each row once, a field's
// name finds the first field of that name, and a value reads the same as a
// copy and as a view.
#include "remdb/AsciiText.h"
#include "remdb/RecordSet.h"

#include <algorithm>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int count = data[0] % 5;
    std::size_t pos = 1;
    remdb::ResponseHeaders headers;
    headers.add("SQLV2_RESULT", "OK");
    headers.add("SQLV2_NUM", std::to_string(count));
    for (int i = 1; i <= count && pos + 2 <= size; ++i, pos += 2) {
        const auto length = std::int16_t(data[pos] | (data[pos + 1] << 8));
        headers.add("SQLV2_RS" + std::to_string(i), std::to_string(length));
    }
    const std::string body(reinterpret_cast<const char *>(data) + pos, size - pos);
    std::vector<std::unique_ptr<remdb::TSQLRS>> sets;
    try {
        remdb::readRecordSets(headers, body, sets);
    } catch (const remdb::RemdbError &) {
    }
    if (sets.size() > std::size_t(count))
        __builtin_trap();
    for (auto &set : sets) {
        const int fields = set->rows.empty() ? 0 : int(set->rows.fieldCount(0));
        int walked = 0;
        for (; !set->IsEof(); set->MoveNext(), ++walked) {
            for (int f = 0; f < fields; ++f) {
                const std::string name = set->GetFieldName(f);
                const int found = set->IndexOfField(name);
                if (found < 0 || found > f || !remdb::sameText(set->GetFieldName(found), name))
                    __builtin_trap();
                try {
                    const std::string value = set->GetValueAsString(name);
                    if (set->ValueView(name) != value)
                        __builtin_trap();
                    (void)set->GetDrawDataStream(name);
                } catch (const remdb::RemdbError &) {
                }
            }
        }
        if (walked != std::max(0, set->GetRecordCount()))
            __builtin_trap();
    }
    return 0;
}
