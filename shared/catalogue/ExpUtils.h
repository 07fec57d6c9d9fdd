#pragma once
// Weight and conversion formulas of the catalogue tables: arithmetic over
// numbers, named values and small functions defined beside the formula.
//
//   EvaluateFormula("W*L*T*7.85/1000", {"W=20", "L=100", "T=9"})
//
// Definition lines are "name=expression" (a variable, evaluated where it is
// used) or "name(p1,p2)=expression" (a user function). Names ignore letter
// case; the constant PI cannot be redefined, and of two definitions of one
// variable the first counts. Every error throws FormulaError with its text
// ("syntax error", "Zero Divide:", "Undefined Ident:", "Circulation:", ...).
// The quirks catalogue authors must know are listed in maker/brixodb/README.md.
#include <QString>
#include <QStringList>

#include "shared/text/BrixoError.h"
#include <string>
#include <string_view>
#include <vector>

class FormulaError : public TBrixoError {
public:
    using TBrixoError::TBrixoError;
};

// A user function: its name, its parameter list as written between the
// parentheses, and its body.
struct FormulaFunction {
    std::string name;
    std::string params;
    std::string body;
};

// The global constants every evaluation starts with: "PI=3.14159265358979323846".
const std::vector<std::string> &FormulaConstants();

// Sorts definition lines into variables (appended as they stand) and
// functions (replacing an earlier one of the same name). Throws
// "Invalid Ident:" or "Invalid Function:" with the line for a malformed head.
void SplitFormulaDefinitions(const std::vector<std::string> &definitions, std::vector<std::string> &variables,
                             std::vector<FormulaFunction> &functions);

// One parse of expr over the given variables and functions; stack holds the
// names whose evaluation is in progress (variables, and functions as "name()").
double RunFormulaParser(std::string_view expr, const std::vector<std::string> &variables,
                        const std::vector<FormulaFunction> &functions, std::vector<std::string> &stack);

// The formula's value over the constants and the given definitions.
double EvaluateFormula(std::string_view expr, const std::vector<std::string> &definitions = {});
double EvaluateFormula(const QString &expr, const QStringList &definitions = {});

// The names a table's formula uses: the parts between its signs (+ - * /)
// and parentheses, blanks removed; parts that begin with a digit or "." are
// numbers, no names.
QStringList FormulaNames(const QString &formula);

// A formula's result as the tables write it: up to 15 significant digits,
// no trailing zeros, "." whatever the locale.
QString FormulaResultText(double value);
