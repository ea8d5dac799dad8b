// Lintara's main window on a small screen.
#include "tests/support/link_fixture.h"
#include "tests/support/screen_fit_cases.h"

#include "platform/ui/status_bar.h"

namespace {

// Gives the WholeOnASmallScreen cases their hooks into Lintara's main window, its status bar and
// adapter plugging, all through LinkFixture.
class LintaraOnScreen : public LinkFixture {
  protected:
    void openWithAnAdapter() {
        // The adapter goes in before the window opens, so the window starts with one attached.
        adapter_ = plugAdapter(u"0001");
        openWindow();
    }
    void openWithoutAnAdapter() { openWindow(); }
    void unplugTheAdapter() { unplugAdapter(adapter_); }
    // A serial that differs from the first, so a replug counts as another adapter.
    void plugAnAdapter() { adapter_ = plugAdapter(u"0002"); }
    QMainWindow* mainWindow() { return window.get(); }
    ui::StatusBar* statusBar() { return window->pnlStatusBar; }
    void showStatus(uint8_t code) { window->ErrorMessage(code); }

  private:
    std::shared_ptr<emu::Adapter> adapter_;
};

using Programs = ::testing::Types<LintaraOnScreen>;
INSTANTIATE_TYPED_TEST_SUITE_P(Lintara, WholeOnASmallScreen, Programs);

} // namespace
