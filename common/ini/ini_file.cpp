/*
 * Parses INI text into preamble lines and sections, keeping every line's text as it was, so
 * writing back preserves comments, order and spelling. Each section maps folded key names to line
 * positions, and index_ maps folded section names to section positions. Lookups are
 * case-insensitive for ASCII, and for duplicate sections or keys the first one wins. writeString
 * edits a key's line in place or inserts a new one, while eraseSection drops sections and rebuilds
 * index_.
 */
#include "common/ini/ini_file.h"

#include <algorithm>

namespace ini {

namespace {

// Only space and tab count as blanks; other whitespace stays part of names and values.
bool blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Case folding is ASCII only; other bytes of UTF-8 names compare exactly.
std::string folded(std::string_view s) {
    std::string out(trimmed(s));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The quote must be the same at both ends, and a lone quote character is not quoted.
bool quoted(std::string_view s) {
    return s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front();
}

// The section name of a "[name]" line, or nullopt.
std::optional<std::string_view> sectionName(std::string_view line) {
    // Text after the last ']' is ignored, so "[a] x" names section "a"; "[]" is a section with an
    // empty name.
    const std::string_view t = trimmed(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    const std::size_t close = t.rfind(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trimmed(t.substr(1, close - 1));
}

// The key of a "key=value" line; empty for comments and lines without one.
std::string keyOf(std::string_view line) {
    const std::string_view t = trimmed(line);
    // Only ';' starts a comment; "=x" yields an empty key and so is not indexed.
    if (t.empty() || t.front() == ';') return {};
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return {};
    return folded(t.substr(0, eq));
}

std::string keyLine(std::string_view key, std::string_view value) {
    std::string v(value);
    // CR and LF become spaces so that the value stays on one line.
    std::replace(v.begin(), v.end(), '\r', ' ');
    std::replace(v.begin(), v.end(), '\n', ' ');
    // Quotes are added when blanks at either end would be trimmed, or when the value already looks
    // quoted, so value() gives it back unchanged; for example, "x" in quotes is written with a
    // second pair around it.
    const bool needsQuotes = !v.empty() && (blank(v.front()) || blank(v.back()) || quoted(v));
    std::string line(key);
    line += '=';
    if (needsQuotes) {
        line += '"';
        line += v;
        line += '"';
    } else {
        line += v;
    }
    return line;
}

} // namespace

IniFile IniFile::parse(std::string_view text) {
    IniFile file;
    bool inSection = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        // Past the line end: CR LF, LF or CR.
        pos = end + 1;
        // A CR directly before LF ends the line together with it; a lone CR or LF ends a line by
        // itself.
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        // A repeated section header starts another Section, but reindex keeps only the first in
        // index_.
        if (const auto name = sectionName(line)) {
            file.sections_.push_back(Section{std::string(line), folded(*name), {}, {}});
            inSection = true;
        } else if (inSection) {
            file.addLine(file.sections_.back(), Line{std::string(line), keyOf(line)});
        } else {
            // Lines before the first header, keys included, are kept for writing back but are
            // never looked up.
            file.preamble_.emplace_back(line);
        }
    }
    file.reindex();
    return file;
}

// Every line end is written as CR LF, the last line's included.
std::string IniFile::text() const {
    std::string out;
    for (const std::string& line : preamble_)
        out += line + "\r\n";
    for (const Section& s : sections_) {
        out += s.header + "\r\n";
        for (const Line& line : s.lines)
            out += line.text + "\r\n";
    }
    return out;
}

void IniFile::addLine(Section& section, Line line) {
    // try_emplace keeps the first line of a repeated key; later ones stay in the text but are
    // never read or written.
    if (!line.key.empty()) section.keys.try_emplace(line.key, section.lines.size());
    section.lines.push_back(std::move(line));
}

void IniFile::reindex() {
    index_.clear();
    for (std::size_t i = 0; i < sections_.size(); ++i)
        index_.try_emplace(sections_[i].name, i);
}

const IniFile::Section* IniFile::find(std::string_view section) const {
    const auto it = index_.find(folded(section));
    return it == index_.end() ? nullptr : &sections_[it->second];
}

IniFile::Section* IniFile::find(std::string_view section) {
    const auto it = index_.find(folded(section));
    return it == index_.end() ? nullptr : &sections_[it->second];
}

bool IniFile::hasSection(std::string_view section) const {
    return find(section) != nullptr;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    const Section* s = find(section);
    if (!s) return std::nullopt;
    const auto it = s->keys.find(folded(key));
    if (it == s->keys.end()) return std::nullopt;
    const std::string_view line = s->lines[it->second].text;
    // Only lines that contain '=' are indexed, so find does not miss here; the value is trimmed
    // and loses one pair of matching quotes.
    std::string_view v = trimmed(line.substr(line.find('=') + 1));
    if (quoted(v)) v = v.substr(1, v.size() - 2);
    return std::string(v);
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    return value(section, key).value_or(std::string(fallback));
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    Section* s = find(section);
    // index_ is updated at once, so the new section is found by later calls.
    if (!s) {
        // A new section starts after a blank line.
        if (!sections_.empty()) {
            std::vector<Line>& last = sections_.back().lines;
            // A blank line is added only when the text before does not already end in one.
            if (last.empty() || !trimmed(last.back().text).empty()) last.push_back(Line{});
        } else if (!preamble_.empty() && !trimmed(preamble_.back()).empty()) {
            preamble_.emplace_back();
        }
        std::string header = "[";
        header += trimmed(section);
        header += ']';
        sections_.push_back(Section{std::move(header), folded(section), {}, {}});
        index_.try_emplace(sections_.back().name, sections_.size() - 1);
        s = &sections_.back();
    }
    const std::string name = folded(key);
    if (const auto it = s->keys.find(name); it != s->keys.end()) {
        // The key keeps its spelling.
        Line& line = s->lines[it->second];
        const std::string_view old = line.text;
        // The key keeps its old spelling: writing "PORT" over "  Port = 3" gives "Port=5".
        const std::string_view spelled = trimmed(trimmed(old).substr(0, trimmed(old).find('=')));
        line.text = keyLine(spelled, value);
        return;
    }
    // After the section's last non-blank line, so blank lines that part it
    // from the next section stay between them.
    std::size_t at = s->lines.size();
    while (at > 0 && trimmed(s->lines[at - 1].text).empty())
        --at;
    // Only blank lines follow, and they hold no keys: the index stays right.
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at),
                    Line{keyLine(trimmed(key), value), name});
    s->keys.try_emplace(name, at);
}

void IniFile::eraseSection(std::string_view section) {
    const std::string name = folded(section);
    // Every section with that name goes, duplicates too; later sections shift, so index_ has to be
    // rebuilt, while each section's own key map still holds.
    std::erase_if(sections_, [&name](const Section& s) { return s.name == name; });
    reindex();
}

} // namespace ini
