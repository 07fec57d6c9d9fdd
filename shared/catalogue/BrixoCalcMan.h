#pragma once
// Catalogue codes split into named parameters, and the weight of a part in
// grams from its code and the catalogue's weight table "BRIXO_CALC_DATA.ini".
//
//   TBrixoWtCalc calc;                               // the installed catalogue
//   const int grams = calc.CalcWeight("SFA-S45C-D20-L150");
//   if (grams <= 0) report(calc.ErrorText);
//
// The table's sections: TYPES (navi code -> formula id[,bearing flag "1"]),
// MATE_DUP_GP (navi code "-" material -> any value: group RE, else AL),
// MATE_DUP (material -> gravity RE,gravity AL), MATE (material -> gravity),
// BEARING (name and value of the third item -> grams), GEAR (value of the
// third item -> the text for "g" in formula "103", "12.5" when missing) and
// CALC_FORM (formula id -> formula with "WK", "g" and "#1" to "#15").
#include <QString>

#include <memory>
#include <vector>

class TEncMemIniFile;

// One item of a code: "D20" is Name "D" and Value "20", "50" has no name,
// "SUS" has the Value " ".
struct TParam {
    int Index = 0; // position from 1
    QString Name;  // the leading ASCII letters, upper case
    QString Value; // the rest, trimmed; a single blank when there is none
};

struct TCataLogCodeRec {
    // 0: read by the code converters (the first value is a plate thickness);
    // 1: read by the weight calculator; 2: a converter's special navi code.
    quint8 Kind = 0;
    QString MaterialGroup; // "RE" or "AL", set by the gravity step
    bool IsBearing = false;
    QString Code;      // the whole code, upper case, with its hyphens
    QString NaviCode;  // the first item's name: the series
    QString Thickness; // kind 0: the first item's value
    QString FormulaId;
    QString Gravity; // as the table gives it
    int ParamCount = 0;
    std::vector<TParam> Params;
};

// Splits code at hyphens (commas, blanks and control characters also
// separate; a double-quoted item is taken whole) into rec, which is reset
// first. False for a code without items (errorText empty) or with an empty
// item ("パラメータが空です。カタログコードを確認してください。"). An item whose
// rest is not a number leaves "数値が不正です" in errorText and still parses.
bool ParseCatalogCode(const QString &code, TCataLogCodeRec &rec, quint8 kind, QString &errorText);

// A code value as the formulas take it: digits lose their leading zeros
// ("0100" -> "100", "007.5" -> "7.5"), any other text stays as it is.
QString WithoutLeadingZeros(const QString &value);

class TBrixoWtCalc {
public:
    // brixodbDir: the catalogue folder; empty: "brixodb" in the program
    // folder of the run-time status.
    explicit TBrixoWtCalc(const QString &brixodbDir = QString());

    TCataLogCodeRec CodeRec;
    QString ErrorText;
    QString Formula;         // as the table gives it
    QString ResolvedFormula; // after every substitution
    // Shared: one look at the table's file per calculation, which is read
    // again only when it changed (OpenSharedEncTable). False: every step
    // reads the table from its file.
    bool ShareTables = true;

    // The weight in grams; 0 on failure with the reason in ErrorText. Only a
    // bearing's stored weight can give a negative result.
    int CalcWeight(const QString &catalogCode);

    bool GetWeightClass(TCataLogCodeRec &rec, QString &errorText);
    bool GetSpecificGravity(TCataLogCodeRec &rec, QString &errorText);
    int CalcByFormula(TCataLogCodeRec &rec, QString &errorText);

    const QString &TablePath() const { return tablePath_; }

private:
    std::shared_ptr<const TEncMemIniFile> openTable() const;

    QString tablePath_;
    std::shared_ptr<const TEncMemIniFile> held_; // during a shared calculation
};
