#pragma once
// One evaluation of a formula with its variables and user functions.
//
// Variables are texts evaluated where they are used, in the set of
// definitions in force: the base set, or a user function's call, which adds
// its parameters (dynamic scope). Within one evaluation a variable's value and
// a call's result are remembered per set, so shared sub-definitions cost once;
// evaluation is pure, so this changes no result and no error.
#include "shared/catalogue/ExpUtils.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace formula {

// Bounds that keep hostile tables from exhausting the stack or the time.
inline constexpr int kMaxNesting = 400;
inline constexpr long kMaxEvaluations = 1'000'000;

// A set of definitions in force.
struct Frame {
    const Frame *parent = nullptr;
    std::vector<std::pair<std::string, std::string>> params; // upper-cased name, argument text
    std::unordered_map<std::string, double> values;          // remembered variables
    std::unordered_map<std::string, double> calls;           // remembered calls "NAME(args)"
};

class Evaluation {
public:
    // variables: "name=expression" lines, the first of a name counting.
    Evaluation(const std::vector<std::string> &variables, const std::vector<FormulaFunction> &functions,
               std::vector<std::string> &stack);

    double run(std::string_view expr, Frame &frame);
    Frame &base() { return base_; }

private:
    friend class Parser;
    double variable(std::string_view name, Frame &frame);
    double call(std::string_view name, const std::vector<double> &args, Frame &frame);
    bool lookup(const std::string &upperName, const Frame &frame, std::string_view &text) const;
    void enter();
    void leave() { --depth_; }

    std::unordered_map<std::string, std::string_view> variables_; // upper-cased name -> expression
    std::unordered_map<std::string, const FormulaFunction *> functions_;
    std::vector<std::string> &stack_;
    Frame base_;
    int depth_ = 0;
    long evaluations_ = 0;
};

// Parameter names of a user function, split as comma-separated text (commas
// and blanks separate, double quotes group).
std::vector<std::string> splitParams(std::string_view text);

std::string upperAscii(std::string_view s);

} // namespace formula
