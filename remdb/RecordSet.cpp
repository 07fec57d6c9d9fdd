#include "RecordSet.h"

#include "Base64.h"
#include "CodecError.h"
#include "Zlib.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace remdb {

namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

bool sameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

void throwIndexError(long long index)
{
    throw RemdbError("List index out of bounds (" + std::to_string(index) + ")");
}

void TSQLRows::LoadFromBlock(std::string_view block)
{
    std::vector<Row> read;
    try {
        read = decodeRecordSetBlock(block, kMaxInflatedBlock);
    } catch (const CodecError &e) {
        throw RemdbError(std::string("record set damaged: ") + e.what());
    }
    items.reserve(items.size() + read.size());
    for (Row &row : read)
        items.push_back(TSQLRow{std::move(row)});
}

int TSQLRS::GetFieldCount() const
{
    if (rows.items.empty())
        throwIndexError(0);
    return int(rows.items[0].ValueList.size());
}

std::string TSQLRS::GetFieldName(int index) const
{
    if (rows.items.empty())
        throwIndexError(0);
    const Row &names = rows.items[0].ValueList;
    if (index < 0 || std::size_t(index) >= names.size())
        throwIndexError(index);
    return names[std::size_t(index)];
}

int TSQLRS::IndexOfField(std::string_view name) const
{
    if (rows.items.empty())
        return -1;
    const Row &names = rows.items[0].ValueList;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (sameText(names[i], name))
            return int(i);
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
    const Row &row = rows.items[std::size_t(cursor_)].ValueList;
    if (std::size_t(field) >= row.size())
        throwIndexError(field);
    return row[std::size_t(field)];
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
    name = trim(name);
    value = trim(value.substr(0, value.find(':')));
    if (name.empty() || value.empty())
        return;
    items_.emplace_back(std::string(name), std::string(value));
}

std::optional<std::string> ResponseHeaders::value(std::string_view name) const
{
    const std::string wanted = lower(name);
    for (const auto &[n, v] : items_) {
        if (lower(n) == wanted)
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
