// The definition file, its text export and the printed lines, without a window.
#include "i2c/tools/definition_file.h"
#include "tests/tools/user_device_sensor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using definition::Device;

// Builds the reference device with two registers, 00 and FF, described as Temperature and
// Configuration; every later description gets the undefined text, which matches the default a read
// gives to registers that have no description.
Device sensor() {
    Device d;
    d.address = 0x90;
    d.maxRegister = 1;
    d.name = "Sensor";
    d.values[0] = "00";
    d.values[1] = "FF";
    d.descriptions[0] = "Temperature";
    d.descriptions[1] = "Configuration";
    for (int i = 2; i < definition::kRegisterCount; ++i)
        d.descriptions[i] = definition::kUndefinedRegister;
    return d;
}

// Writing into an empty file must give exactly kSensorDefinition, and reading that text back must
// give an equal device.
TEST(DefinitionFileTest, SaveWritesTheThreeSections) {
    ini::IniFile file;
    definition::write(file, sensor(), false);
    EXPECT_EQ(file.text(), kSensorDefinition);
    const auto back = definition::read(file.text());
    ASSERT_TRUE(back.device) << back.error;
    EXPECT_EQ(*back.device, sensor());
}

// Texts are stored as Windows-1252 bytes: superscript two becomes B2, the euro sign 80 and the
// degree sign B0; reading them back restores the same device.
TEST(DefinitionFileTest, TextsAreWindows1252InTheFile) {
    Device d = sensor();
    d.name = "I\u00B2C \u20AC";
    d.descriptions[1] = "Conf\u00B0";
    ini::IniFile file;
    definition::write(file, d, false);
    // The literal is split so that the C is not taken into the \xB2 hex escape.
    EXPECT_NE(file.text().find("Name=I\xB2"
                               "C \x80\r\n"),
              std::string::npos);
    EXPECT_NE(file.text().find("1=Conf\xB0\r\n"), std::string::npos);
    EXPECT_EQ(definition::read(file.text()).device, d);
}

TEST(DefinitionFileTest, MissingKeysTakeTheirDefaults) {
    // Only one key is present, so everything else takes its default; the one-digit value "a" reads
    // as 0A, and registers without a key read as FF.
    const auto r = definition::read("[Register Data]\r\n3=a\r\n");
    ASSERT_TRUE(r.device) << r.error;
    const Device& d = *r.device;
    EXPECT_EQ(d.address, 0);
    EXPECT_EQ(d.maxRegister, 255);
    EXPECT_EQ(d.name, "Unknown Device");
    EXPECT_EQ(d.values[0], "FF");
    EXPECT_EQ(d.values[3], "0A");
    EXPECT_EQ(d.values[255], "FF");
    EXPECT_EQ(d.descriptions[200], "Undefined Register");
}

// With MaxRegister=1 only registers 0 and 1 are read: register 2 keeps an empty value and the
// undefined description, and key 300 with a non-hex value raises no error.
TEST(DefinitionFileTest, KeysBeyondTheLastRegisterAreIgnored) {
    const auto r = definition::read("[Device Data]\r\nMaxRegister=1\r\n"
                                    "[Register Data]\r\n0=01\r\n1=02\r\n2=03\r\n300=zz\r\n"
                                    "[Register Description]\r\n2=Old\r\n");
    ASSERT_TRUE(r.device) << r.error;
    EXPECT_EQ(r.device->values[1], "02");
    EXPECT_EQ(r.device->values[2], "");
    EXPECT_EQ(r.device->descriptions[2], "Undefined Register");
}

// One refused file: the test's name, the file's text, and the part the error message must quote.
struct BadFile {
    const char* name;
    const char* text;
    const char* named; // what the message quotes
};

class DefinitionRefusedTest : public testing::TestWithParam<BadFile> {};

TEST_P(DefinitionRefusedTest, RefusedWithAMessage) {
    const auto r = definition::read(GetParam().text);
    EXPECT_FALSE(r.device);
    EXPECT_NE(r.error.find(GetParam().named), std::string::npos) << r.error;
}

// Every case is refused. MaxRegister must lie in 0 to 255, and a number too large for an integer
// is refused too; Address and register values must be one or two hex digits and not empty.
// ValueNotHex raises MaxRegister to 3 so that register 2 is in range and checked.
INSTANTIATE_TEST_SUITE_P(
    Files, DefinitionRefusedTest,
    testing::Values(BadFile{"MaxAbove", "[Device Data]\nMaxRegister=256\n", "\"256\""},
                    BadFile{"MaxFarAbove", "[Device Data]\nMaxRegister=99999999999999\n",
                            "\"99999999999999\""},
                    BadFile{"MaxNegative", "[Device Data]\nMaxRegister=-1\n", "\"-1\""},
                    BadFile{"MaxNotANumber", "[Device Data]\nMaxRegister=abc\n", "\"abc\""},
                    BadFile{"AddressNotHex", "[Device Data]\nAddress=ZZ\n", "\"ZZ\""},
                    BadFile{"AddressTooLong", "[Device Data]\nAddress=1A0\n", "\"1A0\""},
                    BadFile{"AddressEmpty", "[Device Data]\nAddress=\n", "\"\""},
                    BadFile{"ValueNotHex", "[Device Data]\nMaxRegister=3\n[Register Data]\n2=G1\n",
                            "register 2"},
                    BadFile{"ValueTooLong", "[Register Data]\n255=100\n", "\"100\""},
                    BadFile{"ValueEmpty", "[Register Data]\n0=\n", "register 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// A 5000-character bad address is not quoted in full: the message stays under 200 characters.
TEST(DefinitionFileTest, LongTextsAreCutInTheMessage) {
    const std::string value(5000, 'Z');
    const auto r = definition::read("[Device Data]\nAddress=" + value + "\n");
    ASSERT_FALSE(r.device);
    EXPECT_LT(r.error.size(), 200u);
}

// A 256-register device is written first, then a 16-register one into the same file, once without
// and once with erasing.
TEST(DefinitionFileTest, SaveAsErasesOldRegistersSaveKeepsThem) {
    Device big;
    for (int i = 0; i < definition::kRegisterCount; ++i) {
        big.values[i] = "11";
        big.descriptions[i] = "Big";
    }
    Device small = big;
    small.maxRegister = 15;
    for (const bool erase : {false, true}) {
        ini::IniFile file;
        definition::write(file, big, false);
        // With erase false, values 16 to 255 from the first write stay; with erase true they go.
        // MaxRegister is rewritten either way.
        definition::write(file, small, erase);
        const ini::IniFile back = ini::IniFile::parse(file.text());
        EXPECT_EQ(back.value("Register Data", "15"), "11");
        EXPECT_EQ(back.value("Register Data", "16").has_value(), !erase);
        EXPECT_EQ(back.value("Register Data", "255").has_value(), !erase);
        // Descriptions are never erased.
        EXPECT_EQ(back.value("Register Description", "255"), "Big");
        EXPECT_EQ(back.value("Device Data", "MaxRegister"), "15");
    }
}

// The export lists hex register numbers with their value and a description after a semicolon, only
// up to MaxRegister 0A, so no 0B line appears.
TEST(DefinitionFileTest, TextExport) {
    Device d = sensor();
    d.maxRegister = 10;
    d.values[10] = "5A";
    d.descriptions[10] = "Mode";
    for (int i = 2; i < 10; ++i)
        d.values[i] = "00";
    ini::IniFile file;
    definition::writeText(file, d);
    const std::string text = file.text();
    // The device section carries the address and MaxRegister but no name, and ends in a blank
    // line.
    EXPECT_EQ(text.substr(0, text.find("[Register Data]")),
              "[Device Data]\r\nAddress=90\r\nMaxRegister=10\r\n\r\n");
    EXPECT_NE(text.find("\r\n00=00  ;Temperature\r\n01=FF  ;Configuration\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n0A=5A  ;Mode\r\n"), std::string::npos);
    EXPECT_EQ(text.find("0B="), std::string::npos);
}

// The printed lines give the name, the address with a 0x prefix, a header, then one line for each
// register up to MaxRegister.
TEST(DefinitionFileTest, PrintedLines) {
    const std::vector<std::string> expected = {"Device Name is: Sensor", "Device Address is: 0x90",
                                               "Register  Value  Register Description",
                                               "  0x00     00    ;Temperature",
                                               "  0x01     FF    ;Configuration"};
    EXPECT_EQ(definition::printLines(sensor()), expected);
}

} // namespace
