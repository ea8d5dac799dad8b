// Where Lintara's main window opens on the screen.
#include "tests/support/link_fixture.h"
#include "tests/support/placement_cases.h"

namespace {

class LintaraStarts : public LinkFixture {
  protected:
    QMainWindow* openTheWindow() {
        openWindow();
        return window.get();
    }
    static QSize wantedSize() { return {1100, 760}; }
};

using Programs = ::testing::Types<LintaraStarts>;
INSTANTIATE_TYPED_TEST_SUITE_P(Lintara, OpensInPlace, Programs);

} // namespace
