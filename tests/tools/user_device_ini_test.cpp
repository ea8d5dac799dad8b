// The INI text of the definition files: what the Windows profile functions
// would read, and writes that leave everything else as it was.
#include "common/ini/ansi_text.h"
#include "common/ini/ini_file.h"

#include <gtest/gtest.h>

namespace {

using ini::IniFile;

// Lookup ignores case in sections and keys, and trims blanks around keys and values. It strips one
// pair of matching quotes but keeps a lone quote, returns the first of duplicate keys, and keeps
// inline ";" text as part of the value.
TEST(IniFileTest, ReadsValuesAsTheProfileFunctionsDo) {
    const IniFile f = IniFile::parse("; a comment\r\n"
                                     "[Device Data]\r\n"
                                     "Address=90\r\n"
                                     "  Name  =  Sensor  \r\n"
                                     "Quoted=\"  padded  \"\r\n"
                                     "Single='x'\r\n"
                                     "Half=\"open\r\n"
                                     "Empty=\r\n"
                                     "Address=91\r\n"
                                     "[Register Data]\r\n"
                                     "0A=5A  ;Mode\r\n");
    EXPECT_EQ(f.value("Device Data", "Address"), "90"); // the first of two
    EXPECT_EQ(f.value("device data", "NAME"), "Sensor");
    EXPECT_EQ(f.value("Device Data", "Quoted"), "  padded  ");
    EXPECT_EQ(f.value("Device Data", "Single"), "x");
    EXPECT_EQ(f.value("Device Data", "Half"), "\"open");
    EXPECT_EQ(f.value("Device Data", "Empty"), "");
    EXPECT_EQ(f.value("Register Data", "0a"), "5A  ;Mode");
    // nullopt tells a missing key apart from an empty value.
    EXPECT_EQ(f.value("Device Data", "Missing"), std::nullopt);
    EXPECT_EQ(f.value("Missing", "Address"), std::nullopt);
    // readString returns its default for a missing key.
    EXPECT_EQ(f.readString("Device Data", "Missing", "FF"), "FF");
    EXPECT_TRUE(f.hasSection("REGISTER DATA"));
}

// LF, CR and CRLF all parse. text() always writes CRLF, adding one after a last line that had
// none.
TEST(IniFileTest, AcceptsEveryLineEnd) {
    for (const char* text : {"[S]\nk=v\nj=w\n", "[S]\rk=v\rj=w", "[S]\r\nk=v\r\nj=w\r\n"}) {
        const IniFile f = IniFile::parse(text);
        EXPECT_EQ(f.value("S", "k"), "v") << text;
        EXPECT_EQ(f.value("S", "j"), "w") << text;
        EXPECT_EQ(f.text(), "[S]\r\nk=v\r\nj=w\r\n") << text;
    }
}

// writeString replaces a value in place and keeps the key's spelling. A new key goes after the
// section's last key, before its blank line, and a new section goes at the end after a blank line.
TEST(IniFileTest, WritesInPlaceAndKeepsTheRest) {
    IniFile f = IniFile::parse("; kept\r\n"
                               "[Device Data]\r\n"
                               "ADDRESS=90\r\n"
                               "Unknown=stays ; here\r\n"
                               "\r\n"
                               "[Other]\r\n"
                               "x=1\r\n");
    f.writeString("device data", "Address", "A0");
    f.writeString("Device Data", "Name", "Sensor");
    f.writeString("Register Data", "0", "5A  ;Mode");
    EXPECT_EQ(f.text(), "; kept\r\n"
                        "[Device Data]\r\n"
                        "ADDRESS=A0\r\n"
                        "Unknown=stays ; here\r\n"
                        "Name=Sensor\r\n"
                        "\r\n"
                        "[Other]\r\n"
                        "x=1\r\n"
                        "\r\n"
                        "[Register Data]\r\n"
                        "0=5A  ;Mode\r\n");
    // Reading the written text back gives the value with its inline ";" intact.
    EXPECT_EQ(IniFile::parse(f.text()).value("Register Data", "0"), "5A  ;Mode");
}

// Values with outer blanks, outer quotes, a ";", or nothing at all are written so that they read
// back unchanged.
TEST(IniFileTest, ValuesThatWouldNotReadBackAreQuoted) {
    IniFile f;
    const std::string values[] = {"  lead", "trail  ", "\"both\"", "'single'", "plain ; text", ""};
    for (std::size_t i = 0; i < std::size(values); ++i)
        f.writeString("S", std::to_string(i), values[i]);
    // A line break cannot survive: CR and LF each come back as a space.
    f.writeString("S", "broken", "one\r\ntwo");
    const IniFile again = IniFile::parse(f.text());
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(again.value("S", std::to_string(i)), values[i]) << values[i];
    EXPECT_EQ(again.value("S", "broken"), "one  two");
}

// eraseSection removes every section of that name, in any case, with all its keys. A later write
// starts a new section at the end.
TEST(IniFileTest, EraseSectionRemovesItWhole) {
    IniFile f = IniFile::parse("[A]\r\nk=1\r\n[Register Data]\r\n0=00\r\n16=AA\r\n[B]\r\nk=2\r\n"
                               "[register data]\r\n1=11\r\n");
    f.eraseSection("Register Data");
    EXPECT_FALSE(f.hasSection("Register Data"));
    EXPECT_EQ(f.value("B", "k"), "2");
    f.writeString("Register Data", "0", "FF");
    // Key 16 went with the erased section.
    EXPECT_EQ(f.value("Register Data", "16"), std::nullopt);
    EXPECT_EQ(f.text(), "[A]\r\nk=1\r\n[B]\r\nk=2\r\n\r\n[Register Data]\r\n0=FF\r\n");
}

TEST(AnsiTextTest, Windows1252RoundTrips) {
    // Bytes 1 to 255, with 0 left out, must survive conversion to UTF-8 and back.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = ini::fromWindows1252(all);
    EXPECT_EQ(ini::toWindows1252(utf8), all);
    EXPECT_EQ(ini::fromWindows1252("\x80\xB0\x96"), "\u20AC\u00B0\u2013");
    EXPECT_EQ(ini::toWindows1252("I\u00B2C \u20AC \u4E2D"), "I\xB2"
                                                            "C \x80 ?");
    // A truncated UTF-8 sequence becomes "?", as do characters outside Windows-1252.
    EXPECT_EQ(ini::toWindows1252("bad \xC3"), "bad ?");
}

} // namespace
