// A benchmark's driver that runs each case in a process of its own, with a
// small program in place of the benchmark that records what each case's
// process was given and writes the results file it was asked for.
#include "bench/case_processes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// The five case names, in case order: the driver's messages pair a case's index with its name
// here, so "--case=2" is image_mb:8 and "--case=4" is image_mb:16/64.
const Args kNames = {"image_mb:2", "image_mb:4", "image_mb:8", "image_mb:16", "image_mb:16/64"};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, so a results file that was never
    // written compares like one with nothing in it.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) {
    return QFile::exists(QString::fromStdString(path));
}

// Where each name first occurs in the text, in their order; -1 when missing
// or when it occurs twice.
std::vector<long> placesOf(const std::string& text, const Args& names) {
    std::vector<long> places;
    for (const std::string& name : names) {
        const std::size_t at = text.find(name);
        // The second search starts one past the first hit, so a repeat is found even where it
        // overlaps the first; in "a b a", "a" is at 0, is found again at 4, and gives -1.
        const bool once = at != std::string::npos && text.find(name, at + 1) == std::string::npos;
        places.push_back(once ? long(at) : -1);
    }
    return places;
}

bool ascending(const std::vector<long>& places) {
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i] < 0 || (i > 0 && places[i] <= places[i - 1])) return false;
    return true;
}

class CaseProcesses : public testing::Test {
  protected:
    void SetUp() override {
        // The log lives in the temporary folder, and nothing creates it but a case's process, so
        // its absence later shows that no case ran.
        ASSERT_TRUE(dir.isValid());
        log = file("cases.log");
        setenv("FAKE_CASE_LOG", log.c_str(), 1);
        // Leftover end and no-file settings from another test would make some case fail or skip
        // its file, so both are cleared before every test.
        unsetenv("FAKE_CASE_END");
        unsetenv("FAKE_CASE_NO_FILE");
    }
    void TearDown() override {
        // Cleared again so that processes started by later suites do not append to a log in a
        // folder that is gone.
        unsetenv("FAKE_CASE_LOG");
        unsetenv("FAKE_CASE_END");
        unsetenv("FAKE_CASE_NO_FILE");
    }

    std::string file(const char* name) const { return dir.filePath(name).toStdString(); }

    // The driver's exit status; what it said goes to `errors`.
    int run(const Args& arguments, const char* fileFromEnv = nullptr,
            const char* formatFromEnv = nullptr, const std::string& program = FAKE_CASE) {
        bench::CaseRun r;
        // FAKE_CASE, the program that records its arguments, is run unless a test names another.
        // programName is what each case's process gets as its first argument, as cases() shows.
        r.program = program;
        r.programName = "flash_bench";
        r.arguments = arguments;
        r.caseNames = kNames;
        // These stand for the values of BENCHMARK_OUT and BENCHMARK_OUT_FORMAT; null means the
        // variable is not set.
        r.fileFromEnv = fileFromEnv;
        r.formatFromEnv = formatFromEnv;
        std::ostringstream said;
        const int status = bench::runCasesApart(r, said);
        errors = said.str();
        return status;
    }

    // Each case's process, in the order they ran: its arguments, its name first.
    std::vector<Args> cases() const {
        std::vector<Args> ran;
        // Each process appends one line of tab-separated arguments. No log means no case ran, and
        // this gives an empty list.
        std::istringstream lines(readAll(log));
        for (std::string line; std::getline(lines, line);) {
            Args args;
            std::istringstream fields(line);
            for (std::string field; std::getline(fields, field, '\t');)
                args.push_back(field);
            ran.push_back(args);
        }
        return ran;
    }

    QTemporaryDir dir;
    std::string log;
    std::string errors;
};

// The arguments of one case's process, without the program's name.
struct ArgumentCase {
    const char* name;
    Args given;
    const char* fileFromEnv;
    std::string caseFile;
    Args expected;
    friend void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }
};

class CaseArguments : public testing::TestWithParam<ArgumentCase> {};

TEST_P(CaseArguments, CarryTheCaseAndItsOwnResultsFile) {
    const ArgumentCase& c = GetParam();
    // The results flags are taken out of the given arguments, wherever they stand. caseArguments
    // then puts the case's own file and the format after the rest, and "--case=3" last.
    const bench::OutRequest out = bench::takeOutRequest(c.given, c.fileFromEnv, nullptr);
    EXPECT_EQ(bench::caseArguments(out, c.given, c.caseFile, 3), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaseArguments,
    testing::Values(ArgumentCase{"NoResultsFile",
                                 {"--benchmark_filter=16", "--benchmark_repetitions=2"},
                                 nullptr,
                                 "",
                                 {"--benchmark_filter=16", "--benchmark_repetitions=2",
                                  "--case=3"}},
                    ArgumentCase{"ResultsFileAsked",
                                 {"--benchmark_out=all.csv", "--benchmark_filter=16",
                                  "--benchmark_out_format=csv", "--benchmark_out=all.json"},
                                 nullptr,
                                 "/tmp/c/case-3",
                                 {"--benchmark_filter=16", "--benchmark_out=/tmp/c/case-3",
                                  "--benchmark_out_format=csv", "--case=3"}},
                    // The environment's file is the driver's; the case is told its own.
                    ArgumentCase{"ResultsFileFromTheEnvironment",
                                 {"--benchmark_filter=16"},
                                 "all.json",
                                 "/tmp/c/case-3",
                                 {"--benchmark_filter=16", "--benchmark_out=/tmp/c/case-3",
                                  "--benchmark_out_format=json", "--case=3"}}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return std::string(info.param.name); });

class CaseProcessesFormat : public CaseProcesses,
                            public testing::WithParamInterface<const char*> {};

// Every case runs, in its order, with the arguments given, its own results
// file and its case; the file asked for holds every case once, in order, and
// the cases' own files are gone.
TEST_P(CaseProcessesFormat, EachCaseWritesItsOwnFileAndTheFileAskedForHoldsEvery) {
    const std::string format = GetParam();
    const std::string out = file("all.out");
    ASSERT_EQ(run({"--benchmark_filter=image", "--benchmark_out=" + out,
                   "--benchmark_out_format=" + format, "--benchmark_min_time=1"}),
              0);
    EXPECT_EQ(errors, "");
    const std::vector<Args> ran = cases();
    ASSERT_EQ(ran.size(), kNames.size());
    std::vector<std::string> own;
    for (std::size_t c = 0; c < ran.size(); ++c) {
        // Six fields: the program's name, the two remaining flags, the case's out and format, and
        // --case.
        ASSERT_EQ(ran[c].size(), 6u) << c;
        // The case's own file is read back from its fourth field, so its path need not be known in
        // advance.
        own.push_back(ran[c][3].substr(std::string("--benchmark_out=").size()));
        EXPECT_EQ(ran[c], (Args{"flash_bench", "--benchmark_filter=image", "--benchmark_min_time=1",
                                "--benchmark_out=" + own[c], "--benchmark_out_format=" + format,
                                "--case=" + std::to_string(c)}))
            << c;
        EXPECT_NE(own[c], out) << c;
        // The driver removes each case's file once it is merged.
        EXPECT_FALSE(exists(own[c])) << own[c];
        for (std::size_t other = 0; other < c; ++other)
            EXPECT_NE(own[c], own[other]) << c;
    }
    const std::string merged = readAll(out);
    // The fake names its one result "case:<index>", so the five names appearing once each, in
    // order, show that every case was merged once and in case order.
    EXPECT_TRUE(ascending(placesOf(merged, {"case:0", "case:1", "case:2", "case:3", "case:4"})))
        << merged;
    if (format == "json") {
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(merged));
        QStringList names;
        // Every case's result must sit in the one "benchmarks" array of a single JSON document,
        // not in five documents joined end to end.
        for (const QJsonValue& result : doc["benchmarks"].toArray())
            names << result["name"].toString();
        EXPECT_EQ(names, (QStringList{"case:0", "case:1", "case:2", "case:3", "case:4"}));
    }
    if (format == "csv") {
        // Every case's CSV file has its own header line. Finding "name,iterations" exactly once
        // shows that the merge keeps only one header.
        EXPECT_TRUE(ascending(placesOf(merged, {"name,iterations"}))) << merged;
    }
}

// The console format is checked only for the order of the cases' names.
INSTANTIATE_TEST_SUITE_P(Formats, CaseProcessesFormat, testing::Values("json", "csv", "console"));

// Without a results file each case gets what was given and its case, and no
// file is written anywhere.
TEST_F(CaseProcesses, WithoutAResultsFileEachCaseGetsTheArgumentsGiven) {
    ASSERT_EQ(run({"--benchmark_filter=16", "--benchmark_repetitions=2"}), 0);
    EXPECT_EQ(errors, "");
    const std::vector<Args> ran = cases();
    ASSERT_EQ(ran.size(), kNames.size());
    for (std::size_t c = 0; c < ran.size(); ++c)
        EXPECT_EQ(ran[c], (Args{"flash_bench", "--benchmark_filter=16", "--benchmark_repetitions=2",
                                "--case=" + std::to_string(c)}))
            << c;
    // Only the log is in the folder, so neither the driver nor any case wrote a results file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"cases.log"});
}

// BENCHMARK_OUT and BENCHMARK_OUT_FORMAT ask for the file as the flags do.
TEST_F(CaseProcesses, TheEnvironmentAsksForTheResultsFile) {
    const std::string out = file("env.csv");
    ASSERT_EQ(run({"--benchmark_filter=16"}, out.c_str(), "csv"), 0);
    const std::vector<Args> ran = cases();
    ASSERT_EQ(ran.size(), kNames.size());
    for (std::size_t c = 0; c < ran.size(); ++c) {
        // Five fields: the name, the filter, out, format and --case. The format from the
        // environment reaches the case as a flag.
        ASSERT_EQ(ran[c].size(), 5u) << c;
        EXPECT_EQ(ran[c][3], "--benchmark_out_format=csv") << c;
        // Each case gets a file of its own, not the environment's file.
        EXPECT_NE(ran[c][2], "--benchmark_out=" + out) << c;
    }
    const std::string merged = readAll(out);
    EXPECT_TRUE(
        ascending(placesOf(merged, {"name,iterations", "\"case:0\",1,10", "\"case:4\",1,10"})))
        << merged;
}

struct FailingCase {
    const char* name;
    const char* end;  // FAKE_CASE_END
    std::size_t ran;  // cases started
    std::string said; // what the driver says about the case
    friend void PrintTo(const FailingCase& c, std::ostream* os) { *os << c.name; }
};

class CaseProcessesFailing : public CaseProcesses,
                             public testing::WithParamInterface<FailingCase> {};

// A case that fails ends the run there: no later case starts, the driver
// fails and says which case failed and how; the file asked for holds the
// cases before it.
TEST_P(CaseProcessesFailing, StopsTheRunWithAMessage) {
    const FailingCase& c = GetParam();
    setenv("FAKE_CASE_END", c.end, 1);
    const std::string out = file("all.json");
    // Every case is given a results file, so the fake writes its file before it ends as told.
    EXPECT_NE(run({"--benchmark_out=" + out}), 0);
    EXPECT_EQ(cases().size(), c.ran);
    EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
    EXPECT_NE(errors.find("the run stops there"), std::string::npos) << errors;
    const std::string merged = readAll(out);
    // All cases before the failing one must be in the merged file; with ran 1 there are none.
    for (std::size_t before = 0; before + 1 < c.ran; ++before)
        EXPECT_NE(merged.find("case:" + std::to_string(before)), std::string::npos) << merged;
    // The failing case's own file was written, yet it must not be merged.
    EXPECT_EQ(merged.find("case:" + std::to_string(c.ran - 1)), std::string::npos) << merged;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CaseProcessesFailing,
    testing::Values(
        FailingCase{"ExitStatus", "2:3", 3, "case image_mb:8 (--case=2) failed with exit status 3"},
        FailingCase{"Signal", "3:signal", 4, "case image_mb:16 (--case=3) failed with signal 15"},
        FailingCase{"FirstCase", "0:1", 1, "case image_mb:2 (--case=0) failed with exit status 1"},
        FailingCase{"LastCase", "4:2", 5,
                    "case image_mb:16/64 (--case=4) failed with exit status 2"}),
    [](const testing::TestParamInfo<FailingCase>& info) { return std::string(info.param.name); });

TEST_F(CaseProcesses, ACaseThatWroteNoResultsFileStopsTheRun) {
    // Case 1 exits with 0 but writes no file; the run stops after two cases.
    setenv("FAKE_CASE_NO_FILE", "1", 1);
    EXPECT_NE(run({"--benchmark_out=" + file("all.json")}), 0);
    EXPECT_EQ(cases().size(), 2u);
    EXPECT_NE(errors.find("case image_mb:4 (--case=1) wrote no results file"), std::string::npos)
        << errors;
}

TEST_F(CaseProcesses, AProgramThatCannotStartStopsTheRun) {
    const std::string missing = file("missing_bench");
    EXPECT_NE(run({}, nullptr, nullptr, missing), 0);
    // A program that cannot be started is reported for the first case, with its path, and with no
    // "--case=" part.
    EXPECT_NE(errors.find("case image_mb:2: cannot start '" + missing + "'"), std::string::npos)
        << errors;
}

struct Refused {
    const char* name;
    Args arguments; // "@" stands for the test's folder
    const char* formatFromEnv;
    std::string said;
    friend void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }
};

class CaseProcessesRefused : public CaseProcesses, public testing::WithParamInterface<Refused> {};

// A results file that cannot be had is refused before any case runs, and a
// file that was there keeps what it held.
TEST_P(CaseProcessesRefused, BeforeAnyCaseRuns) {
    const Refused& c = GetParam();
    const std::string kept = file("kept.json");
    // The file asked for in UnknownFormat is this one. Finding "kept" still there afterwards shows
    // that a refusal never truncates an existing file.
    std::ofstream(kept) << "kept";
    Args arguments;
    // Each argument is taken by value, so replacing '@' leaves the parameter untouched. Only the
    // first '@' in an argument is replaced.
    for (std::string a : c.arguments) {
        if (const std::size_t at = a.find('@'); at != std::string::npos)
            a.replace(at, 1, dir.path().toStdString());
        arguments.push_back(a);
    }
    EXPECT_NE(run(arguments, nullptr, c.formatFromEnv), 0);
    // The log exists only once a case's process has started.
    EXPECT_FALSE(exists(log)) << "a case ran";
    EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
    EXPECT_EQ(readAll(kept), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaseProcessesRefused,
    testing::Values(Refused{"UnknownFormat",
                            {"--benchmark_out=@/kept.json", "--benchmark_out_format=xml"},
                            nullptr,
                            "unknown --benchmark_out_format 'xml'"},
                    Refused{"UnknownFormatFromTheEnvironment",
                            {"--benchmark_out=@/kept.json"},
                            "JSON",
                            "unknown --benchmark_out_format 'JSON'"},
                    Refused{"FolderMissing",
                            {"--benchmark_out=@/missing/all.json"},
                            nullptr,
                            "cannot write the results file '"},
                    Refused{"AFolderAsTheFile",
                            {"--benchmark_out=@"},
                            nullptr,
                            "cannot write the results file '"}),
    [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

} // namespace
