/*
 * Builds the quick-start window: read-only text listing first steps, and a check box that copies
 * its state into the main window's ShowSplash flag. The constructor records itself in frmSplash.
 * When the main window exists, it places itself in that window's MDI area as a dialog-styled
 * subwindow. It then closes that subwindow as soon as a different MDI child becomes active. Both
 * the widget and its frame are deleted on close, and the destructor clears frmSplash only while it
 * still points at this instance.
 */
#include "i2c/core/splash.h"

#include "i2c/core/main.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmSplash* frmSplash = nullptr;

TfrmSplash::TfrmSplash(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    memSplash = new QPlainTextEdit(this);
    memSplash->setReadOnly(true);
    memSplash->setPlainText(QStringLiteral(
        "1: Read the Quick Start Manual, Hardware Manual, and Software User's Manuals\n"
        "The manuals are installed with the software.\n"
        "\n"
        "2. Make sure you have a voltage applied to the VPU pin or remove jumpers\n"
        "(see Hardware User's  Manual for details).\n"
        "\n"
        "3: This software automatically detects the presence of the hardware.\n"
        "\n"
        "4:  If necessary, adjust the I²C operating frequency in the Options Menu. Default\n"
        "frequency is 100 kHz.\n"
        "\n"
        "5:  Select a device, or create your own I²C device using the Expert or User Defined \n"
        "selections, from the Device Menu."));
    chbShow = new QCheckBox(this);
    // Starts ticked; the main window's flag changes only when the user clicks.
    chbShow->setChecked(true);
    connect(chbShow, &QCheckBox::clicked, this, &TfrmSplash::chbShowClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memSplash);
    layout->addWidget(chbShow);
    FormCreate();

    // Set before the subwindow exists, so the frmSplash == this test in FormDeactivate already
    // holds on the first activation signal.
    frmSplash = this;
    // Without a main window there is no frame_, so FormDeactivate never closes anything and the
    // widget is shown on its own.
    if (frmMain) {
        frame_ = frmMain->mdiArea->addSubWindow(this, Qt::Dialog | Qt::WindowSystemMenuHint |
                                                          Qt::WindowTitleHint |
                                                          Qt::WindowCloseButtonHint);
        // Closing the frame deletes it, and with it this widget, which runs the destructor below.
        frame_->setAttribute(Qt::WA_DeleteOnClose);
        frame_->resize(560, 340);
        // The splash is the context object, so this connection ends when the splash is destroyed.
        connect(frmMain->mdiArea, &QMdiArea::subWindowActivated, this, &TfrmSplash::FormDeactivate);
    }
    show();
}

TfrmSplash::~TfrmSplash() {
    // A newer quick-start window may have taken the global since; only this instance's own entry
    // is cleared.
    if (frmSplash == this) frmSplash = nullptr;
}

void TfrmSplash::FormCreate() {
    setWindowTitle(QStringLiteral("Lintara Quick Start"));
    chbShow->setText(QStringLiteral("Open each time Lintara starts"));
}

void TfrmSplash::chbShowClick() {
    // Without a main window the click changes nothing beyond the box itself.
    if (frmMain) frmMain->ShowSplash = chbShow->isChecked();
}

void TfrmSplash::FormDeactivate(QMdiSubWindow* activated) {
    // Another window took the activation: the quick start has done its job.
    if (frame_ && activated && activated != frame_ && frmSplash == this) frame_->close();
}
