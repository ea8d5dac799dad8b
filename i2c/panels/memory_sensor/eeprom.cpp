/*
 * Gives the EEPROM panels their chip kind and builds each panel on it. Kind() fills one static
 * MemoryChipKind that every panel shares; the constructor passes it to TMemoryChipPanel and shows
 * the panel as a child window, and the destructor empties frmEEPROM.
 */
#include "i2c/panels/memory_sensor/eeprom.h"

TfrmEEPROM* frmEEPROM = nullptr;

const MemoryChipKind& TfrmEEPROM::Kind() {
    // Built on the first call only and kept for the rest of the run, so every panel gets the same
    // object. Fields the lambda does not set keep MemoryChipKind's defaults.
    static const MemoryChipKind kind = [] {
        MemoryChipKind k;
        k.twoByte = true;
        k.eeprom = true;
        k.style.twoByteAddress = true;
        k.style.copyEditDigits = 3;
        k.style.hexErrorPrefix = QStringLiteral(" ");
        k.style.fileMessage = MemoryPanelStyle::FileMessage::Clear;
        k.style.openTitle = QStringLiteral("Open EEPROM File");
        k.style.hexClickSelectsText = false;
        k.readingText =
            QStringLiteral("<FONT color=\"clBlack\">Reading eeprom...please wait</FONT>");
        k.verifyingText = QStringLiteral(
            "<P align=\"center\"><FONT color=\"clBlack\"> Verifying...please wait</FONT>");
        k.pageSizeIndex = 2;
        return k;
    }();
    return kind;
}

TfrmEEPROM::TfrmEEPROM(const MemoryPanelSetup& setup) : TMemoryChipPanel(Kind(), setup) {
    showAsChild();
}

TfrmEEPROM::~TfrmEEPROM() {
    frmEEPROM = nullptr;
}
