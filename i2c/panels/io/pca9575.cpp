/*
 * Builds the PCA9575 panel from eight register-list groups, where group n holds registers 2n and
 * 2n + 1 as port 0 and port 1. Reads go through the main window's I2CReadArray into
 * PCA9575ReceiveBuffer, with the status in byte 0, while writes build word or block frames for
 * transfer::exchange. Group 2 keeps only two bits per port, so its boxes hold four bits in all,
 * packed and unpacked by the pair helpers.
 */
#include "i2c/panels/io/pca9575.h"

#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "i2c/core/menu_registry.h"
#include "i2c/core/panel_host.h"
#include "i2c/panels/io/register_io.h"
#include "platform/widgets/hex_edit.h"

std::array<uint8_t, 17> PCA9575ReceiveBuffer{};
TfrmPCA9575* frmPCA9575 = nullptr;

namespace {

constexpr int kEnable = 2; // the group of two bits per port
constexpr uint8_t kEnableMask = 0x03;

#define PORTS(p)                                                                                   \
    p "1.7 " p "1.6 " p "1.5 " p "1.4 " p "1.3 " p "1.2 " p "1.1 " p "1.0 " p "0.7 " p "0.6 " p    \
      "0.5 " p "0.4 " p "0.3 " p "0.2 " p "0.1 " p "0.0"

constexpr ListGroupDef kGroups[] = {
    {0, "", "Input", "edtReg0_0", "edtReg0_1", "chbRegister0", PORTS("I"), "00", "00",
     "btnReg0Read", "", 2},
    {1, "", "Polarity Inversion", "edtReg1_0", "edtReg1_1", "chbRegister1", PORTS("N"), "00", "00",
     "btnReg1Read", "btnReg1Write", 2},
    {kEnable, "", "Bus-hold/ Pull-up enable", "edtReg2_0", "edtReg2_1", "chbRegister2",
     "E1.1 E1.0 E0.1 E0.0", "00", "00", "btnReg2Read", "btnReg2Write", 1},
    {3, "", "Pull-up / Pull-down", "edtReg3_0", "edtReg3_1", "chbRegister3", PORTS("P"), "FF", "FF",
     "btnReg3Read", "btnReg3Write", 2},
    {4, "", "Configuration", "edtReg4_0", "edtReg4_1", "chbRegister4", PORTS("C"), "FF", "FF",
     "btnReg4Read", "btnReg4Write", 2},
    {5, "", "Output", "edtReg5_0", "edtReg5_1", "chbRegister5", PORTS("O"), "00", "00",
     "btnReg5Read", "btnReg5Write", 2},
    {6, "", "Interrupt Mask", "edtReg6_0", "edtReg6_1", "chbRegister6", PORTS("M"), "FF", "FF",
     "btnReg6Read", "btnReg6Write", 2},
    {7, "", "Interrupt Status", "edtReg7_0", "edtReg7_1", "chbRegister7", PORTS("S"), "00", "00",
     "btnReg7Read", "btnReg7Write", 2},
};
#undef PORTS

constexpr uint8_t kAddresses[] = {0x40, 0x42, 0x44, 0x46, 0x48, 0x4A, 0x4C, 0x4E,
                                  0x50, 0x52, 0x54, 0x56, 0x58, 0x5A, 0x5C, 0x5E};

const RegisterListDef kPanel{.caption = "PCA9575  16-bit Level Translating I/O Expander",
                             .groups = kGroups,
                             .addresses = kAddresses,
                             .exit = ExitRule::Reformat};

const device_menu::Registration kMenu{
    device_menu::perClick(frmPCA9575), {{.item = "mnuPCA9575"}}, [] { PCA9575ReceiveBuffer = {}; }};

} // namespace

TfrmPCA9575::TfrmPCA9575(QWidget* parent) : TRegisterListPanel(kPanel, parent) {
    bindFormVariable(frmPCA9575);
    finish();
}

uint8_t TfrmPCA9575::ReadPCA9575Register(uint8_t RegisterNumber, uint8_t Count) {
    // Preset so that with no host window the method returns stHardwareNotDetected.
    PCA9575ReceiveBuffer[0] = stHardwareNotDetected;
    if (PanelHost* host = panelHost())
        host->I2CReadArray(addressFromText(), RegisterNumber, Count + 1, PCA9575ReceiveBuffer);
    return PCA9575ReceiveBuffer[0];
}

void TfrmPCA9575::WritePCA9575Registers(uint8_t RegisterNumber, std::array<uint8_t, 2> DataByte) {
    // The group number is doubled into its first register, e.g. group 3 writes registers 6 and 7;
    // no auto-increment flag is set.
    const auto frame = regio::writeWordFrame(addressFromText(), uint8_t(2 * RegisterNumber),
                                             DataByte[0], DataByte[1]);
    showStatus(transfer::exchange(frame, std::span(PCA9575ReceiveBuffer).first(2),
                                  stNoHardwareConnected, 1)
                   .status);
}

void TfrmPCA9575::showPair(ListGroup& g, uint8_t port0, uint8_t port1) {
    // Group 2 packs two bits of each port, with port 1 above port 0: port0 0x01 and port1 0x02
    // give 0b1001. Other groups give port1 << 8 | port0, e.g. 0x12 and 0x34 give 0x3412.
    if (g.tag() == kEnable)
        showValue(g, uint32_t(port1 & kEnableMask) << 2 | (port0 & kEnableMask));
    else
        showValue(g, uint32_t(port1) << 8 | port0);
}

void TfrmPCA9575::btnRegReadClick(ListGroup& g) {
    widgets::Detached guard(g.readBinding);
    const uint8_t status = ReadPCA9575Register(static_cast<uint8_t>(2 * g.tag()), 1);
    if (status == stTransmissionSuccessful) {
        // A read never writes back; group 2's edits show the bytes as read.
        setQuiet(g, 0, widgets::hex2(PCA9575ReceiveBuffer[1]));
        setQuiet(g, 1, widgets::hex2(PCA9575ReceiveBuffer[2]));
        showPair(g, PCA9575ReceiveBuffer[1], PCA9575ReceiveBuffer[2]);
    }
    showStatus(status);
}

void TfrmPCA9575::btnRegWriteClick(ListGroup& g) {
    widgets::Detached guard(g.writeBinding);
    std::array<uint8_t, 2> values{};
    if (editValue(g, 0, values[0]) && editValue(g, 1, values[1]))
        WritePCA9575Registers(static_cast<uint8_t>(g.tag()), values);
}

void TfrmPCA9575::chbRegisterClick(ListGroup& g) {
    const uint32_t value = itemsValue(g);
    std::array<uint8_t, 2> ports{};
    if (g.tag() == kEnable)
        ports = {uint8_t(value & kEnableMask), uint8_t((value >> 2) & kEnableMask)};
    else
        ports = {uint8_t(value), uint8_t(value >> 8)};
    // The edits are set quietly so their change handling does not write a second time; the write
    // here follows Auto Write alone.
    setQuiet(g, 0, widgets::hex2(ports[0]));
    setQuiet(g, 1, widgets::hex2(ports[1]));
    if (autoWrite()) WritePCA9575Registers(static_cast<uint8_t>(g.tag()), ports);
}

void TfrmPCA9575::edtRegChange(ListGroup& g, int port) {
    // Acts only once the changed edit holds two characters, and only if both edits parse.
    if (g.edits[port]->text().size() != 2) return;
    std::array<uint8_t, 2> ports{};
    if (!editValue(g, 0, ports[0]) || !editValue(g, 1, ports[1])) return;
    // Group 2's edits are masked and rewritten quietly, so e.g. FF shows as 03.
    if (g.tag() == kEnable) {
        for (int p = 0; p < 2; ++p) {
            ports[size_t(p)] &= kEnableMask;
            setQuiet(g, p, widgets::hex2(ports[size_t(p)]));
        }
    }
    showPair(g, ports[0], ports[1]);
    if (g.write && autoWrite()) WritePCA9575Registers(static_cast<uint8_t>(g.tag()), ports);
}

void TfrmPCA9575::btnReadAllClick() {
    uint8_t status = 0;
    withAutoWriteOff([&] {
        // The flag makes the chip run through all sixteen registers; without
        // it the pointer stays inside the first pair.
        status = ReadPCA9575Register(regio::kAutoIncrement7, 15);
        if (status != stTransmissionSuccessful) return;
        for (auto& g : groups_)
            for (int p = 0; p < 2; ++p)
                g->edits[p]->setText(
                    widgets::hex2(PCA9575ReceiveBuffer[size_t(2 * g->tag() + p) + 1]));
    });
    showStatus(status);
}

void TfrmPCA9575::btnWriteAllClick() {
    std::array<uint8_t, 14> values{};
    // Registers 2 to 15 skip the input pair; register r comes from group r / 2, edit r % 2 (e.g. 5
    // from group 2, port 1) and lands at values[r - 2]. Any invalid edit sends nothing.
    for (int reg = 2; reg < 16; ++reg)
        if (!editValue(group(reg / 2), reg % 2, values[size_t(reg) - 2])) return;
    // One block from register 2 with the flag carries all fourteen bytes.
    const auto frame = regio::writeBlockFrame(addressFromText(), 2, values, regio::kAutoIncrement7);
    showStatus(transfer::exchange(frame, std::span(PCA9575ReceiveBuffer).first(2),
                                  stNoHardwareConnected, 1)
                   .status);
}
