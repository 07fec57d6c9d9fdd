// Any bytes as the short-code request file: the rows each mode lists are
// whole rows of the counted keys in key order with a status of the mode,
// every row read back keeps its fields when its status is replaced or when
// it is written again from its part, and the counters agree with the rows.
#include "fuzz/FuzzSupport.h"
#include "platform/IniFile.h"
#include "shared/orders/NaviTanQueue.h"

namespace {

const QString kData = QStringLiteral("DATA");

int statusBits(const QString &status)
{
    bool ok = false;
    const int n = status.trimmed().toInt(&ok);
    return ok ? n : 1;
}

void checkRow(const QString &text)
{
    const std::optional<QStringList> fields = navitan::ParseRow(text);
    if (!fields)
        return;
    if (fields->size() != navitan::kRowFields)
        __builtin_trap();
    // RowWithStatus quotes a row that lacks its outer quotes first.
    QString quoted = text;
    if (!quoted.startsWith(u'"'))
        quoted.prepend(u'"');
    if (!quoted.endsWith(u'"'))
        quoted.append(u'"');
    const std::optional<QStringList> before = navitan::ParseRow(quoted);
    const std::optional<QString> changed = navitan::RowWithStatus(text, navitan::kStatusPrinted);
    if (bool(before) != bool(changed))
        __builtin_trap();
    if (changed) {
        QStringList expected = *before;
        expected[0] = navitan::kStatusPrinted;
        if (navitan::ParseRow(*changed) != expected)
            __builtin_trap();
    }
    const std::optional<QStringList> written =
        navitan::ParseRow(navitan::RowOfPart(navitan::kStatusIssued, navitan::PartOfRow(*fields)));
    if (!written || written->front() != navitan::kStatusIssued)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    platform::IniFile ini;
    ini.setText(fuzzsupport::bytesOf(data, size));
    for (const int mode : {0, 1, 2}) {
        const int mask = navitan::ModeMask(mode);
        const navitan::TLoadedRows loaded = navitan::LoadRows(ini, mask);
        int last = 0;
        for (const navitan::TQueuedRow &row : loaded.Rows) {
            const int key = row.Key.toInt();
            if (key <= last || key > loaded.Count || row.Fields.size() != navitan::kRowFields ||
                (statusBits(row.Fields[0]) & mask) == 0 || navitan::ParseRow(ini.readString(kData, row.Key, {})) != row.Fields)
                __builtin_trap();
            last = key;
        }
    }
    for (const QString &key : ini.readSection(kData))
        checkRow(ini.readString(kData, key, QString()));
    const navitan::TRecount counts = navitan::CountRows(ini);
    if (counts.Unprocessed > counts.Rows || counts.Seq < counts.Rows || counts.Rows > ini.readSection(kData).size())
        __builtin_trap();
    return 0;
}
