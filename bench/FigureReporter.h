#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Prints Google Benchmark's usual table and keeps each run's time per iteration (seconds), so
// a benchmark's main can turn them into "figure NAME VALUE UNIT" lines.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred) {
                double seconds = run.GetAdjustedRealTime() /
                                 benchmark::GetTimeUnitMultiplier(run.time_unit);
                secondsPerIteration_[run.benchmark_name()] = seconds;
            }
        }
    }
    // Seconds per iteration of the named run: the median of its repetitions when it was
    // repeated, else its single run; a negative value when it did not run.
    double seconds(const std::string& name) const {
        auto it = secondsPerIteration_.find(name + "_median");
        if (it == secondsPerIteration_.end()) {
            it = secondsPerIteration_.find(name);
        }
        return it == secondsPerIteration_.end() ? -1.0 : it->second;
    }

private:
    std::map<std::string, double> secondsPerIteration_;
};

inline void printFigure(const char* name, double value, const char* unit) {
    std::printf("figure %s %.4g %s\n", name, value, unit);
}
