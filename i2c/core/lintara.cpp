// Start-up of the I2C program.
#include "i2c/core/main.h"

#include "platform/ui/display_check.h"

#include <QApplication>

// Returns 1 before any QApplication exists when no display is found; the returned window lives
// until exec returns.
int main(int argc, char* argv[]) {
    if (!ui::displayAvailable("Lintara", argc, argv)) return 1;
    QApplication app(argc, argv);
    const auto window = startLintara();
    window->show();
    return QApplication::exec();
}
