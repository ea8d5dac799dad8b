#pragma once
// A benchmark program that runs each case in a process of its own: the
// results file its user asks for (--benchmark_out), taken from its
// arguments, and the files its processes wrote, merged into that one file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

struct OutRequest {
    std::string file; // empty: no file asked for
    std::string format = "json";
    std::vector<std::string> arguments; // the others, in their order
};

// The last --benchmark_out= and --benchmark_out_format= of the arguments,
// with the BENCHMARK_OUT and BENCHMARK_OUT_FORMAT values (null when unset)
// as their defaults, as Google Benchmark takes them.
OutRequest takeOutRequest(const std::vector<std::string>& arguments, const char* fileFromEnv,
                          const char* formatFromEnv);

// A format Google Benchmark writes: json, csv or console.
bool knownOutFormat(std::string_view format);

// The files the processes wrote, in their order, as the one file a single
// process would have written: for json one document (the first one's
// context, then every result, each process's instance numbered on), for csv
// the first one's preamble, one header and every row, for console the texts
// one after another. An empty file (a process whose cases were all filtered
// out) adds nothing. nullopt when a file is not of the format.
std::optional<std::string> mergeOutFiles(std::string_view format,
                                         const std::vector<std::string>& files);

} // namespace bench
