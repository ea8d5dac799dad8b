#pragma once
// A benchmark program whose cases each run in a process of their own: the
// program starts itself once for each case, one after another, and merges the
// results files the processes wrote into the one file its user asked for.

#include "bench/bench_out.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The argument that tells a process which case it runs.
inline constexpr std::string_view kCaseFlag = "--case=";

// The arguments of case `index`'s process after its program name. With a
// results file asked for, the arguments given but the results-file flags,
// then the case's own file (`caseFile`) in the format asked for; without,
// every argument given. The case flag last.
std::vector<std::string> caseArguments(const OutRequest& out, const std::vector<std::string>& given,
                                       const std::string& caseFile, std::size_t index);

struct CaseRun {
    std::string program;                 // the executable each case's process runs
    std::string programName;             // its first argument
    std::vector<std::string> arguments;  // as given to the driver, its name left out
    std::vector<std::string> caseNames;  // one for each case, for the messages
    const char* fileFromEnv = nullptr;   // BENCHMARK_OUT, null when unset
    const char* formatFromEnv = nullptr; // BENCHMARK_OUT_FORMAT, null when unset
};

// Runs each case in a process of its own, in their order; the first that
// fails ends the run. A results file asked for is checked (its format known,
// the file writable) before any case runs and then gets every case that ran,
// merged. The exit status for the driver: 0 when every case ran and the file,
// if asked for, was written; otherwise 1, the reason written to `errors`.
int runCasesApart(const CaseRun& run, std::ostream& errors);

} // namespace bench
