#pragma once
// The nine drawing title fields of a part as one text, as the special-order
// estimate stores them on the server.
#include "OrunParts.h"

#include <QString>

namespace brixo {

// Customer part name, customer drawing number, company, drafter, designer,
// checker, quantity, part number and comment, joined with the character 1.
QString PackDrawingTitleFields(const OrunPartsRecord &part);

// The reverse, each text cut to its field's width. A quantity that is not a
// number from 0 to 65535 becomes 0 rather than wrap. Always true.
bool UnpackDrawingTitleFields(const QString &text, OrunPartsRecord &part);

} // namespace brixo
