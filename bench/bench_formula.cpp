// 1,000 catalogue-style weight formulas, text in and value out: our evaluator
// against muparser on the subset both understand (decimal numbers, + - * / ^,
// parentheses, common built-ins, numeric variables).
#include "shared/catalogue/ExpUtils.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The variable names, in the same order as Sample::values and MuEvaluator::vars.
const char *const kNames[] = {"L", "W", "T", "D", "R", "K", "M", "N"};
constexpr int kVars = 8;

struct Sample {
    std::string expr;
    double values[kVars];
    std::vector<std::string> definitions; // the same values as "name=value" lines
};

// Shapes of the weight and conversion formulas; %n are numbers filled in.
const char *const kShapes[] = {
    "L*W*T*%1/1000",
    "PI*(D/2)^2*L*%1/1000",
    "(L-2*%1)*W*T+sqrt(R^2+K^2)",
    "max(L,W)*%1+min(T,D)/%2",
    "abs(L-W)*sin(R/%1)+cos(K/%2)",
    "exp(T/%1)*log10(L+%2)",
    "sum(L,W,T)*%1-(D+R)/%2",
    "(L*W-PI*(D/2)^2*N)*T*%1/1000",
    "((L+%1)*(W+%2)-M*K)/(T+%1)",
    "sqrt(L^2+W^2+T^2)*%1+atan(R/(K+%2))",
};

// A 64-bit linear congruential generator with a fixed seed, so every run and both evaluators see
// the same 1,000 formulas.
class Random {
public:
    double next(double lo, double hi)
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits of the state divided by 2^53 give a value in [0, 1), which is then
        // scaled into [lo, hi).
        return lo + (hi - lo) * double(state_ >> 11) / double(1ULL << 53);
    }

private:
    std::uint64_t state_ = 20241215;
};

std::string number(Random &r)
{
    char buf[32];
    // Two decimals, such as 42.17, so the constant reads the same in either parser.
    std::snprintf(buf, sizeof buf, "%.2f", r.next(1.0, 99.0));
    return buf;
}

const std::vector<Sample> &samples()
{
    static const std::vector<Sample> list = [] {
        Random r;
        std::vector<Sample> out;
        for (int i = 0; i < 1000; ++i) {
            Sample s;
            // Shapes cycle by i % 10, so each of the ten shapes appears 100 times.
            std::string shape = kShapes[i % std::size(kShapes)];
            // Each occurrence of a mark gets its own number, because find restarts at the first
            // remaining mark. A shape holding %1 twice therefore gets two different constants.
            for (const char *mark : {"%1", "%2"})
                for (auto at = shape.find(mark); at != std::string::npos; at = shape.find(mark))
                    shape.replace(at, 2, number(r));
            s.expr = shape;
            for (int v = 0; v < kVars; ++v) {
                // Values lie in [1, 300) and are rounded to one decimal (123.46 becomes 123.5).
                // The %.1f text in definitions then parses back to exactly the double that
                // muparser is given.
                s.values[v] = std::round(r.next(1.0, 300.0) * 10) / 10;
                char buf[48];
                std::snprintf(buf, sizeof buf, "%s=%.1f", kNames[v], s.values[v]);
                s.definitions.push_back(buf);
            }
            out.push_back(std::move(s));
        }
        return out;
    }();
    return list;
}

struct MuEvaluator {
    mu::Parser parser;
    // DefineVar binds the parser to these addresses, so a MuEvaluator must not be copied or moved
    // after construction.
    double vars[kVars] = {};
    MuEvaluator()
    {
        parser.DefineConst("PI", std::numbers::pi);
        for (int v = 0; v < kVars; ++v)
            parser.DefineVar(kNames[v], &vars[v]);
    }
    double eval(const Sample &s)
    {
        for (int v = 0; v < kVars; ++v)
            vars[v] = s.values[v];
        // SetExpr on every call makes muparser parse the text each time, so both sides pay for
        // text in, value out.
        parser.SetExpr(s.expr);
        return parser.Eval();
    }
};

// Both give the same values, or the comparison means nothing.
void checkAgreement()
{
    // Runs once per process, before whichever benchmark calls it first.
    static const bool checked = [] {
        MuEvaluator mu;
        for (const Sample &s : samples()) {
            const double a = EvaluateFormula(s.expr, s.definitions), b = mu.eval(s);
            // A relative tolerance of 1e-9 with a floor of 1: for b = 2,500 the limit is 2.5e-6,
            // and for |b| under 1 it is 1e-9.
            if (std::fabs(a - b) > 1e-9 * std::max(1.0, std::fabs(b))) {
                std::fprintf(stderr, "disagree on %s: %.17g vs %.17g\n", s.expr.c_str(), a, b);
                std::abort();
            }
        }
        return true;
    }();
    (void)checked;
}

void BM_EvaluateFormula(benchmark::State &state)
{
    checkAgreement();
    const auto &list = samples();
    for (auto _ : state)
        for (const Sample &s : list)
            benchmark::DoNotOptimize(EvaluateFormula(s.expr, s.definitions));
    // Counts formulas, 1,000 per iteration.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(list.size()));
}
BENCHMARK(BM_EvaluateFormula)->Unit(benchmark::kMillisecond);

void BM_MuParser(benchmark::State &state)
{
    checkAgreement();
    const auto &list = samples();
    MuEvaluator mu;
    for (auto _ : state)
        for (const Sample &s : list)
            benchmark::DoNotOptimize(mu.eval(s));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(list.size()));
}
BENCHMARK(BM_MuParser)->Unit(benchmark::kMillisecond);

} // namespace
