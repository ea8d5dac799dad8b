// Start-up of the SPI program.
#include "spi/core/main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const auto window = serevo::startSerevo();
    window->show();
    return QApplication::exec();
}
