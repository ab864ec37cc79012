// The usual console table, and beside it each benchmark's CPU time per iteration (the median over
// its repetitions), so that main can print a benchmark's figure against its anchor of the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class FigureReporter : public benchmark::ConsoleReporter {
public:
    // Without colours: a figure line printed after the table must start its line.
    FigureReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations <= 0)
                continue;
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty())
                name += "/" + r.run_name.args;
            seconds_[name].push_back(r.cpu_accumulated_time / double(r.iterations));
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Median CPU seconds per iteration of "BM_Name" or "BM_Name/arg"; 0 when it did not run.
    double CpuSeconds(const std::string& name) const
    {
        auto it = seconds_.find(name);
        if (it == seconds_.end() || it->second.empty())
            return 0;
        std::vector<double> s = it->second;
        std::sort(s.begin(), s.end());
        size_t n = s.size();
        return n % 2 == 1 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }

private:
    std::map<std::string, std::vector<double>> seconds_;
};

// Runs what the command line selects with the repetitions of different benchmarks interleaved in
// random order, so that a busy machine weighs on a figure and its anchor alike; options given on
// the command line come after and win. False on an unknown option.
inline bool RunBenchmarks(int argc, char** argv, FigureReporter& reporter)
{
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave);
    int n = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return true;
}
