#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

// The p-th percentile (0..1] of the repetitions, by nearest rank.
inline double percentile(const std::vector<double> &values, double p)
{
    if (values.empty())
        return 0;
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = size_t(std::ceil(p * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// Prints the console report and keeps each aggregate, so the figures can be
// set against their targets after the run.
class TargetReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> figures;   // "function/statistic" -> ms

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Aggregate)
                figures[r.run_name.function_name + "/" + r.aggregate_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    double figure(const std::string &name) const
    {
        const auto it = figures.find(name);
        return it == figures.end() ? 0.0 : it->second;
    }
};
