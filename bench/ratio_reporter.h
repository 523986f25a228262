#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quelt::bench {

// Prints Google Benchmark's usual table, then each measured benchmark as a
// ratio to its floor from the same run ("DrawMap/FullView is 1.6x its floor"),
// and counters as ratios to fixed limits ("heap bytes 0.1x of 1 MiB").
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct CounterLimit {
        std::string benchmark;
        std::string counter;
        double limit;
    };

    // Pairs of (benchmark name, floor benchmark name).
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs) : pairs_(std::move(pairs)) {}
    void AddLimit(CounterLimit limit) { limits_.push_back(std::move(limit)); }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With --benchmark_repetitions, the median of the repetitions
            // stands for the benchmark (and is not overwritten by a later one).
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                medians_[run.run_name.str()] = run.GetAdjustedRealTime() * Scale(run.time_unit);
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            nanoseconds_[run.benchmark_name()] = run.GetAdjustedRealTime() * Scale(run.time_unit);
            for (const auto& [name, counter] : run.counters) counters_[run.benchmark_name() + "." + name] = counter;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatios against the floor measured in this run:\n");
        for (const auto& [name, median] : medians_) nanoseconds_[name] = median;
        for (const auto& [measured, floor] : pairs_) {
            const auto m = nanoseconds_.find(measured);
            const auto f = nanoseconds_.find(floor);
            if (m == nanoseconds_.end() || f == nanoseconds_.end() || f->second <= 0) continue;
            std::printf("  %-40s %10.1f ns   floor %-28s %10.1f ns   ratio %.2fx\n", measured.c_str(), m->second,
                        floor.c_str(), f->second, m->second / f->second);
        }
        for (const CounterLimit& limit : limits_) {
            const auto c = counters_.find(limit.benchmark + "." + limit.counter);
            if (c == counters_.end() || limit.limit <= 0) continue;
            std::printf("  %-40s %-20s %12.0f   limit %12.0f   ratio %.2fx\n", limit.benchmark.c_str(),
                        limit.counter.c_str(), c->second, limit.limit, c->second / limit.limit);
        }
    }

private:
    static double Scale(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kSecond: return 1e9;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        default: return 1;
        }
    }

    std::vector<std::pair<std::string, std::string>> pairs_;
    std::vector<CounterLimit> limits_;
    std::map<std::string, double> nanoseconds_;
    std::map<std::string, double> medians_;
    std::map<std::string, double> counters_;
};

}  // namespace quelt::bench
