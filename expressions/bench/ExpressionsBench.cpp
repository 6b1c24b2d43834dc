// Compile once, evaluate many: a 20-operator formula over a million rows of variables.

#include "expressions/ExFuncs.h"
#include "expressions/ExPars.h"
#include "expressions/Vars.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace corvan::expr;

namespace {

// 20 operators: 13 arithmetic, 4 comparisons, 3 logical.
const char* const Formula =
    "(A + B * C - D / 2 > E) AND (A * 2 - B < C + D) OR (E - A * B + 1 >= 3) AND (C DIV 2 + D MOD 3 <> 1)";

void BM_EvaluateFormulaOverRows(benchmark::State& state)
{
    const int rows = int(state.range(0));
    // Declared first and so destroyed last: the parser, set and function registry leave their
    // parent before it goes, and it never deletes these stack objects as children.
    QObject form;
    TEPRegFuncs funcs(&form);
    TEPVars vars(&form);
    TExParser parser(&form);
    parser.SetRegFuncs(&funcs);
    parser.SetUserVars(&vars);
    std::vector<TVariable*> v;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        TVariable* x = vars.AddVariable(&form, QString::fromLatin1(name), QString());
        x->SetValue(Value::fromInt(1));
        v.push_back(x);
    }
    // The text is set once outside the timed loop, which leaves slot writes and evaluation to be
    // measured.
    parser.SetExpressionText(QString::fromLatin1(Formula));
    std::int64_t trues = 0;
    Value result;
    const std::vector<Value> noParams;
    for (auto _ : state) {
        for (int r = 0; r < rows; ++r) {
            // Values stay within 0 to 96 and change with each row; row 0 gives A to E the values
            // 0, 13, 26, 39 and 52.
            for (std::size_t i = 0; i < v.size(); ++i) v[i]->SetValue(Value::fromInt((r * 7 + int(i) * 13) % 97));
            parser.Evaluate(noParams, result);
            trues += result.toInt64() != 0;
        }
    }
    // Keeps the otherwise unused sum, and the work behind it, from being optimised away.
    benchmark::DoNotOptimize(trues);
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["operators/s"] = benchmark::Counter(double(state.iterations()) * rows * 20, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_EvaluateFormulaOverRows)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
