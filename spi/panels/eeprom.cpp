/*
 * Implements the EEPROM panel with two address bytes on the shared SPI memory panel: kind() fixes
 * its style, page sizes and write time, and the buttons move data between the chip and the panel's
 * image. Whole-chip reads and Verify walk the device in 256-byte blocks, each addressed by its
 * block index as the high address byte with a zero low byte. Every read is trusted only when
 * SPI_ReadArrayDB returns kBlockReadDone; page writes go through the base's writePages.
 */
#include "spi/panels/eeprom.h"

#include "common/adapter/status.h"
#include "common/memory/memory_image.h"
#include "common/memory/transfer_progress.h"
#include "spi/core/main.h"

#include <array>

namespace serevo {

QPointer<TfrmEEPROM> frmEEPROM;

namespace {

constexpr std::size_t kBlock = 256;
// A block read went out and came back whole: the frame's length.
constexpr uint8_t kBlockReadDone = 9;

const QString kReading =
    QStringLiteral("<P align=\"left\"><BODY bgcolor=\"clYellow\"><FONT color=\"clBlack\"> Reading "
                   "eeprom...please wait</FONT>");

using Section = MemoryPanelStyle::Section;

// The panel's fixed settings: two address bytes, four-digit addresses in the copy and edit boxes,
// the listed page sizes and a cycle time of 5.
SpiPanelKind kind() {
    SpiPanelKind k;
    k.style = spiPanelStyle();
    k.style.twoByteAddress = true;
    k.style.copyEditDigits = 4;
    k.style.tooLargeMessage = QStringLiteral("Data file too large");
    k.style.hexErrorWhiteOnRed = true;
    k.style.navigation = {Section::DeviceSetup, Section::Edit, Section::ReadWrite};
    k.pageSizes = {"8", "16", "32", "64", "128", "256"};
    k.cycleTime = 5;
    return k;
}

} // namespace

TfrmEEPROM::TfrmEEPROM(const SpiPanelSetup& setup) : TSpiMemoryPanel(kind(), setup) {
    showAsChild();
}

void TfrmEEPROM::btnReadClick() {
    const auto op = readOpcode();
    if (!op) return;
    showMessage(kReading);
    std::array<uint8_t, kBlock> block{};
    // WriteBytes 2 makes SPI_ReadArrayDB send opcode, high and low byte. deviceSize()/kBlock
    // rounds down: 8192 bytes gives blocks 0 to 31, and a device under 256 bytes reads nothing yet
    // still reports completion.
    for (std::size_t b = 0; b < deviceSize() / kBlock; ++b) {
        // Only a whole reply is data; rows read before a failure keep theirs.
        if (frmMain->SPI_ReadArrayDB(*op, static_cast<uint8_t>(b), 0, 2, kBlock, block) !=
            kBlockReadDone) {
            frmMain->ErrorMessage(stHardwareNotDetected);
            return;
        }
        image()->setRange(b * kBlock, block);
    }
    frmMain->ErrorMessage(stSPITransmissionComplete);
}

void TfrmEEPROM::btnWriteClick() {
    const auto settings = writeSettings();
    if (!settings) return;
    TransferGuard guard(*this);
    TransferProgress bar(*host(), style().progressWidth);
    bar.end(writePages(*settings, 2, bar));
}

void TfrmEEPROM::btnReadOneClick() {
    const auto op = readOpcode();
    if (!op) return;
    const uint32_t a = wordAddress();
    std::array<uint8_t, 1> byte{};
    // The word address is split into its high and low byte; a read that does not return
    // kBlockReadDone leaves the image untouched.
    if (frmMain->SPI_ReadArrayDB(*op, static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a), 2, 1,
                                 byte) != kBlockReadDone) {
        frmMain->ErrorMessage(stHardwareNotDetected);
        return;
    }
    image()->set(a, byte[0]);
    // The byte shows no status of its own; an earlier failure must not stay
    // on the bar as if this read had failed.
    frmMain->ResetWarning();
}

void TfrmEEPROM::btnWriteOneClick() {
    const auto settings = writeSettings();
    if (!settings) return;
    const uint32_t a = wordAddress();
    // Addresses past the end are ignored so committedImage()[a] stays in range.
    if (a >= deviceSize()) return;
    // SPI_WriteArrayOC puts the write opcode and the high byte ahead of these two, so the frame
    // after the write enable carries write opcode, high, low and the committed byte; its status
    // reaches the bar through SPI_WriteArrayOC itself.
    const std::array<uint8_t, 2> data{static_cast<uint8_t>(a), committedImage()[a]};
    std::array<uint8_t, 2> acknowledgement{};
    frmMain->SPI_WriteArrayOC(settings->wren, settings->write, static_cast<uint8_t>(a >> 8), 2,
                              data, acknowledgement);
}

// Returns 0 when every whole block matched, stHardwareNotDetected when a block read fell short, or
// compareBlock's nonzero result for the first block that differs; the guard is held for the whole
// walk.
uint8_t TfrmEEPROM::Verify(uint8_t op) {
    showMessage(kVerifyingText);
    TransferGuard guard(*this);
    std::array<uint8_t, kBlock> block{};
    for (std::size_t b = 0; b < deviceSize() / kBlock; ++b) {
        if (frmMain->SPI_ReadArrayDB(op, static_cast<uint8_t>(b), 0, 2, kBlock, block) !=
            kBlockReadDone)
            return stHardwareNotDetected;
        if (const uint8_t result = compareBlock(b * kBlock, block)) return result;
    }
    return 0;
}

void TfrmEEPROM::btnVerifyClick() {
    // A refused read opcode shows only its error box and no verify result.
    if (const auto op = readOpcode()) showVerifyResult(Verify(*op));
}

} // namespace serevo
