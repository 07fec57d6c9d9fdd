// The rows of a record set: the load checks every value of a block and keeps
// where each row starts; a row's values are found again when it is read.
#include "remdb/CodecError.h"
#include "remdb/ComponentStream.h"
#include "remdb/RecordSet.h"
#include "remdb/Zlib.h"

#include <algorithm>
#include <atomic>

namespace remdb {

namespace {

std::atomic<std::uint64_t> lastStamp{0};

// A freed row index is kept while it is at most this large.
constexpr std::size_t kMaxSpareBytes = std::size_t(32) << 20;

template <class T> void keepSpare(std::vector<T> &from, std::vector<T> &spare)
{
    if (from.capacity() > spare.capacity() && from.capacity() <= kMaxSpareBytes / sizeof(T)) {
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

// The row index of the last large record set freed on this thread, kept for
// the next one: a large answer then writes it into pages already mapped.
struct TSQLRows::Spare {
    std::vector<RowStart> rows;
    std::vector<std::string_view> decoded;
};
thread_local TSQLRows::Spare TSQLRows::spare_;

TSQLRows::TSQLRows(TSQLRows &&other) noexcept
    : blocks_(std::move(other.blocks_)), rows_(std::move(other.rows_)), decoded_(std::move(other.decoded_)),
      stamp_(std::exchange(other.stamp_, 0))
{
}

TSQLRows &TSQLRows::operator=(TSQLRows &&other) noexcept
{
    if (this != &other) {
        blocks_ = std::move(other.blocks_);
        rows_ = std::move(other.rows_);
        decoded_ = std::move(other.decoded_);
        stamp_ = std::exchange(other.stamp_, 0);
    }
    return *this;
}

TSQLRows::~TSQLRows()
{
    keepSpare(rows_, spare_.rows);
    keepSpare(decoded_, spare_.decoded);
}

// Reads the rows of one inflated block.
struct TSQLRows::Load {
    TSQLRows &rows;
    TextArena texts;
    std::vector<std::size_t> marks; // the decoded items of the row being read

    void row(StreamReader &r, char *bytes);
};

void TSQLRows::Load::row(StreamReader &r, char *bytes)
{
    using namespace std::string_view_literals;
    // Rows as the server writes them: "TPF0", the class, no name, the value
    // list's name and tag, and after the list the ends of the properties and
    // of the children. Those bytes are taken whole; other rows are read a
    // part at a time.
    constexpr std::string_view kUsualStart = "TPF0\x07TSQLRow\x00\x11ValueList.Strings\x01"sv;
    constexpr std::string_view kUsualEnd = "\0\0"sv;
    constexpr std::string_view kValueList = "ValueList.Strings";
    RowStart row{0, 0, std::uint32_t(rows.decoded_.size())};
    marks.clear();
    const auto readValues = [&] {
        // A repeated list replaces the row's values.
        rows.decoded_.resize(row.firstDecoded);
        marks.clear();
        row.offset = std::uint32_t(r.position());
        row.fields = std::uint32_t(r.readListItems(texts, [this](std::size_t at, std::string_view text) {
            marks.push_back(at);
            rows.decoded_.push_back(text);
        }));
    };
    if (r.skipIf(kUsualStart)) {
        readValues();
    } else {
        r.beginComponent();
    }
    if (!r.skipIf(kUsualEnd)) {
        for (std::string_view name = r.nextPropertyView(); !name.empty(); name = r.nextPropertyView()) {
            if (name != kValueList)
                throw CodecError("component stream: TSQLRow has no property \"" + std::string(name) + "\"");
            r.beginList();
            readValues();
        }
        r.endComponent();
    }
    // Marked once the row is read: the items of a list that a repeated one
    // replaced stay as they came.
    for (const std::size_t at : marks)
        bytes[at] = char(bytes[at] | kDecodedMark);
    rows.rows_.push_back(row);
}

void TSQLRows::LoadFromBlock(std::string_view block)
{
    takeSpare(rows_, spare_.rows);
    takeSpare(decoded_, spare_.decoded);
    const std::size_t rows = rows_.size(), decoded = decoded_.size();
    try {
        InflatedBytes raw = zlibInflateBytes(block, kMaxInflatedBlock);
        Load load{*this, {}, {}};
        StreamReader r(raw.view());
        while (!r.atEnd())
            load.row(r, raw.data());
        if (rows_.size() > rows)
            blocks_.push_back(Block{std::move(raw), std::move(load.texts), rows});
    } catch (const CodecError &e) {
        rows_.resize(rows);
        decoded_.resize(decoded);
        throw RemdbError(std::string("record set damaged: ") + e.what());
    }
    stamp_ = ++lastStamp;
}

const char *TSQLRows::itemsOf(std::size_t row) const
{
    // Most answers are one block.
    const Block &block = blocks_.size() == 1
                             ? blocks_.front()
                             : *std::prev(std::upper_bound(blocks_.begin(), blocks_.end(), row,
                                                           [](std::size_t r, const Block &b) { return r < b.firstRow; }));
    return block.raw.view().data() + rows_[row].offset;
}

TSQLRows::ValueReader TSQLRows::valueReader(std::size_t row) const
{
    ValueReader reader;
    reader.at_ = itemsOf(row);
    reader.decoded_ = decoded_.data() + rows_[row].firstDecoded;
    return reader;
}

std::string_view TSQLRows::value(std::size_t row, std::size_t field) const
{
    ValueReader items = valueReader(row);
    for (; field > 0; --field)
        items.next();
    return items.next();
}

void TSQLRows::values(std::size_t row, std::vector<std::string_view> &out) const
{
    out.resize(rows_[row].fields);
    ValueReader items = valueReader(row);
    for (std::string_view &v : out)
        v = items.next();
}

Row TSQLRows::row(std::size_t index) const
{
    std::vector<std::string_view> views;
    values(index, views);
    return Row(views.begin(), views.end());
}

} // namespace remdb
