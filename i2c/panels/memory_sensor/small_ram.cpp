/*
 * Describes the small RAM chip as one MemoryChipKind shared by every panel of the class: no EEPROM
 * handling, three copy-edit digits, read progress and a reset warning on files. The constructor
 * shows the panel.
 */
#include "i2c/panels/memory_sensor/small_ram.h"

TfrmSmallRAM* frmSmallRAM = nullptr;

const MemoryChipKind& TfrmSmallRAM::Kind() {
    // Built once, on the first call.
    static const MemoryChipKind kind = [] {
        MemoryChipKind k;
        k.twoByte = false;
        k.eeprom = false;
        k.style.twoByteAddress = false;
        k.style.copyEditDigits = 3;
        k.style.fileMessage = MemoryPanelStyle::FileMessage::ResetWarning;
        k.style.openTitle = QStringLiteral("Open Data File");
        k.readProgress = true;
        k.verifyingText =
            QStringLiteral("<FONT color=\"clBlack\"> Verifying ... please wait</FONT>");
        k.addressIndex = 4; // the form's preset "A8"
        return k;
    }();
    return kind;
}

TfrmSmallRAM::TfrmSmallRAM(const MemoryPanelSetup& setup) : TMemoryChipPanel(Kind(), setup) {
    showAsChild();
}

TfrmSmallRAM::~TfrmSmallRAM() {
    frmSmallRAM = nullptr;
}
