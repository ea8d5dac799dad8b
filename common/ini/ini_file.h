#pragma once
// An INI text as the Windows profile-string functions read and write it:
// "[Section]" lines, each followed by its "key=value" lines. Section and key
// names match without regard to case; a value is read with the blanks around
// it removed and one pair of enclosing quotes taken off. Everything a write
// does not touch (comments, blank lines, other sections and keys, their
// order) stays as it was, so a value such as "5A  ;Mode" survives.
//
// The text is bytes as in the file; the caller converts the encoding.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ini {

class IniFile {
  public:
    // Lines may end in CR LF, LF or a lone CR.
    static IniFile parse(std::string_view text);
    // Every line ended by CR LF.
    std::string text() const;

    bool hasSection(std::string_view section) const;
    // The value of the first such key in the first such section; nullopt when
    // there is none.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;

    // Replaces the key's value, or adds the key at the end of its section,
    // or the section at the end of the text. A value that would not read
    // back as written (blanks at an end, enclosing quotes) is quoted; line
    // breaks in it become blanks.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    // Removes the section with all its lines.
    void eraseSection(std::string_view section);

  private:
    struct Line {
        std::string text;
        std::string key; // the folded key name; empty when the line holds no key
    };
    struct Section {
        std::string header; // the "[...]" line as it was
        std::string name;   // folded
        std::vector<Line> lines;
        std::unordered_map<std::string, std::size_t> keys; // first line of each key
    };

    const Section* find(std::string_view section) const;
    Section* find(std::string_view section);
    void addLine(Section& section, Line line);
    void reindex();

    std::vector<std::string> preamble_; // lines before the first section
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> index_; // first section of each name
};

} // namespace ini
