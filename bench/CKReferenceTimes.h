#pragma once

// Helpers of the benchmarks that time a numpy/scipy reference on the same
// work: run the reference script and read its "name<TAB>seconds" lines, and
// collect Google Benchmark's own times per benchmark name.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace CKReferenceTimes {

// Runs VH_PYTHON with the script (relative to the source tree) and its
// arguments; seconds per call of each reference it printed.
inline std::map<std::string, double> Run(const std::string& script, const std::string& arguments)
{
    std::map<std::string, double> times;
    const std::string command = std::string(VH_PYTHON) + " " + VH_SOURCE_DIR + "/" + script + " " + arguments;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            char* tab = std::strchr(line, '\t');
            if (tab != nullptr) {
                *tab = '\0';
                times[line] = std::strtod(tab + 1, nullptr);
            }
        }
        pclose(pipe);
    }
    return times;
}

// Keeps each benchmark's real time per iteration, in seconds, by its name
// and arguments ("name/1024") without the option suffixes: the mean of each
// run, or, given an aggregate's name ("median", "min"), that aggregate over
// the repetitions.
class Collector : public benchmark::ConsoleReporter
{
public:
    explicit Collector(std::string aggregate = {})
        : aggregate(std::move(aggregate))
    {
    }

    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const bool kept = aggregate.empty()
                ? run.run_type == Run::RT_Iteration
                : run.run_type == Run::RT_Aggregate && run.aggregate_name == aggregate;
            if (!kept)
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            seconds[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::string aggregate;
};

} // namespace CKReferenceTimes
