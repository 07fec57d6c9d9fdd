#pragma once
// Routines over parts: the drawing title fields of a part as one text, as the
// special-order estimate stores them on the server, and the weight of a part.
#include "shared/records/OrunParts.h"

#include <QString>

namespace brixo {

// Customer part name, customer drawing number, company, drafter, designer,
// checker, quantity, part number and comment, joined with the character 1.
QString PackDrawingTitleFields(const OrunPartsRecord &part);

// The reverse, each text cut to its field's width. A quantity that is not a
// number from 0 to 65535 becomes 0 rather than wrap. Always true.
bool UnpackDrawingTitleFields(const QString &text, OrunPartsRecord &part);

// The weight in grams of the part a catalogue code names (TBrixoWtCalc); 0
// for an empty code. A result of 0 or less leaves the reason in errorText.
// brixodbDir: the catalogue folder; empty: the installed one.
int CalcPartWeight(const QString &catalogCode, QString &errorText, const QString &brixodbDir = QString());

} // namespace brixo
