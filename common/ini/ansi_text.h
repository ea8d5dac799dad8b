#pragma once
// Text files the programs call "ANSI" are Windows-1252. Inside the programs
// text is UTF-8; these two convert at the file's edge.

#include <string>
#include <string_view>

namespace ini {

// Every byte has a character, so this never fails; the five bytes the code page
// leaves unassigned become the control characters of the same number.
std::string fromWindows1252(std::string_view bytes);

// Characters the code page cannot hold, and bytes that are not UTF-8, become '?'.
std::string toWindows1252(std::string_view utf8);

} // namespace ini
