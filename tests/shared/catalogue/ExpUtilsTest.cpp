/*
 * Tests EvaluateFormula, which computes a numeric expression from a list of "NAME=formula" and
 * "F(params)=body" definitions and signals failures with FormulaError. Each FormulaCase gives an
 * expression, its definitions, and either the expected value or the start of the expected error
 * text. evaluate turns a thrown FormulaError into its message, so one test body checks both
 * outcomes. The suites cover grammar, number literals, definitions and built-in functions. The
 * plain tests cover long and shared definition chains, the QString overload and
 * SplitFormulaDefinitions.
 */
#include "shared/catalogue/ExpUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct FormulaCase {
    const char *name;
    std::string expr;
    std::vector<std::string> defs;
    double value;           // when error is empty
    std::string error = {}; // expected start of the error text
};

// On success the value is stored and an empty string is returned. Only FormulaError is caught, so
// any other exception fails the test.
std::string evaluate(const FormulaCase &c, double &value)
{
    try {
        value = EvaluateFormula(c.expr, c.defs);
        return {};
    } catch (const FormulaError &e) {
        return e.what();
    }
}

class Formula : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(Formula, GivesTheValueOrTheError)
{
    const FormulaCase &c = GetParam();
    double value = 0;
    const std::string error = evaluate(c, value);
    if (c.error.empty()) {
        ASSERT_EQ(error, "") << c.expr;
        EXPECT_DOUBLE_EQ(value, c.value) << c.expr;
    } else {
        // Only the start of the message is compared, because the text after the colon names the
        // token or identifier involved.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error)
            << c.expr << " gave " << (error.empty() ? "a value" : error);
    }
}

const double kPi = std::numbers::pi;
// With this definition F(1,2) is 1*10+2 = 12.
const std::vector<std::string> kF{"F(X,Y)=X*10+Y"};

// -2^2 gives 4 because unary minus is applied before the power. 2^3^2 is 2^9 = 512. A tab or line
// feed is not taken as a blank and gives a syntax error. A trailing comma ends the argument list,
// so MAX(1,2,) is 2. Nesting or unary chains 5000 levels deep are rejected with an error rather
// than evaluated.
INSTANTIATE_TEST_SUITE_P(
    Grammar, Formula,
    ::testing::Values(
        FormulaCase{"Precedence", "2+3*4", {}, 14}, FormulaCase{"Parentheses", "(2+3)*4", {}, 20},
        FormulaCase{"DivisionIsLeftAssociative", "8/2/2", {}, 2},
        FormulaCase{"SubtractionIsLeftAssociative", "10-4-3", {}, 3},
        FormulaCase{"PowerIsRightAssociative", "2^3^2", {}, 512},
        FormulaCase{"UnaryMinusBindsTighterThanPower", "-2^2", {}, 4}, FormulaCase{"NegativeExponent", "2^-1", {}, 0.5},
        FormulaCase{"UnaryMinusBeforeProduct", "-A*B", {"A=2", "B=3"}, -6}, FormulaCase{"UnaryPlus", "+-+3", {}, -3},
        FormulaCase{"Blanks", " 1 +  2 ", {}, 3}, FormulaCase{"Empty", "", {}, 0, "syntax error"},
        FormulaCase{"TrailingDot", "5.", {}, 0, "syntax error"}, FormulaCase{"TwoDots", "1.5.2", {}, 0, "syntax error"},
        FormulaCase{"TwoNumbers", "2 3", {}, 0, "syntax error"}, FormulaCase{"Tab", "1\t+2", {}, 0, "syntax error"},
        FormulaCase{"LineFeed", "1\n+2", {}, 0, "syntax error"},
        FormulaCase{"UnclosedParenthesis", "(1+2", {}, 0, "syntax error"},
        FormulaCase{"LeadingComma", "SUM(,1)", {}, 0, "syntax error"},
        FormulaCase{"TrailingCommaEndsTheArguments", "MAX(1,2,)", {}, 2},
        FormulaCase{"DivisionByZero", "1/0", {}, 0, "Zero Divide:"},
        // The text after the colon is the token read after the divisor.
        FormulaCase{"DivisionByZeroNamesTheNextToken", "1/0+2", {}, 0, "Zero Divide:+"},
        FormulaCase{"DivisionByZeroVariable", "1/(Z)", {"Z=0"}, 0, "Zero Divide:"},
        FormulaCase{"DeepNestingFails",
                    std::string(5000, '(') + "1" + std::string(5000, ')'),
                    {},
                    0,
                    "Formula nested too deeply"},
        FormulaCase{"LongUnaryChainFails", std::string(5000, '-') + "1", {}, 0, "Formula nested too deeply"}),
    [](const auto &info) { return std::string(info.param.name); });

// A "b" suffix marks binary, and commas inside it are skipped. An "h" suffix or "0x" prefix marks
// hex. A leading 0 means octal unless an 8 or 9 follows, as in "018" = 18. Names made only of hex
// letters plus H are numbers: "DH" is 13, and "EACH" is 0xEAC = 14*256+10*16+12 = 3756. "1,B"
// reads as binary 1, which swallows B. With "BORE" the leftover "ORE" is a syntax error, and a
// blank after the comma avoids this. Overflow is an error, but underflow gives 0.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Formula,
    ::testing::Values(FormulaCase{"Binary", "101b", {}, 5}, FormulaCase{"BinaryWithCommas", "1,0,1b", {}, 5},
                      FormulaCase{"HexSuffix", "1Fh", {}, 31}, FormulaCase{"HexPrefix", "0x1F", {}, 31},
                      FormulaCase{"Octal", "017", {}, 15}, FormulaCase{"EightIsDecimal", "08", {}, 8},
                      FormulaCase{"LongerDecimalWins", "018", {}, 18}, FormulaCase{"LeadingDot", ".5", {}, 0.5},
                      FormulaCase{"Exponent", "1e3", {}, 1000}, FormulaCase{"SignedExponent", "25E-1", {}, 2.5},
                      FormulaCase{"HexWrapsAt32Bits", "FFFFFFFFh", {}, -1},
                      FormulaCase{"HexLettersWithHAreANumber", "DH", {"DH=7"}, 13},
                      FormulaCase{"LongerHexNameIsANumberToo", "EACH", {"EACH=1"}, 3756},
                      FormulaCase{"BlankAfterTheCommaKeepsTheName", "MAX(1, BORE)", {"BORE=9"}, 9},
                      FormulaCase{"BinaryCommaSwallowsAnArgument", "MAX(1,B)", {"B=9"}, 1},
                      FormulaCase{"BinaryCommaBreaksAName", "MAX(1,BORE)", {"BORE=9"}, 0, "syntax error"},
                      FormulaCase{"Overflow", "1e999", {}, 0, "Floating point overflow"},
                      FormulaCase{"Underflow", "1e-999", {}, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// PI is built in and ignores a redefinition. For variables the first definition wins, while for
// functions a later one replaces an earlier one. A blank before "=" becomes part of a variable
// name, but one in a function head is dropped. Parameters hide variables and are seen by variables
// used inside the body, so F(5) gives A = 5*2 = 10. Arguments pass through 15 significant digits,
// so F(1/3) gives 0.999999999999999 rather than 1.
INSTANTIATE_TEST_SUITE_P(
    Definitions, Formula,
    ::testing::Values(FormulaCase{"Pi", "PI", {}, kPi}, FormulaCase{"PiCannotBeRedefined", "PI", {"PI=3"}, kPi},
                      FormulaCase{"FirstDefinitionCounts", "A", {"A=1", "A=2"}, 1},
                      FormulaCase{"NamesIgnoreCase", "a+B", {"A=1", "b=2"}, 3},
                      FormulaCase{"VariableIsAFormula", "L*2", {"L=W+1", "W=4"}, 10},
                      FormulaCase{"Circulation", "A", {"A=B+1", "B=A"}, 0, "Circulation:"},
                      FormulaCase{"UndefinedIdent", "X+1", {}, 0, "Undefined Ident:X"},
                      FormulaCase{"EmptyDefinitionIsUndefined", "A", {"A="}, 0, "Undefined Ident:A"},
                      FormulaCase{"BlankBeforeEqualsIsPartOfTheName", "A", {"A =1"}, 0, "Undefined Ident:A"},
                      FormulaCase{"UserFunction", "F(1,2)", kF, 12},
                      FormulaCase{"UserFunctionArgumentCount", "F(1)", kF, 0, "Invalid parameter:"},
                      FormulaCase{"LaterFunctionReplaces", "F(1,2)", {"F(X,Y)=X", "f(a,b)=b"}, 2},
                      FormulaCase{"FunctionHeadBlankIsDropped", "G(2)", {"G (X)=X*3"}, 6},
                      FormulaCase{"ParameterHidesVariable", "X+F(3)", {"X=100", "F(X)=X*2"}, 106},
                      FormulaCase{"ParameterIsSeenByVariables", "F(5)", {"A=X*2", "F(X)=A"}, 10},
                      FormulaCase{"ArgumentsPassAsFifteenDigits", "F(1/3)", {"F(X)=X*3"}, 0.999999999999999},
                      FormulaCase{"UserFunctionCannotRecurse", "F(1)", {"F(X)=F(X)"}, 0, "Circulation:"},
                      FormulaCase{"FunctionBodyUsingItsCaller", "A", {"A=F(1)", "F(X)=A+X"}, 0, "Circulation:A"},
                      FormulaCase{"UserFunctionShadowsBuiltin", "SUM(1,2)", {"SUM(A,B)=A*B"}, 2},
                      FormulaCase{"NoArguments", "K()+1", {"K()=41"}, 42},
                      FormulaCase{"UnknownFunction", "FOO(1)", {}, 0, "Invalid function:FOO"},
                      FormulaCase{"InvalidIdent", "1", {"F)X(=1"}, 0, "Invalid Ident:F)X(=1"},
                      FormulaCase{"MissingClose", "1", {"F(X=1"}, 0, "Invalid Ident:"},
                      FormulaCase{"InvalidFunction", "1", {"F((X)=1"}, 0, "Invalid Function:F((X)=1"},
                      FormulaCase{"InvalidFunctionClose", "1", {"F(X))=1"}, 0, "Invalid Function:"}),
    [](const auto &info) { return std::string(info.param.name); });

// STDEV is the sample deviation with n-1. For (1,2,3) the mean is 2 and the squares sum to 2, so
// 2/2 gives 1. For the eight values the squares sum to 32, giving sqrt(32/7). ATAN2 takes X first,
// so ATAN2(1,0) is 0. Domain errors on SQRT and ACOS give "Invalid parameter:", while LOG and
// power failures give floating-point messages. 0^0 is 1.
INSTANTIATE_TEST_SUITE_P(
    Builtins, Formula,
    ::testing::Values(
        FormulaCase{"Sum", "sum(1,2,3)", {}, 6}, FormulaCase{"SumOfNothing", "SUM()", {}, 0},
        FormulaCase{"Average", "AVERAGE(1,2,6)", {}, 3},
        FormulaCase{"AverageOfNothing", "AVERAGE()", {}, 0, "Value not enouth:"},
        FormulaCase{"StdevIsTheSampleDeviation", "STDEV(1,2,3)", {}, 1},
        FormulaCase{"StdevEightValues", "STDEV(2,4,4,4,5,5,7,9)", {}, std::sqrt(32.0 / 7.0)},
        FormulaCase{"StdevOfEqualValues", "STDEV(0.7,0.7,0.7,0.7,0.7)", {}, 0},
        FormulaCase{"StdevOfOne", "STDEV(1)", {}, 0, "Value not enouth:"}, FormulaCase{"Abs", "ABS(-2)", {}, 2},
        FormulaCase{"AbsTwoArguments", "ABS(1,2)", {}, 0, "Invalid parameter:"}, FormulaCase{"Sin", "SIN(PI/2)", {}, 1},
        FormulaCase{"Cos", "COS(0)", {}, 1}, FormulaCase{"TanNoArgument", "TAN()", {}, 0, "Invalid parameter:"},
        FormulaCase{"Asin", "ASIN(1)", {}, kPi / 2},
        FormulaCase{"AcosOutOfRange", "ACOS(1.5)", {}, 0, "Invalid parameter:"},
        FormulaCase{"Atan", "ATAN(1)", {}, kPi / 4}, FormulaCase{"Atan2XFirst", "ATAN2(1,0)", {}, 0},
        FormulaCase{"Atan2YSecond", "ATAN2(0,1)", {}, kPi / 2},
        FormulaCase{"Atan2OneArgument", "ATAN2(1)", {}, 0, "Invalid parameter:"}, FormulaCase{"Exp", "EXP(0)", {}, 1},
        FormulaCase{"MaxMin", "MAX(3,7,5)-MIN(4,2,8)", {}, 5},
        FormulaCase{"MaxOfNothing", "MAX()", {}, 0, "Value not enouth:"}, FormulaCase{"Sqrt", "SQRT(16)", {}, 4},
        FormulaCase{"SqrtNegative", "SQRT(-1)", {}, 0, "Invalid parameter:"}, FormulaCase{"Log", "LOG(EXP(2))", {}, 2},
        FormulaCase{"Log10", "LOG10(1000)", {}, 3}, FormulaCase{"Hyperbolic", "COSH(0)+SINH(0)+TANH(0)", {}, 1},
        FormulaCase{"LogOfZero", "LOG(0)", {}, 0, "Floating point division by zero"},
        FormulaCase{"LogOfNegative", "LOG10(-1)", {}, 0, "Invalid floating point operation"},
        FormulaCase{"NegativeBaseFractionalExponent", "(-8)^(1/3)", {}, 0, "Invalid floating point operation"},
        FormulaCase{"NegativeBaseIntegerExponent", "(-2)^3", {}, -8},
        FormulaCase{"ZeroToNegativePower", "0^-1", {}, 0, "Floating point division by zero"},
        FormulaCase{"ZeroToZero", "0^0", {}, 1},
        FormulaCase{"ExpOverflow", "EXP(1000)", {}, 0, "Floating point overflow"},
        FormulaCase{"ProductOverflow", "1e308*10", {}, 0, "Floating point overflow"},
        FormulaCase{"PowerOverflow", "10^400", {}, 0, "Floating point overflow"}),
    [](const auto &info) { return std::string(info.param.name); });

// A chain of variables, each defined by the next.
std::vector<std::string> chain(int length)
{
    // chain(3) gives A1=A2+1, A2=A3+1 and A3=0, so A1 is 2; in general A1 is length-1.
    std::vector<std::string> defs;
    for (int i = 1; i < length; ++i)
        defs.push_back("A" + std::to_string(i) + "=A" + std::to_string(i + 1) + "+1");
    defs.push_back("A" + std::to_string(length) + "=0");
    return defs;
}

TEST(FormulaDefinitions, DeepChainsEvaluate)
{
    // A chain of 200 definitions must still evaluate, giving 199.
    EXPECT_DOUBLE_EQ(EvaluateFormula("A1", chain(200)), 199);
}

TEST(FormulaDefinitions, EndlessChainIsStoppedWithAnError)
{
    // A chain of 20000 must fail with FormulaError instead of being evaluated. The message is not
    // checked.
    EXPECT_THROW(EvaluateFormula("A1", chain(20000)), FormulaError);
}

// Definitions that share their sub-definitions: each level uses the next one
// twice, so evaluating every use anew would take 2^60 steps.
TEST(FormulaDefinitions, SharedDefinitionsAreEvaluatedOnce)
{
    std::vector<std::string> vars, funcs;
    for (int i = 0; i < 60; ++i) {
        vars.push_back("V" + std::to_string(i) + "=V" + std::to_string(i + 1) + "+V" + std::to_string(i + 1));
        funcs.push_back("F" + std::to_string(i) + "(X)=F" + std::to_string(i + 1) + "(X)+F" + std::to_string(i + 1) +
                        "(X)");
    }
    vars.push_back("V60=1");
    funcs.push_back("F60(X)=X");
    // V60 is 1 and each level doubles the next, so V0 is 2^60. The same holds for F0(1) with
    // F60(X)=X.
    EXPECT_DOUBLE_EQ(EvaluateFormula("V0", vars), std::ldexp(1.0, 60));
    EXPECT_DOUBLE_EQ(EvaluateFormula("F0(1)", funcs), std::ldexp(1.0, 60));
}

TEST(FormulaDefinitions, QtFormReadsTheSameDefinitions)
{
    // 20*100*9 = 18000, times 7.85 is 141300, and divided by 1000 is 141.3.
    EXPECT_DOUBLE_EQ(EvaluateFormula(QStringLiteral("W*L*T*7.85/1000"), QStringList{"W=20", "L=100", "T=9"}), 141.3);
}

TEST(FormulaDefinitions, SplitSortsVariablesAndFunctions)
{
    std::vector<std::string> vars;
    std::vector<FormulaFunction> funcs;
    // "noequals" stays in the variable list. F and f are one function ignoring case, and the later
    // f replaces F. Its head and body are split into name, parameter text and body.
    SplitFormulaDefinitions({"A=1", "F(X, Y)=X+Y", "noequals", "f(z)=z"}, vars, funcs);
    EXPECT_EQ(vars, (std::vector<std::string>{"A=1", "noequals"}));
    ASSERT_EQ(funcs.size(), 1u);
    EXPECT_EQ(funcs[0].name, "f");
    EXPECT_EQ(funcs[0].params, "z");
    EXPECT_EQ(funcs[0].body, "z");
}

} // namespace
