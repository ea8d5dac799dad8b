// Serevo's main window on a small screen.
#include "tests/spi/serevo_fixture.h"
#include "tests/support/screen_fit_cases.h"

#include "platform/ui/status_bar.h"

namespace {

class SerevoOnScreen : public SerevoFixture {
  protected:
    void openWithAnAdapter() { adapter_ = openWithAdapter(); }
    void openWithoutAnAdapter() { openWindow(); }
    void unplugTheAdapter() { unplugAdapter(adapter_); }
    void plugAnAdapter() { adapter_ = plugAdapter(u"0002", 0x2001); }
    QMainWindow* mainWindow() { return window.get(); }
    ui::StatusBar* statusBar() { return window->pnlStatusBar; }
    void showStatus(uint8_t code) { window->ErrorMessage(code); }

  private:
    std::shared_ptr<emu::Adapter> adapter_;
};

using Programs = ::testing::Types<SerevoOnScreen>;
INSTANTIATE_TYPED_TEST_SUITE_P(Serevo, WholeOnASmallScreen, Programs);

} // namespace
