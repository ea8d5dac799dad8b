/*
 * Builds the SPI program's quick-start window on the shared quick-start base with the fixed memo
 * lines below, and keeps frmSplash pointing at the live instance. The base receives a pointer to
 * the main window's ShowSplash field, or null when no main window exists yet.
 */
#include "spi/core/splash.h"

#include "spi/core/main.h"

#include <QCheckBox>

namespace serevo {

TfrmSplash* frmSplash = nullptr;

namespace {

// The memo's lines, trailing blanks included.
const QStringList kSteps = {
    QStringLiteral("Step 1: Read the Quick Start, Hardware, and Software User's "),
    QStringLiteral("Manuals."),
    QString(),
    QStringLiteral("Step 2: The software automatically detects the presence of "),
    QStringLiteral("the USB hardware."),
    QString(),
    QStringLiteral("Step 3:  If necessary, adjust the SPI operating frequency in "),
    QStringLiteral("the Options Menu.  Default frequency is 1 MHz."),
    QString(),
    QStringLiteral("Step 4:  Select a device, or create your own SPI device"),
    QStringLiteral("using the Expert Mode from the Device Menu."),
};

} // namespace

TfrmSplash::TfrmSplash(QMdiArea* area)
    : QuickStartWindow(area, kSteps, frmMain ? &frmMain->ShowSplash : nullptr) {
    frmSplash = this;
    FormCreate();
}

// Clears the global only while it still names this window, so a newer splash that has replaced it
// is not cut loose.
TfrmSplash::~TfrmSplash() {
    if (frmSplash == this) frmSplash = nullptr;
}

void TfrmSplash::FormCreate() {
    setWindowTitle(QStringLiteral("Serevo Quick Start"));
    chbShow->setText(QStringLiteral("Open each time Serevo starts"));
}

} // namespace serevo
