#pragma once
// Display names of estimate, order and code-kind states.
#include <QString>

// Name of a special-order estimate state by the first character of code
// ("0"-"9", "A"); administrators see the office's finer states. Empty for any
// other code.
QString GetEstimateStatusName(const QString &code, bool isAdmin);

// kbn "022": status "0", "1", "4" → "受注", "2", "3" → "取消"; kbn "032":
// status "1", "4" → "出荷"; anything else → empty.
QString GetOrderStatusName(const QString &kbn, const QString &status);

// "??" unless kind is "6" or "8"; then "ナビ短" for codes starting "B1-" or
// "QEX-", "ｶﾊﾟﾜﾝ" for "K1-" or "KAPA1-", else "規格品".
QString GetCodeKindName(const QString &kind, const QString &code);
