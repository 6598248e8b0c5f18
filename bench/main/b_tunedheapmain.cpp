// The main of the texture benchmarks: the heap set up as the game sets it
// up when it starts, for blocks the size of a large image (run with
// GLIBC_TUNABLES=glibc.malloc.hugetlb=0 for the heap as it comes).
#include <benchmark/benchmark.h>

#include "platform/win32/w32_process.h"

int main(int argc, char** argv)
{
    W32_TuneHeapForLargeBlocks(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
