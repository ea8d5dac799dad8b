// Start-up of the SPI program.
#include "spi/core/main.h"
#include "spi/panels/memory_menu.h"
#include "spi/tools/universal_iii.h"

#include "platform/ui/display_check.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Checked before QApplication exists; without a display the program exits with status 1.
    if (!ui::displayAvailable("Serevo", argc, argv)) return 1;
    QApplication app(argc, argv);
    // Declared after app, so the window is destroyed before the application object.
    const auto window = serevo::startSerevo();
    serevo::bindMemoryMenu(*window);
    serevo::bindExpertMenu(*window);
    window->show();
    return QApplication::exec();
}
