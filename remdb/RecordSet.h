#pragma once
// Record sets of a query answer: rows of text values with a cursor; row 0
// holds the field names. Values are UTF-8 in memory.
#include "remdb/AsciiText.h"
#include "remdb/ComponentStream.h"
#include "remdb/RowStream.h"
#include "remdb/Zlib.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace remdb {

// Every failure the library reports: the message is the text the caller sees.
class RemdbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Largest inflated record-set block accepted.
inline constexpr std::size_t kMaxInflatedBlock = std::size_t(256) << 20;

// The list's index error.
[[noreturn]] void throwIndexError(long long index);

// The rows of a record set. The inflated blocks are kept as they came, and
// only where each row starts is stored at load: a row's values are views
// found when the row is read, so that a large answer writes no index of its
// values and costs no allocation per value. Texts that had to be decoded are
// stored apart.
class TSQLRows {
public:
    TSQLRows() = default;
    // The rows moved from are empty, with no stamp.
    TSQLRows(TSQLRows &&other) noexcept;
    TSQLRows &operator=(TSQLRows &&other) noexcept;
    // Leaves its row index to the next record set read on this thread.
    ~TSQLRows();

    // Appends the rows of one compressed record-set block; a damaged block
    // appends nothing. Every value is checked here, not when it is read.
    void LoadFromBlock(std::string_view block);

    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    std::size_t fieldCount(std::size_t row) const { return rows_[row].fields; }
    // The value of an existing row and field.
    std::string_view value(std::size_t row, std::size_t field) const;
    // Every value of an existing row, in field order, into out.
    void values(std::size_t row, std::vector<std::string_view> &out) const;

    // The values of one row in field order, as the load left them: checked,
    // so that only the lengths are read; decoded ones are taken from apart.
    class ValueReader {
    public:
        std::string_view next()
        {
            const auto tag = static_cast<unsigned char>(*at_++);
            std::size_t length;
            if ((tag & ~kDecodedMark) == kTagString) {
                length = static_cast<unsigned char>(*at_++);
            } else {
                std::uint32_t n;
                std::memcpy(&n, at_, 4); // little-endian on the wire, as on every target
                at_ += 4;
                length = (tag & ~kDecodedMark) == kTagWString ? std::size_t(n) * 2 : n;
            }
            const char *text = at_;
            at_ += length;
            if (tag & kDecodedMark)
                return *decoded_++;
            return {text, length};
        }

    private:
        friend class TSQLRows;
        const char *at_ = nullptr;
        const std::string_view *decoded_ = nullptr;
    };
    ValueReader valueReader(std::size_t row) const;
    Row row(std::size_t index) const;
    // Changes with every block loaded: views kept of the rows are current
    // while it stays the same.
    std::uint64_t stamp() const { return stamp_; }

private:
    // A value item the load decoded has this bit set in its tag: its text is
    // the row's next one stored apart.
    static constexpr unsigned char kDecodedMark = 0x80;

    struct RowStart {
        std::uint32_t offset;       // the first value item in its block
        std::uint32_t fields;
        std::uint32_t firstDecoded; // index in decoded_ of its first decoded text
    };
    struct Block {
        InflatedBytes raw; // as read, decoded items marked
        TextArena texts;   // values that had to be decoded
        std::size_t firstRow = 0;
    };
    struct Spare; // a freed row index kept per thread
    static thread_local Spare spare_;
    struct Load; // the rows of one block read as it is inflated

    const char *itemsOf(std::size_t row) const;

    std::vector<Block> blocks_;
    std::vector<RowStart> rows_;
    std::vector<std::string_view> decoded_;
    std::uint64_t stamp_ = 0;
};

class TSQLRS {
public:
    bool IsEof() const { return cursor_ > GetRecordCount(); }
    void MoveNext() { ++cursor_; }
    void MovePrev()
    {
        if (cursor_ > 1)
            --cursor_;
    }
    int GetRecordCount() const { return int(rows.size()) - 1; }
    int GetFieldCount() const;
    std::string GetFieldName(int index) const;
    // First field of that name without regard to letter case; -1 when none.
    int IndexOfField(std::string_view name) const
    {
        // Callers read a row's fields in the same order on every row: the
        // field after the last one found is tried first, and taken when no
        // earlier field has the same name.
        if (namesStamp_ == rows.stamp()) {
            const std::size_t next = nextField_;
            if (firstOfName_[next] && sameText(names_[next], name)) {
                nextField_ = next + 1 < names_.size() ? next + 1 : 0;
                return int(next);
            }
        }
        return findField(name);
    }
    // Empty at the end of the data; an unknown name fails otherwise.
    std::string GetValueAsString(std::string_view name) const;
    // The same without a copy: valid while the rows are.
    std::string_view ValueView(std::string_view name) const
    {
        // The row read last is never at the end: the rows did not change.
        if (valuesRow_ != cursor_ || valuesStamp_ != rows.stamp()) {
            if (IsEof())
                return {};
            startCursorRow();
        }
        const int field = IndexOfField(name);
        if (field < 0)
            throwUnknownField(name);
        const std::size_t f = std::size_t(field);
        if (f >= values_.size())
            throwIndexError(field);
        // The row's values are read as far as they are asked for.
        for (; valuesRead_ <= f; ++valuesRead_)
            values_[valuesRead_] = reader_.next();
        return values_[f];
    }
    // The value Base64-decoded, and for draw data then inflated.
    std::string GetValueAsStream(std::string_view name) const;
    std::string GetDrawDataStream(std::string_view name) const;

    int cursor() const { return cursor_; }

    TSQLRows rows;

private:
    int findField(std::string_view name) const;
    void startCursorRow() const;
    [[noreturn]] static void throwUnknownField(std::string_view name);

    int cursor_ = 1;
    // The field names and the cursor's row as views, read when first needed;
    // namesStamp_ is the rows' stamp once there are names (rows that were
    // never loaded have stamp 0).
    static constexpr std::uint64_t kNoStamp = ~std::uint64_t(0);
    mutable std::uint64_t namesStamp_ = kNoStamp, valuesStamp_ = kNoStamp;
    mutable std::vector<std::string_view> names_;
    mutable std::vector<char> firstOfName_; // per field: no earlier field has its name
    mutable std::size_t nextField_ = 0;     // the field tried first
    mutable int valuesRow_ = -1;
    mutable std::vector<std::string_view> values_; // of the cursor's row, the first valuesRead_ read
    mutable std::size_t valuesRead_ = 0;
    mutable TSQLRows::ValueReader reader_;
};

// Answer headers: name and value pairs, names looked up without letter case.
class ResponseHeaders {
public:
    void clear() { items_.clear(); }
    // One raw header: name before the first ':', value up to the next ':';
    // an empty name or value records nothing.
    void addLine(std::string_view line);
    void add(std::string_view name, std::string_view value);
    std::optional<std::string> value(std::string_view name) const;
    // The value as a decimal integer; 0 when missing or not a number.
    long long number(std::string_view name) const;

private:
    std::vector<std::pair<std::string, std::string>> items_;
};

// Fails unless "SQLV2_RESULT" is exactly "OK"; the message is the body.
void checkResult(const ResponseHeaders &headers, std::string_view bodyUtf8);

// Splits the body into its blocks by "SQLV2_NUM" and "SQLV2_RS<i>" and reads
// each one into sets (emptied first). A failure leaves the sets read so far.
void readRecordSets(const ResponseHeaders &headers, std::string_view body, std::vector<std::unique_ptr<TSQLRS>> &sets);

} // namespace remdb
