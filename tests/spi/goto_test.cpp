// Go To Byte in the SPI EEPROM panels: a smaller panel taking over the dialog
// holds what was typed to its own maximum, also below 4 KB.
#include "tests/spi/memory_fixture.h"

#include "common/memory/memory_panel.h"
#include "tests/support/goto_steps.h"

namespace {

class SpiGoTo : public SpiMemoryFixture {
  protected:
    void TearDown() override {
        delete frmGoTo.data();
        SpiMemoryFixture::TearDown();
    }
};

TEST_F(SpiGoTo, ANewOwnersMaximumHoldsForWhatIsTyped) {
    const struct {
        const char* item;
        int size;
    } smaller[] = {{"mnu4Kx8", 4096}, {"mnu8K", 1024}};
    auto* larger = openPanel<MemoryPanel>("mnu8Kx8");
    ASSERT_NE(larger, nullptr);
    for (const auto& s : smaller) {
        SCOPED_TRACE(s.item);
        auto* panel = openPanel<MemoryPanel>(s.item);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->mnuGoTo, nullptr);
        expectTheNewOwnersMaximumHolds(responder, larger, panel, s.size);
    }
}

} // namespace
