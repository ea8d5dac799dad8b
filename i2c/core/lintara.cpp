// Start-up of the I2C program.
#include "i2c/core/main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const auto window = startLintara();
    window->show();
    return QApplication::exec();
}
