// SPDX-License-Identifier: MIT
// The benchmarks' entry point: the application object exists before any benchmark runs, so each
// one can run alone, in any order, interleaved or repeated.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    // One arena for every thread, so that HeapInUse also counts what the browser's reading
    // threads allocate for the lists.
    mallopt(M_ARENA_MAX, 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
