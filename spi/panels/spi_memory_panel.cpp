/*
 * Builds the shared frame of the SPI EEPROM panels on MemoryPanel. The constructor names the
 * base's widgets, adds the page-size combo, the write-time spin box and the instruction set to the
 * settings layout, and then applies the Device-menu setup. writeSettings and readOpcode read these
 * controls and return nullopt on a refused opcode, so callers stop before any transfer. writePages
 * sends each page of the committed image as one pageFrame and waits the write time after each.
 * memSettings and applyMemSettings carry the write time and page size to and from memory files,
 * and each subclass constructor ends with showAsChild.
 */
#include "spi/panels/spi_memory_panel.h"

#include "common/adapter/status.h"
#include "common/memory/memory_image.h"
#include "common/memory/transfer_progress.h"
#include "platform/ui/delay.h"
#include "platform/ui/mdi_child.h"
#include "spi/core/main.h"
#include "spi/core/transfer.h"
#include "spi/panels/page_frame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>

namespace serevo {
namespace {

// Gives the base constructor the chip size on a copy of the kind's style.
MemoryPanelStyle sized(MemoryPanelStyle style, int size) {
    style.deviceSize = size;
    return style;
}

} // namespace

// Defaults only; each panel's kind() copies this and overrides fields.
MemoryPanelStyle spiPanelStyle() {
    MemoryPanelStyle s;
    s.slaveAddress = false;
    s.changedMark = false; // the panels keep no record of edits
    s.hexClickSelectsText = false;
    s.openDefaultExt = QStringLiteral("hex");
    s.saveDefaultExt = QStringLiteral("hex");
    s.progressWidth = 220;
    s.verifyExpectedLabel = "Expected value=0x";
    return s;
}

TSpiMemoryPanel::TSpiMemoryPanel(const SpiPanelKind& kind, const SpiPanelSetup& setup)
    : MemoryPanel(frmMain, sized(kind.style, setup.size)) {
    // The fill edits take the names "edtFrom", "edtTo" and "edtPreset", not their member names.
    for (auto [widget, name] : std::initializer_list<std::pair<QWidget*, const char*>>{
             {btnReadOne, "btnReadOne"},
             {btnRead, "btnRead"},
             {btnWriteOne, "btnWriteOne"},
             {btnWrite, "btnWrite"},
             {btnVerify, "btnVerify"},
             {btnFill, "btnFill"},
             {btnCopy, "btnCopy"},
             {edtFillFrom, "edtFrom"},
             {edtFillTo, "edtTo"},
             {edtFillWith, "edtPreset"},
             {edtCopyStart, "edtCopyStart"},
             {edtCopyEnd, "edtCopyEnd"},
             {edtTargetStart, "edtTargetStart"},
             {lblDeviceSize, "lblDeviceSize"},
             {lblWordAddress, "lblWordAddress"}})
        widget->setObjectName(QLatin1String(name));

    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(new QLabel(QStringLiteral("Page Size"), this));
    cmbPageSize = new QComboBox(this);
    cmbPageSize->setObjectName(QStringLiteral("cmbPageSize"));
    // A setup's pageIndex counts in this list: in {"8", "16", "32", "64"}, index 1 selects 16.
    for (const char* p : kind.pageSizes)
        cmbPageSize->addItem(QLatin1String(p));
    cmbPageSize->setCurrentIndex(0);
    pageRow->addWidget(cmbPageSize);
    settingsLayout->addLayout(pageRow);

    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(new QLabel(QStringLiteral("Write Time (ms)"), this));
    spnCycleTime = new QSpinBox(this);
    spnCycleTime->setObjectName(QStringLiteral("spnCycleTime"));
    // A kind's cycleTime must lie within 0 to 100, or setValue clamps it.
    spnCycleTime->setRange(0, 100);
    spnCycleTime->setValue(kind.cycleTime);
    timeRow->addWidget(spnCycleTime);
    settingsLayout->addLayout(timeRow);

    instructions = new InstructionSet(kind.instructionTexts, this);
    settingsLayout->addWidget(instructions);
    // Last, because it needs the combo and the edits built above.
    applySetup(setup);
}

void TSpiMemoryPanel::applySetup(const SpiPanelSetup& setup) {
    setWindowTitle(QString::fromUtf8(setup.caption));
    lblDeviceSize->setText(QString::number(setup.size));
    // -1 keeps the first entry selected above.
    if (setup.pageIndex >= 0) cmbPageSize->setCurrentIndex(setup.pageIndex);
    presetEdit(edtFillFrom, setup.fillLength, setup.fillFrom);
    presetEdit(edtFillTo, setup.fillLength, setup.fillTo);
    presetEdit(edtCopyStart, setup.copyLength, setup.copyStart);
    presetEdit(edtCopyEnd, setup.copyEndLength, setup.copyEnd);
    presetEdit(edtTargetStart, setup.copyLength, setup.targetStart);
    // Set only when the preset gives one; otherwise the subclass or base value stays.
    if (setup.wordAddress) setWordAddressText(QLatin1String(setup.wordAddress));
}

void TSpiMemoryPanel::showAsChild(bool maximized) {
    // With no MDI area on the host, the panel shows as its own window.
    if (QMdiArea* area = host()->memoryMdiArea())
        ui::addMdiChild(area, this, maximized);
    else
        show();
}

memfile::MemSettings TSpiMemoryPanel::memSettings() const {
    memfile::MemSettings s;
    // The slave-address field means nothing to an SPI chip.
    s.slaveAddress = 0;
    s.writeTime = static_cast<uint16_t>(spnCycleTime->value());
    // The combo holds only the kind's numeric texts, so toUInt yields the shown size.
    s.pageSize = static_cast<uint16_t>(cmbPageSize->currentText().toUInt());
    return s;
}

void TSpiMemoryPanel::applyMemSettings(const memfile::MemSettings& settings) {
    spnCycleTime->setValue(settings.writeTime);
    // A page size the list does not offer keeps the one selected, so Write All
    // never runs with a page the panel cannot show.
    const int index = cmbPageSize->findText(QString::number(settings.pageSize));
    if (index >= 0) cmbPageSize->setCurrentIndex(index);
}

std::optional<uint8_t> TSpiMemoryPanel::readOpcode() {
    return InstructionSet::opcode(instructions->edtReadOpCode);
}

std::optional<TSpiMemoryPanel::WriteSettings> TSpiMemoryPanel::writeSettings() {
    WriteSettings w;
    // The write opcode is checked only after WREN passes, so at most one opcode is reported.
    const auto wren = InstructionSet::opcode(instructions->edtWREN);
    if (!wren) return std::nullopt;
    const auto write = InstructionSet::opcode(instructions->edtWriteOpCode);
    if (!write) return std::nullopt;
    w.wren = *wren;
    w.write = *write;
    w.page = cmbPageSize->currentText().toUInt();
    w.timeMs = static_cast<uint32_t>(spnCycleTime->value());
    // A zero page would divide by zero in the page counts of writePages and the small panel's
    // Write All.
    if (w.page == 0) return std::nullopt;
    return w;
}

uint8_t TSpiMemoryPanel::writePages(const WriteSettings& w, std::size_t addressBytes,
                                    TransferProgress& bar) {
    const std::span<const uint8_t> image = committedImage();
    // Only whole pages go out; the preset sizes and page sizes are powers of two, so 65536 bytes
    // at 128 gives 512 pages with nothing left over.
    const std::size_t pages = image.size() / w.page;
    serevo::Acknowledgement acknowledgement{};
    for (std::size_t p = 0; p < pages; ++p) {
        const std::size_t a = p * w.page;
        const auto frame = pageFrame(w.wren, w.write, static_cast<uint32_t>(a), addressBytes,
                                     image.subspan(a, w.page));
        // The first frame not acknowledged stops the loop; earlier pages stay written.
        if (!serevo::acknowledged(frame, acknowledgement)) return stHardwareNotDetected;
        // The last page maps to 100; a single page goes straight to 100 so (pages - 1) is never
        // zero.
        bar.position(pages > 1 ? static_cast<int>(p * 100 / (pages - 1)) : 100);
        ui::delayMs(w.timeMs);
    }
    return stSPITransmissionComplete;
}

} // namespace serevo
