/*
 * Splits the results-file flags off a benchmark command line and merges the results files that
 * several processes wrote into the single file of the asked-for format. takeOutRequest settles
 * file and format, knownOutFormat lets a caller refuse a format before any work, and mergeOutFiles
 * hands the collected texts to the json, csv or console merger. The json merger does not parse
 * whole documents: it scans each one only far enough to find its top-level "benchmarks" array,
 * then splices the arrays' contents into the first document's frame.
 */
#include "bench/bench_out.h"

#include <cstddef>

namespace bench {
namespace {

constexpr std::string_view kOutFlag = "--benchmark_out=";
constexpr std::string_view kFormatFlag = "--benchmark_out_format=";

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\r\n";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Splits at each '\n' and drops it; a trailing newline adds no empty last line, and a '\r' stays
// in its line, so "a\nb\n" gives {"a", "b"}.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        result.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return result;
}

struct ArraySpan {
    std::size_t open;  // the '['
    std::size_t close; // its ']'
};

// The brackets of the "benchmarks" array of the document's top-level object,
// skipping what strings hold; nullopt when there is none or it is cut.
std::optional<ArraySpan> benchmarksArray(std::string_view doc) {
    const std::string_view start = trimmed(doc);
    if (start.empty() || start.front() != '{') return std::nullopt;
    int depth = 0;
    std::string_view lastString;
    bool isBenchmarksValue = false;
    std::optional<std::size_t> open;
    // depth counts the braces and brackets open so far: 1 means inside the top-level object, where
    // a key names one of its members.
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const char c = doc[i];
        if (c == '"') {
            // Skips to the closing quote; a backslash also skips the character after it, so an
            // escaped quote ends nothing. An unclosed string means a cut document.
            const std::size_t first = ++i;
            while (i < doc.size() && doc[i] != '"')
                i += doc[i] == '\\' ? 2 : 1;
            if (i >= doc.size()) return std::nullopt;
            lastString = doc.substr(first, i - first);
        } else if (c == ':') {
            // The last string before a colon at depth 1 is a top-level key, so a "benchmarks" key
            // in a nested object is not taken.
            isBenchmarksValue = depth == 1 && lastString == "benchmarks";
        } else if (c == '{' || c == '[') {
            if (c == '[' && isBenchmarksValue && !open) open = i;
            ++depth;
        } else if (c == '}' || c == ']') {
            // A closer with no opener makes the text malformed. Once open is set, the first ']'
            // that brings depth back to 1 closes that array, not one nested in it.
            if (--depth < 0) return std::nullopt;
            if (c == ']' && depth == 1 && open) return ArraySpan{*open, i};
        }
    }
    return std::nullopt;
}

std::optional<std::string> mergeJson(const std::vector<std::string>& files) {
    std::optional<std::string_view> base;
    ArraySpan baseArray{};
    std::string results;
    int instance = 0;
    for (const std::string& file : files) {
        // A blank file comes from a process that ran no case and adds nothing; any other file
        // without the array fails the whole merge.
        if (trimmed(file).empty()) continue;
        const std::optional<ArraySpan> array = benchmarksArray(file);
        if (!array) return std::nullopt;
        if (!base) {
            base = file;
            baseArray = *array;
        }
        std::string entries(trimmed(
            std::string_view(file).substr(array->open + 1, array->close - array->open - 1)));
        if (entries.empty()) continue;
        // Each process ran one instance of the family, so each numbered it 0;
        // in one process they would follow each other.
        constexpr std::string_view first = "\"per_family_instance_index\": 0,";
        // With instance 2, each "per_family_instance_index": 0, becomes "...": 2,. The next search
        // starts past the replacement, so it is not matched again. Only files whose array held
        // entries raise instance.
        const std::string numbered =
            "\"per_family_instance_index\": " + std::to_string(instance) + ",";
        for (std::size_t at = entries.find(first); at != std::string::npos;
             at = entries.find(first, at + numbered.size()))
            entries.replace(at, first.size(), numbered);
        ++instance;
        if (!results.empty()) results += ",\n    ";
        results += entries;
    }
    // Every file blank: an empty text, not a failure.
    if (!base) return std::string();
    // The result is the first file's text up to its '[', then the joined entries, then its text
    // from ']' on. Its context and its closing part are kept; the other files' are dropped.
    std::string merged(base->substr(0, baseArray.open + 1));
    if (!results.empty()) merged += "\n    " + results;
    merged += "\n  ";
    merged += base->substr(baseArray.close);
    return merged;
}

// Each file: a preamble (the run's context), then, when any case ran, the
// header line and one row for each result.
std::optional<std::string> mergeCsv(const std::vector<std::string>& files) {
    // preamble comes from the first non-blank file; the later files' preambles are read and
    // discarded.
    std::optional<std::string> preamble;
    std::vector<std::string_view> headers;
    std::string rows;
    for (const std::string& file : files) {
        if (trimmed(file).empty()) continue;
        bool inRows = false;
        std::string context;
        for (const std::string_view line : lines(file)) {
            if (inRows) {
                if (!trimmed(line).empty()) (rows += line) += '\n';
            } else if (startsWith(line, "name,")) {
                headers.push_back(line);
                inRows = true;
            } else {
                (context += line) += '\n';
            }
        }
        if (!preamble) preamble = context;
    }
    if (!preamble) return std::string();
    // No file had a header line: only the preamble.
    if (headers.empty()) return *preamble;
    // A case that failed has no counter columns in its header; the others
    // all have the same ones.
    std::string_view header = headers.front();
    // The longest header is kept. Each other header must equal it, or be its start followed by a
    // comma ("name,iterations" against "name,iterations,bytes_per_second"); otherwise the rows do
    // not fit one table.
    for (const std::string_view h : headers)
        if (h.size() > header.size()) header = h;
    for (const std::string_view h : headers)
        if (h != header && !startsWith(header, std::string(h) + ",")) return std::nullopt;
    return *preamble + std::string(header) + "\n" + rows;
}

} // namespace

OutRequest takeOutRequest(const std::vector<std::string>& arguments, const char* fileFromEnv,
                          const char* formatFromEnv) {
    OutRequest request;
    if (fileFromEnv) request.file = fileFromEnv;
    if (formatFromEnv) request.format = formatFromEnv;
    for (const std::string& a : arguments) {
        // Flags override the environment, and a later flag overrides an earlier one. Both flags
        // are removed from arguments; "--benchmark_out=" with nothing after it leaves file empty.
        if (startsWith(a, kOutFlag))
            request.file = a.substr(kOutFlag.size());
        else if (startsWith(a, kFormatFlag))
            request.format = a.substr(kFormatFlag.size());
        else
            request.arguments.push_back(a);
    }
    return request;
}

bool knownOutFormat(std::string_view format) {
    return format == "json" || format == "csv" || format == "console";
}

std::optional<std::string> mergeOutFiles(std::string_view format,
                                         const std::vector<std::string>& files) {
    if (format == "json") return mergeJson(files);
    if (format == "csv") return mergeCsv(files);
    if (format == "console") {
        std::string merged;
        for (const std::string& file : files)
            merged += file;
        return merged;
    }
    return std::nullopt;
}

} // namespace bench
