#pragma once
// The built-in functions of formulas and the floating-point checks every
// operation goes through.
#include <span>
#include <string_view>

namespace formula {

// Raises the platform's floating-point fault texts for a result that is not
// a finite number.
double checked(double v);

// x ^ y: 0 ^ 0 and x ^ 0 are 1; an integer exponent works for any base; a
// negative base with a fractional exponent is an invalid operation.
double power(double x, double y);

// Looks up a built-in by name (any letter case) and applies it; false when no
// built-in has that name. Throws FormulaError for a wrong argument count or
// value.
bool callBuiltin(std::string_view name, std::span<const double> args, double &result);

} // namespace formula
