// Definition-file reader: refused, or a device within its bounds that a save
// writes and a second read gives back unchanged. The INI text itself reads
// back as it was written.
#include "common/ini/ini_file.h"
#include "fuzz/fuzz_check.h"
#include "i2c/tools/definition_file.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ini::IniFile file = ini::IniFile::parse(text);
    fuzz::check(ini::IniFile::parse(file.text()).text() == file.text());

    const definition::ReadResult result = definition::read(file);
    if (!result.device) {
        fuzz::check(!result.error.empty());
        return 0;
    }
    const definition::Device& d = *result.device;
    fuzz::check(d.maxRegister >= 0 && d.maxRegister < definition::kRegisterCount);
    for (int i = 0; i <= d.maxRegister; ++i)
        fuzz::check(d.values[i].size() == 2);

    // Saved over the same file, as Save As does, and read again.
    ini::IniFile saved = file;
    definition::write(saved, d, true);
    const definition::ReadResult again = definition::read(saved.text());
    fuzz::check(again.device && *again.device == d);
    return 0;
}
