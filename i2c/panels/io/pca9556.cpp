/*
 * Sets up the PCA9556/PCA9557 panel on the shared expander frame, with default texts for the four
 * rows, transfers through the main window's primitives, and a Write All that stops on failure. It
 * keeps a flag that a register read failed, which each Read All and the menu's reset clear.
 */
#include "i2c/panels/io/pca9556.h"

#include "i2c/core/menu_registry.h"
#include "platform/widgets/bit_check_box.h"
#include "platform/widgets/hex_edit.h"

uint8_t PCA9556Address = 0;
int32_t PCA9556ReadFailed = 0;
TfrmPCA9556* frmPCA9556 = nullptr;

namespace {

constexpr auto kRows = expanderRows({"XX", "00", "F0", "FF"});

constexpr uint8_t kAddresses[] = {0x30, 0x32, 0x34, 0x36, 0x38, 0x3A, 0x3C, 0x3E};

const RegisterPanelDef kPanel{
    .caption = "PCA9556 / PCA9557 I/O Expanders",
    .rows = kRows,
    // Each creation selects the first address.
    .address = {.from = AddressFrom::ListTable,
                .list = kAddresses,
                .current = 0,
                .unit = &PCA9556Address,
                .setOnCreate = true},
    .transfer = {.route = Route::MainPrimitives, .writeAllStop = WriteAllStop::OnFailure},
};

const device_menu::Registration kMenu{
    device_menu::once(frmPCA9556), {{.item = "mnuPCA9556"}, {.item = "mnuPCA9557"}}, [] {
        PCA9556Address = 0;
        PCA9556ReadFailed = 0;
    }};

} // namespace

TfrmPCA9556::TfrmPCA9556(QWidget* parent) : TExpanderPanel(kPanel, parent) {
    bindFormVariable(frmPCA9556);
    // Nothing is known of the inputs until they are read.
    for (widgets::BitCheckBox* box : row(0).boxes)
        box->setGrayed(QStringLiteral("Undefined"));
    connect(edtRead, &widgets::HexEdit::changed, this, &TfrmPCA9556::edtReadChange);
    finish();
}

// The input boxes follow the read edit only once it holds two digits that parse.
void TfrmPCA9556::edtReadChange() {
    if (edtRead->text().size() != 2) return;
    uint8_t value = 0;
    if (!rowValue(row(0), value)) return;
    showInBoxes(row(0), value);
}

TRegisterPanel::Read TfrmPCA9556::readRegister(uint8_t reg) {
    const Read read = TExpanderPanel::readRegister(reg);
    // Only sets the flag; a success never clears it, so it stays 1 until the next Read All.
    if (read.status != stTransmissionSuccessful) PCA9556ReadFailed = 1;
    return read;
}

void TfrmPCA9556::readAllClick() {
    PCA9556ReadFailed = 0;
    TExpanderPanel::readAllClick();
}
