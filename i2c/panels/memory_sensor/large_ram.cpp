/*
 * Gives the RAM and FRAM panels their chip kind, built once in a static object that every panel
 * shares. Unlike the EEPROM kind, it sets eeprom false and readProgress true, and it leaves the
 * hex error prefix and the page size index at their defaults.
 */
#include "i2c/panels/memory_sensor/large_ram.h"

TfrmLargeRAM* frmLargeRAM = nullptr;

const MemoryChipKind& TfrmLargeRAM::Kind() {
    static const MemoryChipKind kind = [] {
        MemoryChipKind k;
        k.twoByte = true;
        k.eeprom = false;
        k.style.twoByteAddress = true;
        k.style.copyEditDigits = 3;
        k.style.fileMessage = MemoryPanelStyle::FileMessage::Clear;
        k.style.openTitle = QStringLiteral("Open Data File");
        k.readProgress = true;
        k.verifyingText = QStringLiteral(
            "<P align=\"center\"><FONT color=\"clBlack\">Verifying...please wait</FONT>");
        return k;
    }();
    return kind;
}

TfrmLargeRAM::TfrmLargeRAM(const MemoryPanelSetup& setup) : TMemoryChipPanel(Kind(), setup) {
    showAsChild();
}

TfrmLargeRAM::~TfrmLargeRAM() {
    frmLargeRAM = nullptr;
}
