// The results file of a benchmark that runs each case in a process of its
// own: the request taken from the arguments and the environment, and the
// processes' files merged into the one file a single process would write.
#include "bench/bench_out.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A result entry as Google Benchmark writes it; the label holds the
// characters that open and close JSON values.
std::string jsonEntry(const std::string& name) {
    return "    {\n"
           "      \"name\": \"" +
           name +
           "\",\n"
           "      \"family_index\": 0,\n"
           "      \"per_family_instance_index\": 0,\n"
           "      \"run_name\": \"" +
           name +
           "\",\n"
           "      \"run_type\": \"iteration\",\n"
           "      \"iterations\": 1,\n"
           "      \"real_time\": 6.2919999663790804e+02,\n"
           "      \"time_unit\": \"ms\",\n"
           "      \"label\": \"]}\\\"[{\",\n"
           "      \"program_transactions\": 1.3107200000000000e+05\n"
           "    }";
}

// A whole file as one process writes it, its context dated.
std::string jsonFile(const std::string& date, const std::vector<std::string>& names) {
    std::string file = "{\n"
                       "  \"context\": {\n"
                       "    \"date\": \"" +
                       date +
                       "\",\n"
                       "    \"executable\": \"/tmp/b[e]n{c}h \\\"benchmarks\\\": [\",\n"
                       "    \"load_avg\": [2.5,1.25,0.5],\n"
                       "    \"caches\": [\n"
                       "    ],\n"
                       "    \"library_build_type\": \"release\"\n"
                       "  },\n"
                       "  \"benchmarks\": [\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        file += jsonEntry(names[i]) + (i + 1 < names.size() ? ",\n" : "\n");
    return file + "  ]\n}\n";
}

QJsonObject parsed(const std::string& text) {
    QJsonParseError error{};
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray(text.data(), qsizetype(text.size())), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n"
                                                     << text;
    return doc.object();
}

// Five processes, one of whose cases was filtered out and one of which ran
// its case twice: one document, the first one's context, every result in
// order, each process's instance numbered as one process numbers its
// instances, and Google Benchmark's layout kept.
TEST(BenchOut, JsonFilesMakeOneDocumentWithEveryResult) {
    const std::vector<std::string> files = {
        jsonFile("first", {"image_mb:2"}),
        jsonFile("second", {"image_mb:4"}),
        "",
        jsonFile("fourth", {"image_mb:16", "image_mb:16_mean"}),
        jsonFile("fifth", {"image_mb:16/page_entry:0"}),
    };
    const std::optional<std::string> merged = bench::mergeOutFiles("json", files);
    ASSERT_TRUE(merged);
    const QJsonObject doc = parsed(*merged);
    EXPECT_EQ(doc.keys(), (QStringList{"benchmarks", "context"}));
    EXPECT_EQ(doc["context"].toObject()["date"].toString(), "first");
    EXPECT_EQ(doc["context"].toObject()["executable"].toString(),
              "/tmp/b[e]n{c}h \"benchmarks\": [");
    QStringList names;
    std::vector<int> instances;
    for (const QJsonValue& result : doc["benchmarks"].toArray()) {
        names << result["name"].toString();
        instances.push_back(result["per_family_instance_index"].toInt(-1));
        EXPECT_EQ(result["family_index"].toInt(-1), 0);
        EXPECT_EQ(result["label"].toString(), "]}\"[{");
    }
    EXPECT_EQ(names, (QStringList{"image_mb:2", "image_mb:4", "image_mb:16", "image_mb:16_mean",
                                  "image_mb:16/page_entry:0"}));
    EXPECT_EQ(instances, (std::vector<int>{0, 1, 2, 2, 3}));

    std::string expected = jsonFile("first", {"image_mb:2"});
    expected.insert(expected.find("\n  ]"), ",\n" + jsonEntry("image_mb:4") + ",\n" +
                                                jsonEntry("image_mb:16") + ",\n" +
                                                jsonEntry("image_mb:16_mean") + ",\n" +
                                                jsonEntry("image_mb:16/page_entry:0"));
    for (const int n : {1, 2, 2, 3}) {
        const std::string zero = "\"per_family_instance_index\": 0,";
        const std::size_t at = expected.find(zero, expected.find(zero) + 1);
        ASSERT_NE(at, std::string::npos);
        expected.replace(at, zero.size(),
                         "\"per_family_instance_index\": " + std::to_string(n) + ",");
    }
    EXPECT_EQ(*merged, expected);
}

// The first process ran nothing: the context is the first one that did; no
// process ran anything: an empty file, as one process leaves it.
TEST(BenchOut, JsonFilesOfProcessesThatRanNothingAddNothing) {
    const std::optional<std::string> merged =
        bench::mergeOutFiles("json", {"", jsonFile("second", {"image_mb:4"}), ""});
    ASSERT_TRUE(merged);
    EXPECT_EQ(*merged, jsonFile("second", {"image_mb:4"}));
    EXPECT_EQ(bench::mergeOutFiles("json", {"", "", ""}), std::string());

    const std::optional<std::string> noResults =
        bench::mergeOutFiles("json", {jsonFile("first", {}), jsonFile("second", {})});
    ASSERT_TRUE(noResults);
    EXPECT_EQ(parsed(*noResults)["benchmarks"].toArray().size(), 0);
    EXPECT_EQ(parsed(*noResults)["context"].toObject()["date"].toString(), "first");
}

// A value named like the results inside the context is not them, and a
// result may hold a list of its own.
TEST(BenchOut, JsonResultsAreTheTopLevelOnes) {
    std::string file = jsonFile("first", {"image_mb:2"});
    file.insert(file.find("\"date\""), "\"benchmarks\": [\"image_mb:99\"],\n    ");
    file.insert(file.find("\"run_name\""), "\"samples\": [630, 640],\n      ");
    const std::optional<std::string> merged = bench::mergeOutFiles("json", {file, file});
    ASSERT_TRUE(merged);
    const QJsonObject doc = parsed(*merged);
    EXPECT_EQ(doc["context"].toObject()["benchmarks"].toArray(), QJsonArray{"image_mb:99"});
    const QJsonArray results = doc["benchmarks"].toArray();
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[1]["name"].toString(), "image_mb:2");
    EXPECT_EQ(results[1]["per_family_instance_index"].toInt(), 1);
    EXPECT_EQ(results[1]["samples"].toArray(), (QJsonArray{630, 640}));
}

struct BadFile {
    const char* name;
    std::string format;
    std::string file;
    friend void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }
};

// The text before the first place it holds the mark.
std::string cut(const std::string& text, const std::string& mark) {
    return text.substr(0, text.find(mark));
}

class BenchOutBadFile : public testing::TestWithParam<BadFile> {};

// A file cut short (its process died while writing) or of another format
// is refused: no file that only looks merged.
TEST_P(BenchOutBadFile, IsRefused) {
    const BadFile& c = GetParam();
    const std::string good = c.format == "json" ? jsonFile("first", {"image_mb:2"})
                                                : "Run on (8 X 2096 MHz CPU s)\n"
                                                  "name,iterations,real_time,\"rss_mb\"\n"
                                                  "\"image_mb:2\",1,630,41.5\n";
    EXPECT_EQ(bench::mergeOutFiles(c.format, {good, c.file}), std::nullopt);
    EXPECT_EQ(bench::mergeOutFiles(c.format, {c.file, good}), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BenchOutBadFile,
    testing::Values(
        BadFile{"JsonCutInAResult", "json", cut(jsonFile("second", {"image_mb:4"}), "\"real_")},
        BadFile{"JsonCutInAString", "json", cut(jsonFile("second", {"image_mb:4"}), "real_")},
        BadFile{"JsonWithoutResults", "json", "{\n  \"context\": {\n  }\n}\n"},
        BadFile{"JsonResultsNotAtTheTop", "json",
                "{\n  \"context\": {\n    \"benchmarks\": [\n    ]\n  }\n}\n"},
        BadFile{"CsvGivenForJson", "json", "name,iterations\n\"image_mb:4\",1\n"},
        BadFile{"CsvWithOtherCounters", "csv",
                "name,iterations,real_time,\"program_growth_mb\"\n\"image_mb:4\",1,700,0.1\n"},
        BadFile{"UnknownFormat", "xml", "<benchmarks/>"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// Each file: its run's context, then the header and the rows. One preamble,
// one header (a case that failed has no counter columns in its own), every
// row.
TEST(BenchOut, CsvFilesMakeOneTable) {
    const std::string header = "name,iterations,real_time,cpu_time,time_unit,error_occurred,"
                               "error_message";
    const std::string counters = ",\"program_transactions\",\"rss_mb\"";
    const std::vector<std::string> files = {
        "2026-12-15T09:14:44+00:00\nRunning ./flash_bench\nLoad Average: 2.5\n" + header +
            "\n\"image_mb:2\",,,,,true,\"no panel\"\n",
        "",
        "2026-12-15T09:14:45+00:00\nRunning ./flash_bench\nLoad Average: 3.5\n" + header +
            counters + "\n\"image_mb:4\",1,700,650,ms,,,131072,41.5\n",
        "2026-12-15T09:14:46+00:00\nRunning ./flash_bench\n" + header + counters +
            "\n\"image_mb:8\",1,710,660,ms,,,131073,42.5\n\"image_mb:8_mean\",1,710,660,ms,,,"
            "131073,42.5\n",
    };
    EXPECT_EQ(bench::mergeOutFiles("csv", files),
              "2026-12-15T09:14:44+00:00\nRunning ./flash_bench\nLoad Average: 2.5\n" + header +
                  counters +
                  "\n\"image_mb:2\",,,,,true,\"no panel\"\n"
                  "\"image_mb:4\",1,700,650,ms,,,131072,41.5\n"
                  "\"image_mb:8\",1,710,660,ms,,,131073,42.5\n"
                  "\"image_mb:8_mean\",1,710,660,ms,,,131073,42.5\n");
    // No case ran: the first context alone.
    EXPECT_EQ(bench::mergeOutFiles("csv", {"", "Running ./flash_bench\n", "Running again\n"}),
              "Running ./flash_bench\n");
}

// The console format: the texts one after the other, as the console shows.
TEST(BenchOut, ConsoleTextsFollowEachOther) {
    EXPECT_EQ(bench::mergeOutFiles("console", {"Run on 8\n---\nimage_mb:2  630 ms\n", "",
                                               "Run on 8\n---\nimage_mb:4  700 ms\n"}),
              "Run on 8\n---\nimage_mb:2  630 ms\nRun on 8\n---\nimage_mb:4  700 ms\n");
}

TEST(BenchOut, KnownFormatsAreThoseGoogleBenchmarkWrites) {
    for (const char* format : {"json", "csv", "console"})
        EXPECT_TRUE(bench::knownOutFormat(format)) << format;
    for (const char* format : {"", "JSON", "xml", "tabular"})
        EXPECT_FALSE(bench::knownOutFormat(format)) << format;
}

struct RequestCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* fileFromEnv;
    const char* formatFromEnv;
    std::string file;
    std::string format;
    std::vector<std::string> rest;
    friend void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }
};

class BenchOutRequest : public testing::TestWithParam<RequestCase> {};

// The flags as Google Benchmark takes them: the environment as defaults, the
// last flag given winning; every other argument passed on in its order.
TEST_P(BenchOutRequest, IsTakenFromTheArgumentsAndTheEnvironment) {
    const RequestCase& c = GetParam();
    const bench::OutRequest request =
        bench::takeOutRequest(c.arguments, c.fileFromEnv, c.formatFromEnv);
    EXPECT_EQ(request.file, c.file);
    EXPECT_EQ(request.format, c.format);
    EXPECT_EQ(request.arguments, c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BenchOutRequest,
    testing::Values(
        RequestCase{"None",
                    {"--benchmark_filter=16"},
                    nullptr,
                    nullptr,
                    "",
                    "json",
                    {"--benchmark_filter=16"}},
        RequestCase{"FileAndFormat",
                    {"--benchmark_filter=16", "--benchmark_out=r.csv", "--benchmark_out_format=csv",
                     "--benchmark_counters_tabular=true"},
                    nullptr,
                    nullptr,
                    "r.csv",
                    "csv",
                    {"--benchmark_filter=16", "--benchmark_counters_tabular=true"}},
        RequestCase{"FromTheEnvironment", {}, "env.json", "console", "env.json", "console", {}},
        RequestCase{"FlagsOverTheEnvironment",
                    {"--benchmark_out=r.json", "--benchmark_out_format=json"},
                    "env.csv",
                    "csv",
                    "r.json",
                    "json",
                    {}},
        RequestCase{"LastFlagWins",
                    {"--benchmark_out=a", "--benchmark_out_format=csv", "--benchmark_out=b",
                     "--benchmark_out_format=console"},
                    nullptr,
                    nullptr,
                    "b",
                    "console",
                    {}},
        RequestCase{
            "EmptyFlagAsksForNone", {"--benchmark_out="}, "env.json", nullptr, "", "json", {}},
        RequestCase{"FlagWithoutValueIsNotTaken",
                    {"--benchmark_out", "--benchmark_format=csv"},
                    nullptr,
                    nullptr,
                    "",
                    "json",
                    {"--benchmark_out", "--benchmark_format=csv"}}),
    [](const testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

} // namespace
