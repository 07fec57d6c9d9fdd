/*
 * Provides the built-in functions of formulas and the guarded arithmetic they rely on. checked
 * turns NaN and infinity into FormulaError carrying floating-point fault texts, and power settles
 * the exponent cases before calling std::pow. callBuiltin matches a name, ignoring case, first
 * against a table of one-argument functions and then against a chain of functions with several
 * arguments or a restricted domain. Argument-count and domain errors are thrown before the library
 * function runs.
 */
#include "shared/catalogue/FormulaBuiltins.h"

#include "shared/catalogue/ExpUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace formula {
namespace {

// These texts become the FormulaError messages the user sees.
const char *const kInvalidOp = "Invalid floating point operation";
const char *const kDivByZero = "Floating point division by zero";
const char *const kOverflow = "Floating point overflow";
const char *const kNotEnough = "Value not enouth:";
const char *const kInvalidParam = "Invalid parameter:";

// Folds ASCII only: just a-z are raised by 32, so other bytes must match exactly.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 32);
        if (y >= 'a' && y <= 'z')
            y = char(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

// Anything but exactly one argument throws "Invalid parameter:".
double one(std::span<const double> a)
{
    if (a.size() != 1)
        throw FormulaError(kInvalidParam);
    return a[0];
}

void atLeast(std::span<const double> a, std::size_t n)
{
    if (a.size() < n)
        throw FormulaError(kNotEnough);
}

// Zero counts as a division by zero because the logarithm of 0 is minus infinity; a negative
// argument is an invalid operation.
double logarithm(double x, double (*f)(double))
{
    if (x == 0)
        throw FormulaError(kDivByZero);
    if (x < 0)
        throw FormulaError(kInvalidOp);
    return f(x);
}

double sum(std::span<const double> a)
{
    double s = 0;
    // Each partial sum is checked, so an overflow partway through throws even if later terms would
    // bring the total back. An empty list sums to 0.
    for (double v : a)
        s = checked(s + v);
    return s;
}

// Sample standard deviation, sqrt((n*Sx2 - Sx^2) / (n*(n-1))).
double stdev(std::span<const double> a)
{
    // Example: {2, 4} gives n=2, sx=6, sx2=20 and spread 40-36=4; then 4/(2*1)=2, and the square
    // root is about 1.414.
    atLeast(a, 2);
    const double n = double(a.size());
    double sx = 0, sx2 = 0;
    for (double v : a) {
        sx = checked(sx + v);
        sx2 = checked(sx2 + checked(v * v));
    }
    double spread = checked(checked(n * sx2) - checked(sx * sx));
    // Equal values can leave a rounding residue below zero.
    spread = std::max(spread, 0.0);
    return checked(std::sqrt(checked(spread / (n * (n - 1)))));
}

} // namespace

double checked(double v)
{
    if (std::isnan(v))
        throw FormulaError(kInvalidOp);
    if (std::isinf(v))
        throw FormulaError(kOverflow);
    return v;
}

double power(double x, double y)
{
    // Tested before the zero base, so 0^0 returns 1; 0^-1 throws division by zero.
    if (y == 0)
        return 1;
    if (x == 0) {
        if (y > 0)
            return 0;
        throw FormulaError(kDivByZero);
    }
    // Example: (-2)^3 gives -8, while (-8)^(1/3) throws. A whole-number exponent beyond the int
    // range counts as fractional, so with a negative base it throws too.
    const bool integral = std::trunc(y) == y && std::fabs(y) <= double(std::numeric_limits<int>::max());
    if (!integral && x < 0)
        throw FormulaError(kInvalidOp);
    return checked(std::pow(x, y));
}

bool callBuiltin(std::string_view name, std::span<const double> a, double &r)
{
    struct Unary {
        const char *name;
        double (*f)(double);
    };
    static const Unary unary[] = {
        {"ABS", [](double x) { return std::fabs(x); }},  {"SIN", [](double x) { return std::sin(x); }},
        {"COS", [](double x) { return std::cos(x); }},   {"TAN", [](double x) { return std::tan(x); }},
        {"ATAN", [](double x) { return std::atan(x); }}, {"EXP", [](double x) { return std::exp(x); }},
        {"SINH", [](double x) { return std::sinh(x); }}, {"COSH", [](double x) { return std::cosh(x); }},
        {"TANH", [](double x) { return std::tanh(x); }}};
    for (const Unary &u : unary) {
        if (sameName(name, u.name)) {
            // one(a) throws before the function runs. checked catches results such as EXP(1000),
            // which overflows to infinity.
            r = checked(u.f(one(a)));
            return true;
        }
    }
    if (sameName(name, "SUM")) {
        r = sum(a);
    } else if (sameName(name, "AVERAGE")) {
        atLeast(a, 1);
        // The sum is checked before the division.
        r = checked(sum(a) / double(a.size()));
    } else if (sameName(name, "STDEV")) {
        r = stdev(a);
    } else if (sameName(name, "ASIN") || sameName(name, "ACOS")) {
        const double x = one(a);
        // The range test comes first, so asin and acos always get an argument inside their domain.
        if (x < -1 || x > 1)
            throw FormulaError(kInvalidParam);
        r = sameName(name, "ASIN") ? std::asin(x) : std::acos(x);
    } else if (sameName(name, "ATAN2")) {
        if (a.size() != 2)
            throw FormulaError(kInvalidParam);
        // Example: ATAN2(0,1) calls atan2(1,0) and gives π/2.
        r = checked(std::atan2(a[1], a[0])); // arguments are x, then y
    } else if (sameName(name, "MAX")) {
        atLeast(a, 1);
        // atLeast guarantees a non-empty range, so dereferencing the result is valid.
        r = *std::max_element(a.begin(), a.end());
    } else if (sameName(name, "MIN")) {
        atLeast(a, 1);
        r = *std::min_element(a.begin(), a.end());
    } else if (sameName(name, "SQRT")) {
        const double x = one(a);
        if (x < 0)
            throw FormulaError(kInvalidParam);
        r = std::sqrt(x);
    } else if (sameName(name, "LOG")) {
        r = logarithm(one(a), [](double x) { return std::log(x); });
    } else if (sameName(name, "LOG10")) {
        r = logarithm(one(a), [](double x) { return std::log10(x); });
    } else {
        // Leaves r unchanged so the caller can look the name up elsewhere.
        return false;
    }
    return true;
}

} // namespace formula
