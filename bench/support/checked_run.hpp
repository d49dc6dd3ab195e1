#pragma once
// Runs the benchmarks named on the command line and says whether each did
// its work. A benchmark that finds its work undone reports it with
// `state.SkipWithError`; Google Benchmark prints that and still exits 0, so
// a script or a person reading only the exit code would take an empty run
// for a figure. RunCheckedBenchmarks prints the runs as usual and returns 1
// when any run reported an error (or an argument was not understood), else 0.

namespace Bench {

int RunCheckedBenchmarks(int argc, char** argv);

}  // namespace Bench

// The `main` of a benchmark program, in place of BENCHMARK_MAIN().
#define CLAW_BENCHMARK_MAIN()                             \
    int main(int argc, char** argv) {                     \
        return ::Bench::RunCheckedBenchmarks(argc, argv); \
    }
