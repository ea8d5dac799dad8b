// Start-up of the SPI program.
#include "spi/core/main.h"
#include "spi/panels/memory_menu.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const auto window = serevo::startSerevo();
    serevo::bindMemoryMenu(*window);
    window->show();
    return QApplication::exec();
}
