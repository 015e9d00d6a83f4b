// How a table walk's lookups scale with the number of tables: IndexOf costs a logarithmic
// number of collator comparisons, so a walk over n tables stays near n log n.

#include "core/name_list.h"
#include "process/locale_names.h"

#include <benchmark/benchmark.h>

#include <QLocale>

#include <string>

namespace {

std::string TableName(int i) { return "TABLE_" + std::to_string(i * 7919 % 1000003); }

const auto english = kvarnel::LocaleNameCollation(QLocale(QLocale::English, QLocale::UnitedStates));

kvarnel::NameList Filled(int n) {
    kvarnel::NameList list(english);
    for (int i = 0; i < n; ++i) list.Add(TableName(i));
    return list;
}

// One lookup of every table name, as the walk does for each of B's tables.
void WalkLookups(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const kvarnel::NameList list = Filled(n);
    for (auto _ : state) {
        int found = 0;
        for (int i = 0; i < n; ++i) found += list.IndexOf(TableName(i)) >= 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(n);
}
BENCHMARK(WalkLookups)->RangeMultiplier(4)->Range(256, 16384)->Complexity();

void FillList(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Filled(n).Count());
    state.SetComplexityN(n);
}
BENCHMARK(FillList)->RangeMultiplier(4)->Range(256, 16384)->Complexity();

}  // namespace

BENCHMARK_MAIN();
