// Where Serevo's main window opens on the screen.
#include "tests/spi/serevo_fixture.h"
#include "tests/support/placement_cases.h"

namespace {

class SerevoStarts : public SerevoFixture {
  protected:
    QMainWindow* openTheWindow() {
        openWindow();
        return window.get();
    }
    static QSize wantedSize() { return {1024, 700}; }
};

using Programs = ::testing::Types<SerevoStarts>;
INSTANTIATE_TYPED_TEST_SUITE_P(Serevo, OpensInPlace, Programs);

} // namespace
