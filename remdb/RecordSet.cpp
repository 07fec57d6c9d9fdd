/*
 * Serves a query answer's record sets on top of TSQLRows, with row 0 holding the field names and
 * the cursor moving over rows 1 to the record count. findField caches the names as views and marks
 * repeated ones, and the cache is rebuilt whenever the rows' stamp changes. ResponseHeaders stores
 * an answer's headers. readRecordSets uses their announced lengths to cut the body into blocks,
 * one TSQLRS per block.
 */
#include "remdb/RecordSet.h"

#include "remdb/AsciiText.h"
#include "remdb/Base64.h"
#include "remdb/CodecError.h"
#include "remdb/ComponentStream.h"
#include "remdb/Zlib.h"

#include <charconv>

namespace remdb {

void throwIndexError(long long index)
{
    throw RemdbError("List index out of bounds (" + std::to_string(index) + ")");
}

int TSQLRS::GetFieldCount() const
{
    // With no rows, not even a name row, this fails as the list index error for index 0.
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

int TSQLRS::findField(std::string_view name) const
{
    if (rows.empty())
        return -1;
    // The stamp is stored only when there is at least one name, because IndexOfField's fast path
    // reads firstOfName_[nextField_] and needs an element there.
    if (namesStamp_ != rows.stamp()) {
        rows.values(0, names_);
        const std::size_t count = names_.size();
        firstOfName_.assign(count, 1);
        // A field is marked 0 when an earlier name equals it without letter case: names A, b, a
        // give 1, 1, 0, so the fast path never returns the later duplicate.
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t j = 0; j < i && firstOfName_[i]; ++j)
                firstOfName_[i] = !sameText(names_[i], names_[j]);
        }
        nextField_ = 0;
        if (count > 0)
            namesStamp_ = rows.stamp();
    }
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (sameText(names_[i], name)) {
            // With three fields, finding field 2 sets nextField_ to 0, so reading fields in order
            // row after row keeps hitting the fast path.
            nextField_ = i + 1 < names_.size() ? i + 1 : 0;
            return int(i);
        }
    }
    return -1;
}

void TSQLRS::startCursorRow() const
{
    // Only the reader is set here; values are read lazily by ValueView, and the caller has already
    // checked the cursor is not at the end.
    reader_ = rows.valueReader(std::size_t(cursor_));
    values_.resize(rows.fieldCount(std::size_t(cursor_)));
    valuesRead_ = 0;
    valuesRow_ = cursor_;
    valuesStamp_ = rows.stamp();
}

std::string TSQLRS::GetValueAsString(std::string_view name) const
{
    return std::string(ValueView(name));
}

void TSQLRS::throwUnknownField(std::string_view name)
{
    throw RemdbError("列名が無効です。 " + std::string(name));
}

std::string TSQLRS::GetValueAsStream(std::string_view name) const
{
    try {
        // A Base64 failure is rethrown as RemdbError, the one error type callers see.
        return base64Decode(GetValueAsString(name));
    } catch (const CodecError &e) {
        throw RemdbError(e.what());
    }
}

std::string TSQLRS::GetDrawDataStream(std::string_view name) const
{
    const std::string bytes = GetValueAsStream(name);
    // An empty value gives empty data without trying to inflate it.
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
    // A line with no colon becomes a name with an empty value, which add then drops.
    add(line.substr(0, colon), colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1));
}

void ResponseHeaders::add(std::string_view name, std::string_view value)
{
    name = trimmed(name);
    // The value is cut at its next colon: "A: b:c" is stored as name "A" with value "b".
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
    // The '+' is removed by hand because from_chars rejects it. "+12" gives 12, and "3000000000"
    // gives 0 because it is outside the int32 range.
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
    // A missing header fails as well, since an empty optional is never equal to "OK".
    if (headers.value("SQLV2_RESULT") != "OK")
        throw RemdbError(std::string(bodyUtf8));
}

void readRecordSets(const ResponseHeaders &headers, std::string_view body, std::vector<std::unique_ptr<TSQLRS>> &sets)
{
    sets.clear();
    // A missing or non-numeric count reads as 0, which gives no sets.
    const long long count = headers.number("SQLV2_NUM");
    std::size_t pos = 0;
    for (long long i = 1; i <= count; ++i) {
        const long long length = headers.number("SQLV2_RS" + std::to_string(i));
        // pos never exceeds body.size(), so the remaining byte count cannot wrap around.
        if (length < 0 || std::size_t(length) > body.size() - pos)
            throw RemdbError("record set " + std::to_string(i) + ": the answer announces " + std::to_string(length) +
                             " bytes, but only " + std::to_string(body.size() - pos) + " remain");
        auto set = std::make_unique<TSQLRS>();
        TSQLRS &added = *set;
        // The set is added before it is loaded, so a damaged block leaves it in sets with no rows
        // while the exception goes to the caller.
        sets.push_back(std::move(set));
        added.rows.LoadFromBlock(body.substr(pos, std::size_t(length)));
        pos += std::size_t(length);
    }
}

} // namespace remdb
