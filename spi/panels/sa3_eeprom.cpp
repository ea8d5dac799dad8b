/*
 * Implements the panel for three-address-byte EEPROMs on TSpiMemoryPanel. Reads and Verify fetch
 * the chip in 256-byte blocks with SPI_ReadArrayTB, Write All goes through the shared writePages
 * with three address bytes, and single bytes move at the word address. kind() supplies the style,
 * page sizes, write time and bulk-erase text that the base constructor consumes.
 */
#include "spi/panels/sa3_eeprom.h"

#include "common/adapter/status.h"
#include "common/memory/memory_image.h"
#include "common/memory/transfer_progress.h"
#include "spi/core/main.h"

#include <QLabel>

#include <array>

namespace serevo {

QPointer<Tfrm3saEEPROM> frm3saEEPROM;

namespace {

// Every preset size of this panel is a multiple of 256; 1 MB is 4096 block reads.
constexpr std::size_t kBlock = 256;

using Section = MemoryPanelStyle::Section;

SpiPanelKind kind() {
    SpiPanelKind k;
    k.style = spiPanelStyle();
    k.style.twoByteAddress = true; // four-digit address, the guard disables the grid
    k.style.asciiGrid = false;
    k.style.copyBlock = false;
    k.style.goTo = false;
    k.style.fileKinds = {MemFileKind::Bin, MemFileKind::Csv};
    k.style.closeAllMessage = kBlankMessage;
    k.style.navigation = {Section::Edit, Section::ReadWrite, Section::DeviceSetup};
    k.pageSizes = {"16", "32", "64", "128", "256"};
    k.cycleTime = 10;
    k.instructionTexts.bulkErase = true;
    k.instructionTexts.bulkEraseButtonHint = "Erase the entire memory";
    return k;
}

} // namespace

Tfrm3saEEPROM::Tfrm3saEEPROM(const SpiPanelSetup& setup) : TSpiMemoryPanel(kind(), setup) {
    // Five hex digits span the address range up to FFFFF; the three-byte presets set no word
    // address, so nothing overrides this.
    setWordAddressText(QStringLiteral("00000"));
    showAsChild();
}

void Tfrm3saEEPROM::btnReadClick() {
    const auto op = readOpcode();
    if (!op) return;
    const std::size_t blocks = deviceSize() / kBlock;
    TransferProgress bar(*host(), style().progressWidth);
    std::array<uint8_t, kBlock> block{};
    for (std::size_t b = 0; b < blocks; ++b) {
        // A failed read stops at that block; the blocks already read stay in the image.
        if (frmMain->SPI_ReadArrayTB(*op, static_cast<int32_t>(b * kBlock), 3, kBlock, block) !=
            stTransmissionSuccessful) {
            bar.end(stHardwareNotDetected);
            return;
        }
        image()->setRange(b * kBlock, block);
        // The last block maps to 100; a single block goes straight to 100 so (blocks - 1) is never
        // zero.
        bar.position(blocks > 1 ? static_cast<int>(b * 100 / (blocks - 1)) : 100);
    }
    bar.end(stTransmissionSuccessful);
}

void Tfrm3saEEPROM::btnWriteClick() {
    const auto settings = writeSettings();
    if (!settings) return;
    TransferGuard guard(*this);
    TransferProgress bar(*host(), style().progressWidth);
    // The guard is held until writePages returns, and its status ends the bar.
    bar.end(writePages(*settings, 3, bar));
}

void Tfrm3saEEPROM::btnReadOneClick() {
    const auto op = readOpcode();
    if (!op) return;
    const uint32_t a = wordAddress();
    std::array<uint8_t, 1> byte{};
    // The image changes only on success, but the status is shown either way.
    const uint8_t result = frmMain->SPI_ReadArrayTB(*op, static_cast<int32_t>(a), 3, 1, byte);
    if (result == stTransmissionSuccessful) image()->set(a, byte[0]);
    frmMain->ErrorMessage(result);
}

void Tfrm3saEEPROM::btnWriteOneClick() {
    const auto settings = writeSettings();
    if (!settings) return;
    const uint32_t a = wordAddress();
    // An address past the chip is ignored without a message.
    if (a >= deviceSize()) return;
    // The top address byte travels as its own argument and these three bytes follow it: 0x01ABCD
    // sends 01, then AB, CD and the image byte.
    const std::array<uint8_t, 3> data{static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a),
                                      committedImage()[a]};
    std::array<uint8_t, 2> acknowledgement{};
    frmMain->SPI_WriteArrayOC(settings->wren, settings->write, static_cast<uint8_t>(a >> 16), 3,
                              data, acknowledgement);
}

// Returns 0 when every block matches, stHardwareNotDetected on a failed read, or the first
// non-zero compareBlock result, stopping at that block.
uint8_t Tfrm3saEEPROM::Verify(uint8_t op) {
    showMessage(kVerifyingText);
    TransferGuard guard(*this);
    std::array<uint8_t, kBlock> block{};
    for (std::size_t b = 0; b < deviceSize() / kBlock; ++b) {
        if (frmMain->SPI_ReadArrayTB(op, static_cast<int32_t>(b * kBlock), 3, kBlock, block) !=
            stTransmissionSuccessful)
            return stHardwareNotDetected;
        if (const uint8_t result = compareBlock(b * kBlock, block)) return result;
    }
    return 0;
}

void Tfrm3saEEPROM::btnVerifyClick() {
    // A refused read opcode ends here without a transfer.
    if (const auto op = readOpcode()) showVerifyResult(Verify(*op));
}

} // namespace serevo
