#include "maker/server/ClientWrites.h"

#include "remdb/AsciiText.h"

namespace maker {

namespace {

struct Row {
    const char *table;
    bool insert;
    bool update;
    bool del;
};

// clang-format off
constexpr Row kClientWrites[] = {
    //  table                  insert update delete   written by
    {"BRIXO_USER_UPDATE",     true,  false, false}, // usage row at start-up
    {"BRIXO_USERREG_TBL",     true,  false, false}, // member registration
    {"BRIXO_CALC_PRICE_TBL",  true,  true,  false}, // price and estimate rows
    {"BRIXO_ORDER_TBL",       true,  false, false}, // order rows
    {"KAPA1DRAW",             true,  true,  false}, // short codes, reissue
    {"BRIXO_ER_LIST",         true,  true,  false}, // special-order requests, status, cancel
    {"BRIXO_ER_DETAIL",       true,  true,  false}, // their details, memos, drawing uploads
    {"BRIXO_ER_REV",          true,  false, false}, // their revision history
    {"BRIXO_DRAWH",           false, true,  false}, // drawing replacement upload
};
// clang-format on

} // namespace

bool clientMayWrite(std::string_view table, ClientWrite write)
{
    for (const Row &row : kClientWrites) {
        if (!remdb::sameText(row.table, table))
            continue;
        switch (write) {
        case ClientWrite::Insert:
            return row.insert;
        case ClientWrite::Update:
            return row.update;
        case ClientWrite::Delete:
            return row.del;
        }
    }
    return false;
}

} // namespace maker
