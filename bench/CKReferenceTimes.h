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

// Keeps each benchmark's mean real time per iteration, in seconds, by its
// name without the "/option" suffixes.
class Collector : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                seconds[run.benchmark_name().substr(0, run.benchmark_name().find('/'))]
                    = run.GetAdjustedRealTime() * 1e-3;
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace CKReferenceTimes
