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

namespace {

// The row index of the last large record set freed on this thread, kept for
// the next one: a large answer then writes its value views into pages that
// are already mapped instead of faulting in fresh ones.
struct SpareRowIndex {
    std::vector<std::string_view> values;
    std::vector<std::size_t> rowStart;
};
thread_local SpareRowIndex spareRowIndex;
constexpr std::size_t kMaxSpareValues = std::size_t(2) << 20; // 32 MB of views

template <class T> void keepSpare(std::vector<T> &from, std::vector<T> &spare, std::size_t most)
{
    if (from.capacity() > spare.capacity() && from.capacity() <= most) {
        from.clear();
        spare.swap(from);
    }
}

template <class T> void takeSpare(std::vector<T> &to, std::vector<T> &spare)
{
    if (to.capacity() == 0 && spare.capacity() > 0) {
        spare.clear();
        to.swap(spare);
    }
}

} // namespace

TSQLRows::~TSQLRows()
{
    keepSpare(values_, spareRowIndex.values, kMaxSpareValues);
    keepSpare(rowStart_, spareRowIndex.rowStart, kMaxSpareValues);
}

void TSQLRows::reserveFor(std::size_t rowsRead, std::size_t bytesRead, std::size_t bytesLeft, std::size_t fields)
{
    // The rows ahead guessed from those read so far, with room for rows a
    // little longer or shorter than these: no regrowth copy in the common case.
    if (rowsRead == 0 || bytesRead == 0)
        return;
    const std::size_t ahead = bytesLeft / (bytesRead / rowsRead + 1) * 5 / 4 + 16;
    rowStart_.reserve(rowStart_.size() + ahead);
    values_.reserve(values_.size() + ahead * fields);
}

void TSQLRows::LoadFromBlock(std::string_view block)
{
    constexpr std::string_view kValueList = "ValueList.Strings";
    takeSpare(values_, spareRowIndex.values);
    takeSpare(rowStart_, spareRowIndex.rowStart);
    const std::size_t values = values_.size(), rows = rowStart_.size();
    try {
        Block b{zlibInflateBytes(block, kMaxInflatedBlock), {}};
        const std::string_view data = b.raw.view();
        StreamReader r(data);
        std::size_t firstRecord = 0; // where the block's first record starts
        while (!r.atEnd()) {
            r.beginComponent();
            rowStart_.push_back(values_.size());
            for (std::string_view name = r.nextPropertyView(); !name.empty(); name = r.nextPropertyView()) {
                if (name != kValueList)
                    throw CodecError("component stream: TSQLRow has no property \"" + std::string(name) + "\"");
                // A repeated list replaces the row's values.
                values_.resize(rowStart_.back());
                r.beginList();
                for (std::string_view item; r.nextListItem(item, b.texts);)
                    values_.push_back(item);
            }
            r.endComponent();
            // After the field names and the first few records, reserve for the rest.
            const std::size_t read = rowStart_.size() - rows;
            if (read == 1)
                firstRecord = r.position();
            else if (read == 9)
                reserveFor(read - 1, r.position() - firstRecord, data.size() - r.position(),
                           values_.size() - rowStart_.back());
        }
        blocks_.push_back(std::move(b));
    } catch (const CodecError &e) {
        values_.resize(values);
        rowStart_.resize(rows);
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

int TSQLRS::findField(std::string_view name) const
{
    if (rows.empty())
        return -1;
    const std::size_t count = rows.fieldCount(0);
    if (firstOfName_.size() != count) {
        firstOfName_.assign(count, 1);
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t j = 0; j < i && firstOfName_[i]; ++j)
                firstOfName_[i] = !sameText(rows.value(0, i), rows.value(0, j));
        }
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
    return std::string(ValueView(name));
}

void TSQLRS::throwUnknownField(std::string_view name)
{
    throw RemdbError("列名が無効です。 " + std::string(name));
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
