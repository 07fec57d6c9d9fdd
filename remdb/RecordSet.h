#pragma once
// Record sets of a query answer: rows of text values with a cursor; row 0
// holds the field names. Values are UTF-8 in memory.
#include "remdb/AsciiText.h"
#include "remdb/ComponentStream.h"
#include "remdb/RowStream.h"
#include "remdb/Zlib.h"

#include <cstddef>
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

// The rows of a record set. Values are views into the inflated blocks, which
// the rows keep, so that a large answer costs no allocation per value; only
// texts that had to be decoded are stored apart.
class TSQLRows {
public:
    TSQLRows() = default;
    TSQLRows(TSQLRows &&) = default;
    TSQLRows &operator=(TSQLRows &&) = default;
    // Leaves its row index to the next record set read on this thread.
    ~TSQLRows();

    // Appends the rows of one compressed record-set block; a damaged block
    // appends nothing.
    void LoadFromBlock(std::string_view block);

    std::size_t size() const { return rowStart_.size(); }
    bool empty() const { return rowStart_.empty(); }
    std::size_t fieldCount(std::size_t row) const { return rowEnd(row) - rowStart_[row]; }
    // The value of an existing row and field.
    std::string_view value(std::size_t row, std::size_t field) const { return values_[rowStart_[row] + field]; }
    Row row(std::size_t index) const;

private:
    std::size_t rowEnd(std::size_t row) const
    {
        return row + 1 < rowStart_.size() ? rowStart_[row + 1] : values_.size();
    }

    void reserveFor(std::size_t rowsRead, std::size_t bytesRead, std::size_t bytesLeft, std::size_t fields);

    struct Block {
        InflatedBytes raw; // as read
        TextArena texts;   // values that had to be decoded
    };
    std::vector<Block> blocks_;
    std::vector<std::string_view> values_;
    std::vector<std::size_t> rowStart_; // index of each row's first value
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
        if (!rows.empty() && firstOfName_.size() == rows.fieldCount(0)) {
            const std::size_t next = lastField_ + 1 < firstOfName_.size() ? lastField_ + 1 : 0;
            if (next < firstOfName_.size() && firstOfName_[next] && sameText(rows.value(0, next), name)) {
                lastField_ = next;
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
        if (IsEof())
            return {};
        const int field = IndexOfField(name);
        if (field < 0)
            throwUnknownField(name);
        if (std::size_t(field) >= rows.fieldCount(std::size_t(cursor_)))
            throwIndexError(field);
        return rows.value(std::size_t(cursor_), std::size_t(field));
    }
    // The value Base64-decoded, and for draw data then inflated.
    std::string GetValueAsStream(std::string_view name) const;
    std::string GetDrawDataStream(std::string_view name) const;

    int cursor() const { return cursor_; }

    TSQLRows rows;

private:
    int findField(std::string_view name) const;
    [[noreturn]] static void throwUnknownField(std::string_view name);

    int cursor_ = 1;
    mutable std::size_t lastField_ = 0;
    mutable std::vector<char> firstOfName_; // per field: no earlier field has its name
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
