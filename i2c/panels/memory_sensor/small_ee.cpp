/*
 * Describes the small EEPROM chip as one MemoryChipKind shared by every panel of the class. The
 * constructor hands it to TMemoryChipPanel and shows the panel, and the destructor empties
 * frmSmallEE.
 */
#include "i2c/panels/memory_sensor/small_ee.h"

TfrmSmallEE* frmSmallEE = nullptr;

const MemoryChipKind& TfrmSmallEE::Kind() {
    // Built on the first call only, so the reference returned stays valid while the program runs.
    static const MemoryChipKind kind = [] {
        MemoryChipKind k;
        k.twoByte = false;
        k.eeprom = true;
        k.style.twoByteAddress = false;
        k.style.copyEditDigits = 2;
        k.style.fileMessage = MemoryPanelStyle::FileMessage::Keep;
        k.style.openTitle = QStringLiteral("Open EEPROM File");
        k.style.openDefaultExt = QStringLiteral("hex");
        k.verifyingText =
            QStringLiteral("<FONT color=\"clBlack\"> Verifying ... please wait</FONT>");
        k.pageSizeIndex = 1;
        return k;
    }();
    return kind;
}

TfrmSmallEE::TfrmSmallEE(const MemoryPanelSetup& setup) : TMemoryChipPanel(Kind(), setup) {
    showAsChild();
}

TfrmSmallEE::~TfrmSmallEE() {
    frmSmallEE = nullptr;
}
