/*
 * Implements the panel for EEPROMs with one address byte. Every transfer addresses at most 256
 * bytes with an 8-bit address, and blockOpcode sets bit 3 of the opcode for any block after the
 * first. Reads and Verify fetch one block per SPI_ReadArray call, whose reply holds two leading
 * bytes before the data. Write All sends each page with a fixed write enable and waits the write
 * time after each. On activation the panel maximizes its MDI window.
 */
#include "spi/panels/small_ee.h"

#include "common/adapter/status.h"
#include "common/memory/memory_image.h"
#include "common/memory/memory_views.h"
#include "common/memory/transfer_progress.h"
#include "platform/ui/delay.h"
#include "spi/core/main.h"

#include <QMdiSubWindow>

#include <algorithm>
#include <array>
#include <vector>

namespace serevo {

QPointer<TfrmSmallEE> frmSmallEE;

namespace {

constexpr std::size_t kBlock = 256;
// Bit 3 of the read and write opcodes carries address bit 8.
constexpr uint8_t kUpperBlock = 0x08;
// The write enable sent before every page is always this one.
constexpr uint8_t kPageWren = 0x06;

const QString kVerifying = QStringLiteral(
    "<P align=\"center\"><BODY bgcolor=\"clYellow\"><FONT color=\"clBlack\">Verifying ... "
    "please wait</FONT>");

// Block 0 keeps the opcode; any later block ORs in 0x08, so an opcode 0x03 becomes 0x0B.
uint8_t blockOpcode(uint8_t op, std::size_t block) {
    return block > 0 ? static_cast<uint8_t>(op | kUpperBlock) : op;
}

using Section = MemoryPanelStyle::Section;

SpiPanelKind kind() {
    SpiPanelKind k;
    k.style = spiPanelStyle();
    k.style.twoByteAddress = false;
    k.style.copyEditDigits = 2;
    k.style.padFillRange = true;
    k.style.navigation = {Section::ReadWrite, Section::Edit, Section::DeviceSetup};
    k.pageSizes = {"8", "16", "32", "64"};
    k.cycleTime = 10;
    return k;
}

} // namespace

TfrmSmallEE::TfrmSmallEE(const SpiPanelSetup& setup) : TSpiMemoryPanel(kind(), setup) {
    showAsChild();
}

void TfrmSmallEE::FormActivate() {
    // Acts only inside an MDI subwindow that is not yet maximized, before the base's activation.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized())
        sub->showMaximized();
    TSpiMemoryPanel::FormActivate();
}

std::size_t TfrmSmallEE::blockSize() const {
    // A 16-byte chip reads as one 16-byte block, and a 512-byte chip as two of 256.
    return std::min(deviceSize(), kBlock);
}

void TfrmSmallEE::btnReadClick() {
    const auto op = readOpcode();
    if (!op) return;
    TransferGuard guard(*this);
    const std::size_t c = blockSize();
    // Two extra bytes lead the data in each reply; subspan(2) drops them before the image or
    // compare sees the block.
    std::vector<uint8_t> reply(c + 2);
    for (std::size_t k = 0; k < deviceSize() / c; ++k) {
        // Only a whole reply is data; a block read before a failure keeps it.
        if (frmMain->SPI_ReadArray(blockOpcode(*op, k), 0, static_cast<uint16_t>(c), reply) !=
            stTransmissionSuccessful) {
            // A failed read is reported as stVerificationError.
            frmMain->ErrorMessage(stVerificationError);
            return;
        }
        image()->setRange(k * c, std::span(reply).subspan(2));
    }
    frmMain->ErrorMessage(stSPITransmissionComplete);
}

void TfrmSmallEE::btnWriteClick() {
    const auto settings = writeSettings();
    if (!settings) return;
    TransferGuard guard(*this);
    const std::span<const uint8_t> image = committedImage();
    const std::size_t c = blockSize();
    const std::size_t blocks = deviceSize() / c;
    // With 256-byte blocks and 16-byte pages this is 16 pages per block, 32 writes for 512 bytes,
    // each advancing the bar by written * 100 / 32.
    const std::size_t pages = c / settings->page;
    TransferProgress bar(*host(), style().progressWidth);
    std::array<uint8_t, 2> acknowledgement{};
    std::size_t written = 0;
    for (std::size_t k = 0; k < blocks; ++k) {
        for (std::size_t p = 0; p < pages; ++p) {
            const std::size_t a = p * settings->page;
            // The address byte is the offset inside the block; the image offset adds k * 256, the
            // same as k * c because chips under 256 bytes have only block 0.
            const auto sent = frmMain->SPI_WriteArrayOC(
                kPageWren, blockOpcode(settings->write, k), static_cast<uint8_t>(a),
                static_cast<uint16_t>(settings->page), image.subspan(k * kBlock + a),
                acknowledgement);
            // Any count other than page + 7 ends Write All with stHardwareNotDetected and sends no
            // further page.
            if (sent != settings->page + 7) {
                bar.end(stHardwareNotDetected);
                return;
            }
            ++written;
            bar.position(static_cast<int>(written * 100 / (blocks * pages)));
            // The write time follows every page, the last included.
            ui::delayMs(settings->timeMs);
        }
    }
    bar.end(stSPITransmissionComplete);
}

void TfrmSmallEE::btnReadOneClick() {
    const auto op = readOpcode();
    if (!op) return;
    const uint32_t a = wordAddress();
    std::array<uint8_t, 3> reply{};
    // 0x1A5 reads with the opcode's bit 3 set and address byte A5; the data byte is reply[2].
    if (frmMain->SPI_ReadArray(blockOpcode(*op, a / kBlock), static_cast<uint8_t>(a), 1, reply) !=
        stTransmissionSuccessful) {
        frmMain->ErrorMessage(stHardwareNotDetected);
        return;
    }
    image()->set(a, reply[2]);
    frmMain->ErrorMessage(stSPITransmissionComplete);
}

void TfrmSmallEE::btnWriteOneClick() {
    const auto settings = writeSettings();
    if (!settings) return;
    const uint32_t a = wordAddress();
    // An address past the chip is ignored without a message.
    if (a >= deviceSize()) return;
    TransferGuard guard(*this);
    std::array<uint8_t, 2> acknowledgement{};
    // A single byte uses the panel's WREN opcode, unlike the page writes with their fixed 0x06.
    frmMain->SPI_WriteByteOC(settings->wren, blockOpcode(settings->write, a / kBlock),
                             static_cast<uint8_t>(a), committedImage()[a], acknowledgement);
}

// Returns 0 on a full match, stVerificationError on a failed read, or the first non-zero
// compareBlock result.
uint8_t TfrmSmallEE::Verify(uint8_t op) {
    showMessage(kVerifying);
    const std::size_t c = blockSize();
    std::vector<uint8_t> reply(c + 2);
    for (std::size_t k = 0; k < deviceSize() / c; ++k) {
        if (frmMain->SPI_ReadArray(blockOpcode(op, k), 0, static_cast<uint16_t>(c), reply) !=
            stTransmissionSuccessful)
            return stVerificationError;
        if (const uint8_t result = compareBlock(k * c, std::span(reply).subspan(2))) return result;
    }
    return 0;
}

void TfrmSmallEE::btnVerifyClick() {
    const auto op = readOpcode();
    if (!op) return;
    // The pending grid edit is committed before the grid is disabled and the chip is read.
    stgMemory->commitEdit();
    // Verify holds the grid only, not the transfer buttons.
    stgMemory->setEnabled(false);
    const uint8_t result = Verify(*op);
    // Re-enabled before the result is shown, whatever Verify returned.
    stgMemory->setEnabled(true);
    showVerifyResult(result);
}

} // namespace serevo
