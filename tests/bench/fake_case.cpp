// A stand-in for one case's process of a benchmark: it records the arguments
// it got, writes the results file they ask for with one result named after
// its case, and ends as told.
//   FAKE_CASE_LOG   a file that gets one line for each process: its
//                   arguments, its name first, separated by tabs
//   FAKE_CASE_END   "<case>:<exit status>" or "<case>:signal": how that case
//                   ends; every other case exits with 0
//   FAKE_CASE_NO_FILE  "<case>": that case writes no results file
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace {

std::string valueOf(int argc, char** argv, std::string_view flag) {
    std::string value;
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).substr(0, flag.size()) == flag)
            value = std::string(argv[i] + flag.size());
    return value;
}

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string results(const std::string& format, const std::string& name) {
    if (format == "csv")
        return "Running fake_case\nname,iterations,real_time\n\"" + name + "\",1,10\n";
    if (format == "console") return name + " 10 ms\n";
    return "{\n  \"context\": {\n    \"executable\": \"fake_case\"\n  },\n"
           "  \"benchmarks\": [\n    {\n      \"name\": \"" +
           name +
           "\",\n      \"family_index\": 0,\n      \"per_family_instance_index\": 0,\n"
           "      \"real_time\": 10\n    }\n  ]\n}\n";
}

} // namespace

int main(int argc, char** argv) {
    const std::string index = valueOf(argc, argv, "--case=");
    if (const std::string log = env("FAKE_CASE_LOG"); !log.empty()) {
        std::ofstream out(log, std::ios::app);
        for (int i = 0; i < argc; ++i)
            out << (i > 0 ? "\t" : "") << argv[i];
        out << "\n";
    }
    const std::string file = valueOf(argc, argv, "--benchmark_out=");
    if (!file.empty() && env("FAKE_CASE_NO_FILE") != index) {
        std::string format = valueOf(argc, argv, "--benchmark_out_format=");
        std::ofstream(file, std::ios::binary) << results(format, "case:" + index);
    }
    const std::string end = env("FAKE_CASE_END");
    if (end.substr(0, end.find(':')) != index) return 0;
    const std::string how = end.substr(end.find(':') + 1);
    if (how == "signal") std::raise(SIGTERM);
    return std::atoi(how.c_str());
}
