/*
 * Opens the expert window on the emulated bench and drives it the way a user would. SetUp resets
 * the shared message state, attaches a 256-byte RAM to the adapter at A0, installs a delay hook
 * and opens the window, clearing the adapter log last. TearDown undoes these steps in the opposite
 * order. editRow chains selectRow, doubleClickRow and typing into the editor, so frmEditor must
 * exist once the double click is done.
 */
#include "tests/tools/expert_fixture.h"

#include "i2c/tools/message_editor.h"
#include "i2c/tools/message_grid.h"
#include "i2c/tools/sequence.h"
#include "i2c/tools/universal_iii.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

void ExpertFixture::SetUp() {
    PanelFixture::SetUp();
    // These values live outside the fixture, so they are reset before the window opens and nothing
    // carries over from an earlier test.
    MessagesChanged = false;
    ActiveMessage = 0;
    MessageClipboard = {};
    ram = emu::MemoryChip::make(emu::smallRam(256));
    ram->attach(*adapter, 0xA0, 2);
    // Each pause is first recorded, then moves the bus clock, then runs onWait, so a hook already
    // sees the pause in waits.
    delay = std::make_unique<ui::DelayScope>([this](uint32_t ms) {
        waits.push_back(ms);
        // The cast to uint64_t comes before multiplying by 1,000,000, because 60000 ms gives 6e10,
        // which would overflow 32 bits.
        adapter->withBus([ms](emu::I2cBus& bus) { bus.elapse(uint64_t(ms) * 1'000'000u); });
        if (onWait) onWait(ms);
    });
    form = openExpert();
    ASSERT_NE(form, nullptr);
    // Cleared after the window opens, so a test sees only the bus traffic it causes itself.
    adapter->clearLog();
}

void ExpertFixture::TearDown() {
    responder.setDefaultAnswer(ui::Answer::No);
    onWait = nullptr;
    PanelFixture::TearDown();
    // The delay scope is released only after the base teardown, so pauses during that teardown
    // still go through the hook.
    delay.reset();
}

TfrmMessage* ExpertFixture::openExpert() {
    clickMenu("mnuExpert");
    return frmMessage;
}

void ExpertFixture::selectRow(int row) {
    clickCell(form->grdData, row, MessageGrid::colAddress);
}

void ExpertFixture::doubleClickRow(int row) {
    doubleClickCell(form->grdData, row, MessageGrid::colAddress);
}

void ExpertFixture::editRow(int row, const Edit& e) {
    selectRow(row);
    doubleClickRow(row);
    ASSERT_NE(frmEditor, nullptr);
    ASSERT_TRUE(frmEditor->isVisible());
    typeInto(frmEditor->edtAddress, e.address);
    leave(frmEditor->edtAddress);
    pick(frmEditor->cmbRW, e.read ? 1 : 0);
    // Stop Yes is index 0, while for R/W it is Read that sits at index 1.
    pick(frmEditor->cmbStop, e.stop ? 0 : 1);
    // Two hex digits per byte, e.g. "2022" gives 2, and the spin box is stepped with arrow keys
    // until it shows that count.
    const int bytes = static_cast<int>(e.data.size() / 2);
    while (frmEditor->spnBytes->value() < bytes)
        QTest::keyClick(frmEditor->spnBytes, Qt::Key_Up);
    while (frmEditor->spnBytes->value() > bytes)
        QTest::keyClick(frmEditor->spnBytes, Qt::Key_Down);
    typeCells(frmEditor->grdWrite, 0, e.data);
    frmEditor->edtDelay->selectAll();
    QTest::keyClicks(frmEditor->edtDelay, QString::number(e.delay));
    typeInto(frmEditor->edtNotes, e.notes);
    if (e.notes.isEmpty()) frmEditor->edtNotes->clear();
    click(frmEditor->btnClose);
}

void ExpertFixture::typeSequence(const QStringList& cells) {
    fillSequence(
        form->edtSequence, [] { return frmSequenceEditor; }, cells);
}

std::vector<uint8_t> ExpertFixture::stored(int m, std::size_t n) const {
    const expert::MessageRecord& r = form->I2C_Message_Data(m);
    // n must not exceed the record's length, or the range runs past its end.
    return {r.begin(), r.begin() + static_cast<std::ptrdiff_t>(n)};
}

QString ExpertFixture::text(int row, int column) const {
    return form->cell(row, column);
}
