// A user's session of Lintara, started by a test as a child process: the
// program starts as lintara.cpp starts it (saying "quick start shown" when
// its settings let it), its update address is opened, a memory panel's Open
// and Save As dialogs are shown twice each and closed, and File > Exit ends
// it. See tests/support/user_session.h.
#include "i2c/core/device_menu.h"
#include "i2c/core/main.h"
#include "i2c/core/splash.h"
#include "i2c/panels/memory_sensor/memory_chip_panel.h"
#include "tests/support/user_session.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    user_session::closeEveryModal();
    auto window = startLintara();
    window->show();
    if (frmSplash != nullptr) user_session::say(QStringLiteral("quick start shown"));
    QTimer::singleShot(0, window.get(), [&window] {
        user_session::click(window->mnuUpdate, "Update Lintara");
        user_session::click(device_menu::action(window->mnuDeviceMenu, QStringLiteral("mnu4Kx8")),
                            "mnu4Kx8");
        user_session::openAndSaveAsTwice<TMemoryChipPanel>(window->mdiArea);
        user_session::click(window->mnuExit, "Exit");
    });
    const int code = QApplication::exec();
    window.reset();
    return code;
}
