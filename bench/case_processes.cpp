/*
 * Runs each benchmark case in a process of its own. For every case, runCasesApart starts the given
 * program again with the case's index and, when a results file is asked for, a file for that case
 * in a temporary folder. It waits for the process to end and reads what it wrote. At the end it
 * merges the collected texts through mergeOutFiles into the file asked for. caseArguments builds
 * each command line, and TempFolder owns the folder of per-case files, removing it when
 * runCasesApart returns.
 */
#include "bench/case_processes.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {
namespace {

// A folder of the system's temporary ones, removed with what it holds.
class TempFolder {
  public:
    // mkdtemp replaces the XXXXXX with a unique suffix and creates the folder. On failure path_
    // stays empty, which is what valid() reports.
    TempFolder() {
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "bench-cases-XXXXXX").string();
        if (!error && mkdtemp(pattern.data()))
            path_ = pattern;
        else
            error_ = std::strerror(errno);
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // Not copyable, since every copy would remove the same folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool valid() const { return !path_.empty(); }
    const std::string& error() const { return error_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
    std::string error_;
};

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Ended {
    bool started = false;
    int status = 0; // waitpid's status once started, else the spawn error
};

// args is taken by value so its strings can lend the non-const char* that posix_spawn wants; raw
// ends with the null the argument list needs.
Ended runProcess(const std::string& program, std::vector<std::string> args) {
    std::vector<char*> raw;
    for (std::string& a : args)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    // Output buffered here must not come out again, or after the case's own.
    std::fflush(nullptr);
    pid_t pid = 0;
    if (const int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, raw.data(), environ);
        error != 0)
        return {false, error};
    int status = 0;
    // A wait cut short by a signal is retried. Any other wait failure still counts as started,
    // with status -1, which runCasesApart reports as "no status".
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return {true, -1};
    return {true, status};
}

// A normal exit with code 2 gives "exit status 2"; a kill by signal 11 gives "signal 11" followed
// by strsignal's text in parentheses.
std::string howItEnded(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
               ")";
    return "an unknown end";
}

} // namespace

std::vector<std::string> caseArguments(const OutRequest& out, const std::vector<std::string>& given,
                                       const std::string& caseFile, std::size_t index) {
    std::vector<std::string> args;
    // Given {"--benchmark_out=r.csv", "--benchmark_out_format=csv", "-v"} and index 3, the result
    // is {"-v", "--benchmark_out=<caseFile>", "--benchmark_out_format=csv", "--case=3"}.
    if (out.file.empty()) {
        args = given;
    } else {
        args = out.arguments;
        args.push_back("--benchmark_out=" + caseFile);
        args.push_back("--benchmark_out_format=" + out.format);
    }
    args.push_back(std::string(kCaseFlag) + std::to_string(index));
    return args;
}

int runCasesApart(const CaseRun& run, std::ostream& errors) {
    const OutRequest out = takeOutRequest(run.arguments, run.fileFromEnv, run.formatFromEnv);
    std::FILE* outFile = nullptr;
    std::optional<TempFolder> caseFiles;
    // Refused before any case runs: a long run must not end in a file it
    // cannot write.
    if (!out.file.empty()) {
        if (!knownOutFormat(out.format)) {
            errors << "unknown --benchmark_out_format '" << out.format
                   << "': json, csv or console\n";
            return 1;
        }
        outFile = std::fopen(out.file.c_str(), "wb");
        if (!outFile) {
            errors << "cannot write the results file '" << out.file << "': " << std::strerror(errno)
                   << "\n";
            return 1;
        }
        // The folder exists only when a results file is asked for; without one, caseFile stays
        // empty and each case writes whatever it writes itself.
        caseFiles.emplace();
        if (!caseFiles->valid()) {
            errors << "no temporary folder for the cases' results: " << caseFiles->error() << "\n";
            std::fclose(outFile);
            return 1;
        }
    }
    std::vector<std::string> results;
    int status = 0;
    for (std::size_t c = 0; c < run.caseNames.size(); ++c) {
        const std::string& name = run.caseNames[c];
        // Each case writes to "case-<index>" in the folder, so no case's file overwrites
        // another's.
        const std::string caseFile = caseFiles ? caseFiles->file("case-" + std::to_string(c)) : "";
        std::vector<std::string> args{run.programName};
        const std::vector<std::string> own = caseArguments(out, run.arguments, caseFile, c);
        args.insert(args.end(), own.begin(), own.end());
        const Ended ended = runProcess(run.program, std::move(args));
        if (!ended.started) {
            errors << "case " << name << ": cannot start '" << run.program
                   << "': " << std::strerror(ended.status) << "\n";
            status = 1;
            break;
        }
        // Anything but a normal exit with code 0 fails the case, including death by a signal; a
        // negative status is the failed waitpid.
        if (ended.status < 0 || !WIFEXITED(ended.status) || WEXITSTATUS(ended.status) != 0) {
            errors << "case " << name << " (" << kCaseFlag << c << ") failed with "
                   << (ended.status < 0 ? "no status" : howItEnded(ended.status))
                   << "; the run stops there\n";
            status = 1;
            break;
        }
        if (caseFiles) {
            std::optional<std::string> written = readFile(caseFile);
            if (!written) {
                errors << "case " << name << " (" << kCaseFlag << c << ") wrote no results file\n";
                status = 1;
                break;
            }
            results.push_back(std::move(*written));
        }
    }
    // With no results file asked for, the status is the whole answer.
    if (!outFile) return status;
    // The merge runs even after a failure, so the file holds the cases that finished before it;
    // results.size() counts them for the message below.
    const std::optional<std::string> merged = mergeOutFiles(out.format, results);
    if (!merged) {
        errors << "the cases' results are not " << out.format << ": '" << out.file
               << "' not written\n";
        std::fclose(outFile);
        return 1;
    }
    const bool written = std::fwrite(merged->data(), 1, merged->size(), outFile) == merged->size();
    // fclose runs even when fwrite fell short, and either failure gives exit status 1.
    if (std::fclose(outFile) != 0 || !written) {
        errors << "could not write '" << out.file << "'\n";
        return 1;
    }
    if (status != 0)
        errors << "'" << out.file << "' holds only the " << results.size() << " of "
               << run.caseNames.size() << " cases before it\n";
    return status;
}

} // namespace bench
