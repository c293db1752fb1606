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
    // Without colour codes: the colour reset the console reporter writes after its last row
    // would otherwise stand in front of the first figure line, hiding it from "^figure ".
    FigureReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred) {
                double seconds =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                secondsPerIteration_[run.benchmark_name()] = seconds;
            }
        }
    }
    // Seconds per iteration of the named run: the median of its repetitions when it was
    // repeated, else its single run; a negative value when it did not run.
    double seconds(const std::string& name) const {
        const std::string median = "_median";
        for (const auto& [runName, value] : secondsPerIteration_) {
            bool sameBenchmark = runName.compare(0, name.size(), name) == 0 &&
                                 (runName.size() == name.size() || runName[name.size()] == '/' ||
                                  runName[name.size()] == '_');
            bool isMedian =
                runName.size() >= median.size() &&
                runName.compare(runName.size() - median.size(), median.size(), median) == 0;
            if (sameBenchmark && isMedian) {
                return value;
            }
        }
        auto it = secondsPerIteration_.find(name);
        return it == secondsPerIteration_.end() ? -1.0 : it->second;
    }

    // Speed of ours over the peer's (the peer's time over ours); 0 when either did not run.
    double speedRatio(const std::string& ours, const std::string& peer) const {
        const double o = seconds(ours);
        const double p = seconds(peer);
        return o > 0 && p > 0 ? p / o : 0.0;
    }

private:
    std::map<std::string, double> secondsPerIteration_;
};

inline void printFigure(const char* name, double value, const char* unit) {
    std::printf("figure %s %.4g %s\n", name, value, unit);
}
