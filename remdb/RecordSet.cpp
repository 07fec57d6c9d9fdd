#include "RecordSet.h"

#include "AsciiText.h"
#include "Base64.h"
#include "CodecError.h"
#include "ComponentStream.h"
#include "Zlib.h"

#include <charconv>

namespace remdb {

void throwIndexError(long long index)
{
    throw RemdbError("List index out of bounds (" + std::to_string(index) + ")");
}

void TSQLRows::LoadFromBlock(std::string_view block)
{
    constexpr std::string_view kValueList = "ValueList.Strings";
    const std::size_t values = values_.size(), rows = rowStart_.size(), decoded = decoded_.size();
    try {
        auto raw = std::make_unique<const std::string>(zlibInflate(block, kMaxInflatedBlock));
        StreamReader r(*raw);
        std::string scratch;
        while (!r.atEnd()) {
            r.beginComponent();
            rowStart_.push_back(values_.size());
            for (std::string_view name = r.nextPropertyView(); !name.empty(); name = r.nextPropertyView()) {
                if (name != kValueList)
                    throw CodecError("component stream: TSQLRow has no property \"" + std::string(name) + "\"");
                // A repeated list replaces the row's values.
                values_.resize(rowStart_.back());
                r.beginList();
                for (std::string_view item; r.nextListItem(item, scratch);) {
                    if (!item.empty() && item.data() == scratch.data()) {
                        decoded_.push_back(std::move(scratch));
                        scratch = std::string();
                        item = decoded_.back();
                    }
                    values_.push_back(item);
                }
            }
            r.endComponent();
        }
        blocks_.push_back(std::move(raw));
    } catch (const CodecError &e) {
        values_.resize(values);
        rowStart_.resize(rows);
        decoded_.resize(decoded);
        throw RemdbError(std::string("record set damaged: ") + e.what());
    }
}

Row TSQLRows::row(std::size_t index) const
{
    Row out;
    for (std::size_t f = 0; f < fieldCount(index); ++f)
        out.emplace_back(value(index, f));
    return out;
}

int TSQLRS::GetFieldCount() const
{
    if (rows.empty())
        throwIndexError(0);
    return int(rows.fieldCount(0));
}

std::string TSQLRS::GetFieldName(int index) const
{
    if (rows.empty())
        throwIndexError(0);
    if (index < 0 || std::size_t(index) >= rows.fieldCount(0))
        throwIndexError(index);
    return std::string(rows.value(0, std::size_t(index)));
}

int TSQLRS::IndexOfField(std::string_view name) const
{
    if (rows.empty())
        return -1;
    // Callers read a row's fields in the same order on every row: the field
    // after the last one found is tried first, and taken when no earlier
    // field has the same name.
    const std::size_t count = rows.fieldCount(0);
    if (firstOfName_.size() != count) {
        firstOfName_.assign(count, 1);
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t j = 0; j < i && firstOfName_[i]; ++j)
                firstOfName_[i] = !sameText(rows.value(0, i), rows.value(0, j));
        }
    }
    const std::size_t next = lastField_ + 1 < count ? lastField_ + 1 : 0;
    if (next < count && firstOfName_[next] && sameText(rows.value(0, next), name)) {
        lastField_ = next;
        return int(next);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (sameText(rows.value(0, i), name)) {
            lastField_ = i;
            return int(i);
        }
    }
    return -1;
}

std::string TSQLRS::GetValueAsString(std::string_view name) const
{
    if (IsEof())
        return {};
    const int field = IndexOfField(name);
    if (field < 0)
        throw RemdbError("列名が無効です。 " + std::string(name));
    if (std::size_t(field) >= rows.fieldCount(std::size_t(cursor_)))
        throwIndexError(field);
    return std::string(rows.value(std::size_t(cursor_), std::size_t(field)));
}

std::string TSQLRS::GetValueAsStream(std::string_view name) const
{
    try {
        return base64Decode(GetValueAsString(name));
    } catch (const CodecError &e) {
        throw RemdbError(e.what());
    }
}

std::string TSQLRS::GetDrawDataStream(std::string_view name) const
{
    const std::string bytes = GetValueAsStream(name);
    if (bytes.empty())
        return {};
    try {
        return zlibInflate(bytes, kMaxInflatedBlock);
    } catch (const CodecError &e) {
        throw RemdbError(std::string("drawing data damaged: ") + e.what());
    }
}

void ResponseHeaders::addLine(std::string_view line)
{
    const std::size_t colon = line.find(':');
    add(line.substr(0, colon), colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1));
}

void ResponseHeaders::add(std::string_view name, std::string_view value)
{
    name = trimmed(name);
    value = trimmed(value.substr(0, value.find(':')));
    if (name.empty() || value.empty())
        return;
    items_.emplace_back(std::string(name), std::string(value));
}

std::optional<std::string> ResponseHeaders::value(std::string_view name) const
{
    for (const auto &[n, v] : items_) {
        if (sameText(n, name))
            return v;
    }
    return std::nullopt;
}

long long ResponseHeaders::number(std::string_view name) const
{
    const auto text = value(name);
    if (!text)
        return 0;
    std::string_view digits = *text;
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    long long n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size() || n < INT32_MIN || n > INT32_MAX)
        return 0;
    return n;
}

void checkResult(const ResponseHeaders &headers, std::string_view bodyUtf8)
{
    if (headers.value("SQLV2_RESULT") != "OK")
        throw RemdbError(std::string(bodyUtf8));
}

void readRecordSets(const ResponseHeaders &headers, std::string_view body, std::vector<std::unique_ptr<TSQLRS>> &sets)
{
    sets.clear();
    const long long count = headers.number("SQLV2_NUM");
    std::size_t pos = 0;
    for (long long i = 1; i <= count; ++i) {
        const long long length = headers.number("SQLV2_RS" + std::to_string(i));
        if (length < 0 || std::size_t(length) > body.size() - pos)
            throw RemdbError("record set " + std::to_string(i) + ": the answer announces " + std::to_string(length) +
                             " bytes, but only " + std::to_string(body.size() - pos) + " remain");
        auto set = std::make_unique<TSQLRS>();
        TSQLRS &added = *set;
        sets.push_back(std::move(set));
        added.rows.LoadFromBlock(body.substr(pos, std::size_t(length)));
        pos += std::size_t(length);
    }
}

} // namespace remdb
