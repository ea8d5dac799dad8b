// A user's session of Serevo, started by a test as a child process: the
// program starts as serevo.cpp starts it (saying "quick start shown" when its
// settings let it), an EEPROM panel's Open and Save As dialogs are shown
// twice each and closed, and File > Exit ends it. See
// tests/support/user_session.h.
#include "platform/ui/menu_items.h"
#include "spi/core/main.h"
#include "spi/core/splash.h"
#include "spi/panels/memory_menu.h"
#include "spi/panels/spi_memory_panel.h"
#include "spi/tools/universal_iii.h"
#include "tests/support/user_session.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    user_session::closeEveryModal();
    auto window = serevo::startSerevo();
    serevo::bindMemoryMenu(*window);
    serevo::bindExpertMenu(*window);
    window->show();
    if (serevo::frmSplash != nullptr) user_session::say(QStringLiteral("quick start shown"));
    QTimer::singleShot(0, window.get(), [&window] {
        user_session::click(ui::menuAction(window->mnuDeviceMenu, QStringLiteral("mnu8K")),
                            "mnu8K");
        user_session::openAndSaveAsTwice<serevo::TSpiMemoryPanel>(window->mdiArea);
        user_session::click(window->mnuExit, "Exit");
    });
    const int code = QApplication::exec();
    window.reset();
    return code;
}
