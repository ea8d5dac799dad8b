#pragma once
// The expert modes' message files are text in the Windows-1252 code page with
// CR LF line ends (readers take LF alone as well). A reader parses the whole
// file into a document of its own and reports why it refuses one; the window
// applies a document only when the whole file was good, so a bad file leaves
// the table as it was.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace expert {

struct ReadError {
    enum class Kind {
        Io,      // the file could not be read
        Header,  // the first line is not a header the reader knows
        Content, // a later line is not what the file may hold
    };
    Kind kind = Kind::Content;
    std::string message; // for the user, one line
};

template <class Document> using ReadResult = std::variant<Document, ReadError>;

// Windows-1252 to UTF-8 and back; a character without a Windows-1252 code
// (or a broken UTF-8 sequence) is written as "?".
std::string ansiToUtf8(std::string_view text);
std::string utf8ToAnsi(std::string_view text);

// What one line of a message file can carry of a text: the text without CR,
// LF (each would end the line there) and the characters Windows-1252 has no
// code for (they would come back as "?"). The notes editors take no more and
// the writers write no more.
std::string lineText(std::string_view utf8);

// The lines of a file: split at LF, with every CR dropped (one before the LF
// ends the line with it; one inside a line would end it for other readers and
// is no text of a cell). A last line without LF counts, nothing after a final
// LF does.
std::vector<std::string> splitLines(std::string_view text);
// Each line followed by CR LF.
std::string joinLines(const std::vector<std::string>& lines);

// "Line 12: " + why.
std::string lineError(std::size_t lineNumber, std::string_view why);

} // namespace expert
