// The main of the benchmarks that need a Qt application, with the allocator set as the
// program's main sets it.
#include <QApplication>

#include <benchmark/benchmark.h>

#include "app/desktop/allocator.h"

int main(int argc, char** argv) {
    vokra::fix_allocator_thresholds();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
