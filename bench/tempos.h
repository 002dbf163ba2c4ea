// The console report of a benchmark program that also keeps each case's
// time, so that `main` can print the figures against their limits.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class Relator : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> tempos;  // the time of each case, in its unit
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) tempos[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};
