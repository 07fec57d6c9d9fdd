/*
 * Turns a formula and its definition lines into a number. EvaluateFormula starts the variable list
 * with the constants, SplitFormulaDefinitions appends the variable lines and gathers the user
 * functions, and RunFormulaParser hands both lists, with an empty in-progress stack, to
 * formula::Evaluation. The Qt overload converts everything to std::string first. FormulaNames and
 * FormulaResultText serve the tables' text side: finding the names a formula uses and printing a
 * result.
 */
#include "shared/catalogue/ExpUtils.h"

#include "shared/catalogue/FormulaParser.h"

const std::vector<std::string> &FormulaConstants()
{
    static const std::vector<std::string> constants{"PI=3.14159265358979323846"};
    return constants;
}

void SplitFormulaDefinitions(const std::vector<std::string> &definitions, std::vector<std::string> &variables,
                             std::vector<FormulaFunction> &functions)
{
    for (const std::string &line : definitions) {
        const auto eq = line.find('=');
        // A line without "=" gets an empty name, so it has no parenthesis and goes to the
        // variables as it stands.
        std::string name = eq == std::string::npos ? std::string() : line.substr(0, eq);
        if (const auto blank = name.find(' '); blank != std::string::npos)
            name.erase(blank, 1); // only the first, as the tables were always read
        const auto open = name.find('(');
        const auto close = name.find(')');
        // Example: "W=20" is a variable line; "AREA(a,b)=a*b" becomes name "AREA", params "a,b",
        // body "a*b".
        if (open == std::string::npos && close == std::string::npos) {
            variables.push_back(line);
            continue;
        }
        if (open == std::string::npos || close == std::string::npos || open > close)
            throw FormulaError("Invalid Ident:" + line);
        // A second "(" or ")" in the head, as in "F(a)(b)=1", is rejected.
        if (name.find('(', open + 1) != std::string::npos || name.find(')', close + 1) != std::string::npos)
            throw FormulaError("Invalid Function:" + line);
        // eq is valid here because a line without "=" has already left as a variable. The name
        // comes from the head with its first blank removed, so "F (x)=x" gives "F".
        FormulaFunction f{name.substr(0, open), name.substr(open + 1, close - open - 1), line.substr(eq + 1)};
        const std::string upper = formula::upperAscii(f.name);
        bool replaced = false;
        // Names are compared upper-cased, so "area" replaces "AREA" in place, and the list keeps
        // the earlier position.
        for (FormulaFunction &old : functions) {
            if (formula::upperAscii(old.name) == upper) {
                old = f;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            functions.push_back(std::move(f));
    }
}

double RunFormulaParser(std::string_view expr, const std::vector<std::string> &variables,
                        const std::vector<FormulaFunction> &functions, std::vector<std::string> &stack)
{
    formula::Evaluation ev(variables, functions, stack);
    return ev.run(expr, ev.base());
}

double EvaluateFormula(std::string_view expr, const std::vector<std::string> &definitions)
{
    // The constants come first, and the definition lines are appended after them.
    std::vector<std::string> variables = FormulaConstants();
    std::vector<FormulaFunction> functions;
    SplitFormulaDefinitions(definitions, variables, functions);
    std::vector<std::string> stack;
    return RunFormulaParser(expr, variables, functions, stack);
}

double EvaluateFormula(const QString &expr, const QStringList &definitions)
{
    std::vector<std::string> lines;
    lines.reserve(size_t(definitions.size()));
    // toStdString yields UTF-8 bytes.
    for (const QString &d : definitions)
        lines.push_back(d.toStdString());
    return EvaluateFormula(expr.toStdString(), lines);
}

// Example: "W*L*(T+2.5)" splits into "W", "L", "", "T", "2.5" and ""; the empty parts and "2.5"
// are dropped, leaving W, L, T.
QStringList FormulaNames(const QString &formula)
{
    QStringList names;
    QString part;
    const auto flush = [&] {
        // Blanks go before the digit test, so " 7.85" still counts as a number.
        part.remove(u' ');
        if (!part.isEmpty() && !(part[0].isDigit() || part[0] == u'.'))
            names.append(part);
        part.clear();
    };
    // Other characters, including "^" and ",", stay in the part, so "MAX(a,b)" yields "MAX" and
    // "a,b".
    for (const QChar c : formula) {
        if (c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'(' || c == u')')
            flush();
        else
            part += c;
    }
    // Picks up the text after the last sign.
    flush();
    return names;
}

QString FormulaResultText(double value)
{
    // Examples: 1/3 gives "0.333333333333333" and 1e20 gives "1e+20".
    return QString::asprintf("%.15g", value);
}
