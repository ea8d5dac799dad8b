// Start-up of the I2C program.
#include "main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lintara"));
    TfrmMain window;
    window.show();
    return QApplication::exec();
}
