#include "bench/support/checked_run.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Bench {
namespace {

// Passes every report on to the display the command line chose (console,
// JSON or CSV) and keeps the names of the runs that reported an error.
class ErrorWatchingReporter : public benchmark::BenchmarkReporter {
public:
    // The display belongs to Google Benchmark, which keeps it for the process.
    explicit ErrorWatchingReporter(benchmark::BenchmarkReporter* display) : _display(display) {}

    bool ReportContext(const Context& context) override {
        // The streams are set on this reporter by the run; the display
        // writes where this one would.
        _display->SetOutputStream(&GetOutputStream());
        _display->SetErrorStream(&GetErrorStream());
        return _display->ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                _failed.push_back(run.benchmark_name() + ": " + run.error_message);
            }
        }
        _display->ReportRuns(runs);
    }

    void Finalize() override { _display->Finalize(); }

    const std::vector<std::string>& Failed() const { return _failed; }

private:
    benchmark::BenchmarkReporter* _display;
    std::vector<std::string> _failed;
};

}  // namespace

int RunCheckedBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ErrorWatchingReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.Failed().empty()) {
        return 0;
    }
    std::fprintf(stderr, "%zu benchmark run(s) did not do their work:\n", reporter.Failed().size());
    for (const std::string& failure : reporter.Failed()) {
        std::fprintf(stderr, "  %s\n", failure.c_str());
    }
    return 1;
}

}  // namespace Bench
