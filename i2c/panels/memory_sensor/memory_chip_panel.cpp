/*
 * Drives a serial memory chip over the adapter: it reads the whole chip in blocks, writes it page
 * by page, verifies it, and reads or writes single bytes at the word address. The chip kind
 * chooses the addressing. Two-byte kinds send a 16-bit word address and may split a 64 KiB part
 * into two 32 KiB halves on a second slave address. One-byte kinds reach each further 256 bytes by
 * adding 2 to the slave address. blocks, writeUnits and byteTarget turn the slave address and
 * device size into frames or targets, and readAll, writeAll and verify walk them under a
 * TransferGuard, stopping at the first status other than success.
 */
#include "i2c/panels/memory_sensor/memory_chip_panel.h"

#include "common/adapter/frames.h"
#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "common/memory/hex_text.h"
#include "common/memory/memory_host.h"
#include "common/memory/memory_image.h"
#include "common/memory/memory_views.h"
#include "i2c/core/panel_host.h"
#include "platform/ui/delay.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/ui/mdi_child.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Read and verify move 256 bytes per frame; one-byte kinds also step the slave address every 256
// bytes.
constexpr std::size_t kBlock = 256;
// Half of a 64 KiB chip; with split on, addresses from here up go to the upper-half slave address.
constexpr std::size_t kHalf = 0x8000;
// Bit ORed into the slave address for the upper half, so A0 becomes A8.
constexpr uint8_t kUpperHalf = 0x08;
// Shown when Write All had no page to write (a page larger than the chip).
constexpr uint8_t kNothingWritten = 128;

// The eight slave addresses offered when split is off; chbSplitClick keeps only the first four,
// whose bit 3 is clear and so cannot collide with kUpperHalf.
const QStringList kFullList = {QStringLiteral("A0"), QStringLiteral("A2"), QStringLiteral("A4"),
                               QStringLiteral("A6"), QStringLiteral("A8"), QStringLiteral("AA"),
                               QStringLiteral("AC"), QStringLiteral("AE")};

bool sendFrame(const std::vector<uint8_t>& frame) {
    return transfer::send(frame);
}

// The status of a write: the first reply byte, 255 when none came.
uint8_t readStatus(int32_t wanted) {
    // The reply has room for two bytes, so wanted must be 1 or 2; writeAll and btnWriteOneClick
    // pass only these.
    std::array<uint8_t, 2> reply{};
    return transfer::receive(std::span(reply).first(size_t(wanted)), stHardwareNotDetected, 1)
        .status;
}

// Copies the kind's style with the setup's device size, so the base panel is built with the right
// size.
MemoryPanelStyle sized(MemoryPanelStyle style, int size) {
    style.deviceSize = size;
    return style;
}

} // namespace

TMemoryChipPanel::TMemoryChipPanel(const MemoryChipKind& kind, const MemoryPanelSetup& setup)
    : MemoryPanel(panelHost() ? panelHost()->panelMemoryHost() : nullptr,
                  sized(kind.style, setup.size)),
      kind_(kind) {
    const bool two = kind_.twoByte;
    // One-byte kinds give the fill edits the names edtFrom, edtTo and edtPreset; two-byte kinds
    // keep the edtFill names.
    for (auto [widget, name] : std::initializer_list<std::pair<QWidget*, const char*>>{
             {btnReadOne, "btnReadOne"},
             {btnRead, "btnRead"},
             {btnWriteOne, "btnWriteOne"},
             {btnWrite, "btnWrite"},
             {btnVerify, "btnVerify"},
             {btnFill, "btnFill"},
             {btnCopy, "btnCopy"},
             {edtFillFrom, two ? "edtFillFrom" : "edtFrom"},
             {edtFillTo, two ? "edtFillTo" : "edtTo"},
             {edtFillWith, two ? "edtFillWith" : "edtPreset"},
             {edtCopyStart, "edtCopyStart"},
             {edtCopyEnd, "edtCopyEnd"},
             {edtTargetStart, "edtTargetStart"},
             {cmbAddress, "cmbAddress"},
             {lblDeviceSize, "lblDeviceSize"},
             {lblWordAddress, "lblWordAddress"}})
        widget->setObjectName(QLatin1String(name));

    if (kind_.eeprom) {
        auto* pageRow = new QHBoxLayout;
        pageRow->addWidget(new QLabel(QStringLiteral("Page Size"), this));
        // Only EEPROM kinds get a page size and write time; without them writeAll uses min(size,
        // 256) as its page and waits no write time.
        cmbPageSize = new QComboBox(this);
        cmbPageSize->setObjectName(QStringLiteral("cmbPageSize"));
        for (const char* p : {"1", "8", "16", "32", "64"})
            cmbPageSize->addItem(QString::fromLatin1(p));
        cmbPageSize->setCurrentIndex(kind_.pageSizeIndex);
        pageRow->addWidget(cmbPageSize);
        settingsLayout->addLayout(pageRow);

        auto* timeRow = new QHBoxLayout;
        timeRow->addWidget(new QLabel(QStringLiteral("Write Time"), this));
        spnWriteCycle = new QSpinBox(this);
        spnWriteCycle->setObjectName(QStringLiteral("spnWriteCycle"));
        spnWriteCycle->setRange(0, 100);
        // The write time is waited through ui::delayMs after each page in writeAll.
        spnWriteCycle->setValue(10);
        timeRow->addWidget(spnWriteCycle);
        settingsLayout->addLayout(timeRow);

        if (two) {
            chbSplit = new QCheckBox(QStringLiteral("2 x 256 kbits\n(24LC515)"), this);
            chbSplit->setObjectName(QStringLiteral("chbSplit"));
            // Hidden until applySetup shows it; split() also needs the device to be exactly 64
            // KiB.
            chbSplit->setVisible(false);
            connect(chbSplit, &QCheckBox::toggled, this, &TMemoryChipPanel::chbSplitClick);
            settingsLayout->addWidget(chbSplit);
        }
    }
    cmbAddress->setCurrentIndex(kind_.addressIndex);
    setChanged(false);
    applySetup(setup);
}

void TMemoryChipPanel::applySetup(const MemoryPanelSetup& setup) {
    setWindowTitle(QString::fromUtf8(setup.caption));
    lblDeviceSize->setText(QString::number(setup.size));
    presetEdit(edtFillFrom, setup.editLength, setup.fillFrom);
    presetEdit(edtFillTo, setup.editLength, setup.fillTo);
    presetEdit(edtCopyStart, setup.editLength, setup.copyStart);
    presetEdit(edtCopyEnd, setup.copyEndLength, setup.copyEnd);
    presetEdit(edtTargetStart, setup.editLength, setup.targetStart);
    // An empty address list in the setup keeps the list the base panel filled.
    if (!setup.addresses.empty()) {
        cmbAddress->clear();
        for (const char* a : setup.addresses)
            cmbAddress->addItem(QString::fromLatin1(a));
        // Every narrowed list starts on its first entry, so the box is never empty.
        cmbAddress->setCurrentIndex(0);
    }
    if (setup.wordAddress0000) lblWordAddress->setText(QStringLiteral("0000"));
    // chbSplit exists only for two-byte EEPROM kinds, so the others ignore showSplit.
    if (chbSplit) chbSplit->setVisible(setup.showSplit);
}

void TMemoryChipPanel::showAsChild() {
    QMdiArea* area = host()->memoryMdiArea();
    // Without a memory MDI area the panel opens as a top-level window.
    if (!area) {
        show();
        return;
    }
    ui::addMdiChild(area, this, true);
}

bool TMemoryChipPanel::split() const {
    // All three must hold: 2 * kHalf is 65536, so a 32 KiB chip never splits even with the box
    // checked.
    return chbSplit && chbSplit->isChecked() && deviceSize() == 2 * kHalf;
}

std::optional<uint8_t> TMemoryChipPanel::slaveAddress() {
    const QString text = cmbAddress->currentText();
    const auto value = memfile::parseHex(text.toStdString());
    // Text that does not parse or exceeds 0xFF is refused after an error message, and every caller
    // then returns without a transfer.
    if (!value || *value > 0xFF) {
        ui::message(QStringLiteral("'") + text +
                        QStringLiteral("' is not a valid hexadecimal number."),
                    ui::Buttons::Ok, ui::Icon::Error);
        return std::nullopt;
    }
    // Bit 0, the read/write bit, is cleared: "A1" gives 0xA0.
    return static_cast<uint8_t>(*value & 0xFE);
}

std::vector<TMemoryChipPanel::Block> TMemoryChipPanel::blocks(uint8_t slave) const {
    const std::size_t n = deviceSize();
    std::vector<Block> list;
    // Two-byte frames write two address bytes, the block's high byte and 0, and read 0x0100 bytes.
    if (kind_.twoByte) {
        for (std::size_t b = 0; b < n / kBlock; ++b) {
            const bool upper = split() && b * kBlock >= kHalf;
            const uint8_t s = upper ? static_cast<uint8_t>(slave | kUpperHalf) : slave;
            // With split on, block 128 (address 0x8000) goes to slave | 0x08 with high byte 0, so
            // each half addresses from 0.
            const auto high = static_cast<uint8_t>(upper ? b - kHalf / kBlock : b);
            list.push_back({{1, cmdI2CWriteRead, 0x00, 0x02, 0x01, 0x00, s,
                             static_cast<uint8_t>(s | 1), high, 0x00},
                            b * kBlock,
                            kBlock});
        }
        return list;
    }
    // One-byte kinds read min(size, 256) bytes per frame, the read count sitting in bytes 4 and 5;
    // a 128-byte chip is one frame with 0x00 0x80.
    const std::size_t c = std::min(n, kBlock);
    for (std::size_t k = 0; k < n / c; ++k) {
        // Each further 256 bytes takes the next slave address: with slave A0 a 2048-byte chip
        // reads from A0, A2 and so on up to AE.
        const auto s = static_cast<uint8_t>(slave + 2 * k);
        list.push_back(
            {{1, cmdI2CWriteRead, 0x00, 0x01, static_cast<uint8_t>(c >> 8),
              static_cast<uint8_t>(c & 0xFF), s, static_cast<uint8_t>(s | 1), 0x00, 0x00},
             k * c,
             c});
    }
    return list;
}

std::vector<TMemoryChipPanel::WriteUnit> TMemoryChipPanel::writeUnits(uint8_t slave,
                                                                      std::size_t page) const {
    const std::size_t n = deviceSize();
    std::vector<WriteUnit> units;
    // A zero page, as toUInt gives for text that does not parse, yields no units.
    if (page == 0) return units;
    if (kind_.twoByte) {
        // Each unit's address is relative to its half: with split, a 64-byte page at image offset
        // 0x8040 goes to slave | 0x08 at address 0x0040.
        const std::size_t halves = split() ? 2 : 1;
        const std::size_t span = n / halves;
        for (std::size_t h = 0; h < halves; ++h)
            for (std::size_t p = 0; p < span / page; ++p)
                units.push_back({static_cast<uint8_t>(slave | (h ? kUpperHalf : 0)),
                                 h * span + p * page, static_cast<uint32_t>(p * page), page});
        return units;
    }
    const std::size_t c = std::min(n, kBlock);
    // One-byte kinds write pages inside each 256-byte block, on that block's slave address with an
    // 8-bit address; an 8-byte page gives 32 units per block.
    for (std::size_t k = 0; k < n / c; ++k)
        for (std::size_t p = 0; p < c / page; ++p)
            units.push_back({static_cast<uint8_t>(slave + 2 * k), k * c + p * page,
                             static_cast<uint32_t>(p * page), page});
    return units;
}

bool TMemoryChipPanel::sendWrite(const WriteUnit& unit, std::span<const uint8_t> image) {
    const auto data = image.subspan(unit.start, unit.length);
    if (kind_.twoByte) {
        // Page write (and the RAM's 256-byte block, the same frame): the count
        // covers both address bytes and the data.
        const std::size_t count = unit.length + 2;
        // The first byte comes from the whole frame length, count + 5, that is seven header bytes
        // plus the data: a 64-byte page gives count 66 and a 71-byte frame.
        std::vector<uint8_t> frame{frames::packetCount(static_cast<uint32_t>(count + 5)),
                                   cmdI2CWrite,
                                   static_cast<uint8_t>(count >> 8),
                                   static_cast<uint8_t>(count & 0xFF),
                                   unit.slave,
                                   static_cast<uint8_t>(unit.address >> 8),
                                   static_cast<uint8_t>(unit.address & 0xFF)};
        frame.insert(frame.end(), data.begin(), data.end());
        return sendFrame(frame);
    }
    // The write-array frame carries one spare byte behind the data.
    std::vector<uint8_t> buffer(data.begin(), data.end());
    buffer.push_back(0);
    const auto count = static_cast<uint16_t>(unit.length + 1);
    // Success is taken only when the call returns count + 6: an 8-byte page sends count 9 and
    // expects 15.
    return panelHost()->I2CWriteArray(unit.slave, static_cast<uint8_t>(unit.address), count,
                                      buffer) == count + 6u;
}

std::pair<uint8_t, uint32_t> TMemoryChipPanel::byteTarget(uint8_t slave, uint32_t address) const {
    if (kind_.twoByte) {
        // With split, address 0x8010 goes to slave | 0x08 at 0x0010; otherwise the low 16 bits are
        // the address.
        if (split() && address >= kHalf)
            return {static_cast<uint8_t>(slave | kUpperHalf), address & (kHalf - 1)};
        return {slave, address & 0xFFFF};
    }
    // One-byte kinds pick the slave by 256-byte block: address 0x1FF with slave A0 gives A2 and
    // sub-address 0xFF.
    return {static_cast<uint8_t>(slave + 2 * (address / kBlock)), address % kBlock};
}

void TMemoryChipPanel::moveBar(int& shown, std::size_t percent) {
    // Repainting costs more than a page on the wire: only a new step is shown.
    if (static_cast<int>(percent) == shown) return;
    // Percent comes from integer division: after 3 of 128 blocks it is 2, so several blocks can
    // share one step.
    shown = static_cast<int>(percent);
    progressPosition(shown);
}

uint8_t TMemoryChipPanel::readReply(std::vector<uint8_t>& reply, std::size_t wanted) {
    // Byte 0 of the reply holds the status and the data follows, which is why callers ask for
    // length + 1.
    reply.assign(wanted, 0);
    return transfer::receive(reply, stHardwareNotDetected).status;
}

// ---- Read All

void TMemoryChipPanel::btnReadClick() {
    const auto slave = slaveAddress();
    if (!slave) return;
    const uint8_t status = readAll(*slave);
    // Kinds without a read progress bar report the status through the host's error message
    // instead.
    if (kind_.readProgress)
        progressEnd(status);
    else
        host()->memoryErrorMessage(status);
}

uint8_t TMemoryChipPanel::readAll(uint8_t slave) {
    const TransferGuard guard(*this);
    if (!kind_.readingText.isEmpty()) showMessage(kind_.readingText);
    if (kind_.readProgress) progressStart();
    const std::vector<Block> list = blocks(slave);
    std::vector<uint8_t> reply;
    int percent = 0;
    uint8_t status = stTransmissionSuccessful;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Block& block = list[i];
        // A failed send returns at once; blocks read before it stay in the image.
        if (!sendFrame(block.frame)) return stHardwareNotDetected;
        status = readReply(reply, block.length + 1);
        // The first failure ends the read; its rows keep what they showed.
        if (status != stTransmissionSuccessful) return status;
        // Skips the status byte: reply[1] to reply[length] land at the block's start address.
        image()->setRange(block.start, std::span(reply).subspan(1, block.length));
        if (kind_.readProgress) moveBar(percent, (i + 1) * 100 / list.size());
    }
    return status;
}

// ---- Write All

void TMemoryChipPanel::btnWriteClick() {
    const auto slave = slaveAddress();
    if (!slave) return;
    const uint8_t status = writeAll(*slave);
    progressEnd(status);
}

uint8_t TMemoryChipPanel::writeAll(uint8_t slave) {
    const uint32_t writeTime = spnWriteCycle ? static_cast<uint32_t>(spnWriteCycle->value()) : 0;
    const std::size_t page =
        cmbPageSize ? cmbPageSize->currentText().toUInt() : std::min(deviceSize(), kBlock);
    const TransferGuard guard(*this);
    progressStart();
    const std::span<const uint8_t> committed = committedImage();
    // The committed image is copied before the loop, so every unit writes from this one copy.
    const std::vector<uint8_t> image(committed.begin(), committed.end());
    const std::vector<WriteUnit> units = writeUnits(slave, page);
    if (units.empty()) return kNothingWritten;
    int percent = 0;
    uint8_t status = stTransmissionSuccessful;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (!sendWrite(units[i], image)) return stHardwareNotDetected;
        moveBar(percent, (i + 1) * 100 / units.size());
        // Two-byte non-EEPROM kinds answer with one status byte, the others with two; only the
        // first is checked.
        status = readStatus(kind_.twoByte && !kind_.eeprom ? 1 : 2);
        if (status != stTransmissionSuccessful) return status;
        // The chip takes its write time after every page, the last one too.
        if (kind_.eeprom) ui::delayMs(writeTime);
    }
    return status;
}

// ---- Byte operations

void TMemoryChipPanel::btnReadOneClick() {
    const auto slave = slaveAddress();
    if (!slave) return;
    uint8_t status = stHardwareNotDetected;
    {
        const TransferGuard guard(*this);
        if (kind_.twoByte) QCoreApplication::processEvents();
        const uint32_t address = wordAddress();
        const auto [s, sub] = byteTarget(*slave, address);
        std::vector<uint8_t> frame{
            1, cmdI2CWriteRead, 0x00, 0x01, 0x00, 0x01, s, static_cast<uint8_t>(s | 1)};
        if (kind_.twoByte) {
            frame[3] = 0x02;
            frame.push_back(static_cast<uint8_t>(sub >> 8));
        }
        frame.push_back(static_cast<uint8_t>(sub & 0xFF));
        if (sendFrame(frame)) {
            std::vector<uint8_t> reply;
            status = readReply(reply, 2);
            // reply[1] is the data byte; the image changes only on success.
            if (status == stTransmissionSuccessful) image()->set(address, reply[1]);
        }
    }
    host()->memoryErrorMessage(status);
}

void TMemoryChipPanel::btnWriteOneClick() {
    const auto slave = slaveAddress();
    if (!slave) return;
    const uint32_t address = wordAddress();
    const std::span<const uint8_t> image = committedImage();
    // An address past the committed image writes 0xFF.
    const uint8_t data = address < image.size() ? image[address] : 0xFF;
    const auto [s, sub] = byteTarget(*slave, address);
    if (!kind_.twoByte && kind_.eeprom) {
        // The main window's byte write shows its status itself.
        panelHost()->I2CWriteByte(s, static_cast<uint8_t>(sub), data);
        return;
    }
    uint8_t status = stHardwareNotDetected;
    {
        const TransferGuard guard(*this);
        // The write count covers the address bytes and the data byte: 2, or 3 for two-byte kinds.
        std::vector<uint8_t> frame{1, cmdI2CWrite, 0x00, 0x02, s};
        if (kind_.twoByte) {
            frame[3] = 0x03;
            frame.push_back(static_cast<uint8_t>(sub >> 8));
        }
        frame.push_back(static_cast<uint8_t>(sub & 0xFF));
        frame.push_back(data);
        if (sendFrame(frame)) status = readStatus(2);
    }
    host()->memoryErrorMessage(status);
}

// ---- Verify

void TMemoryChipPanel::btnVerifyClick() {
    const auto slave = slaveAddress();
    if (!slave) return;
    const uint8_t result = verify(*slave);
    showVerifyResult(result);
}

uint8_t TMemoryChipPanel::verify(uint8_t slave) {
    const TransferGuard guard(*this);
    stgMemory->setEnabled(false);
    showMessage(kind_.verifyingText);
    committedImage();
    std::vector<uint8_t> reply;
    uint8_t result = 0;
    for (const Block& block : blocks(slave)) {
        if (!sendFrame(block.frame)) {
            result = stHardwareNotDetected;
            break;
        }
        // A block that did not all arrive is never counted as verified.
        result = readReply(reply, block.length + 1);
        if (result != stTransmissionSuccessful) break;
        // A nonzero compare result ends the walk; a result of 0 after every block is what
        // showVerifyResult gets as a match.
        result = compareBlock(block.start, std::span(reply).subspan(1, block.length));
        if (result != 0) break;
    }
    if (!kind_.twoByte) stgMemory->setEnabled(true);
    return result;
}

// ---- Settings

void TMemoryChipPanel::chbSplitClick() {
    const int index = cmbAddress->currentIndex();
    cmbAddress->clear();
    if (chbSplit->isChecked()) {
        cmbAddress->addItems(kFullList.mid(0, 4));
        // The old index is kept when it is one of the four entries, otherwise the first is chosen.
        cmbAddress->setCurrentIndex(index >= 0 && index < 4 ? index : 0);
    } else {
        cmbAddress->addItems(kFullList);
        // The old index is kept, or 0 when the list had no current entry (-1).
        cmbAddress->setCurrentIndex(std::max(index, 0));
    }
}

memfile::MemSettings TMemoryChipPanel::memSettings() const {
    memfile::MemSettings s = MemoryPanel::memSettings();
    if (kind_.eeprom) {
        // EEPROM kinds add the write time and page size to the base settings.
        s.writeTime = static_cast<uint16_t>(spnWriteCycle->value());
        s.pageSize = static_cast<uint16_t>(cmbPageSize->currentText().toUInt());
    }
    return s;
}

void TMemoryChipPanel::applyMemSettings(const memfile::MemSettings& settings) {
    if (!kind_.twoByte && !kind_.eeprom)
        cmbAddress->setEditText(QString::fromStdString(memfile::hexByte(settings.slaveAddress)));
    else
        MemoryPanel::applyMemSettings(settings);
    if (!kind_.eeprom) return;
    // Saved write times above the spin box maximum of 100 are clamped to it.
    spnWriteCycle->setValue(std::min<int>(settings.writeTime, spnWriteCycle->maximum()));
    // A zero page size on a one-byte kind maps to 8; a page size not in the list leaves the
    // current choice.
    const uint16_t page = !kind_.twoByte && settings.pageSize == 0 ? 8 : settings.pageSize;
    const int index = cmbPageSize->findText(QString::number(page));
    if (index >= 0) cmbPageSize->setCurrentIndex(index);
}
