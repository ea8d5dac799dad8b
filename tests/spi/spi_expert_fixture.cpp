/*
 * Prepares each expert-mode test. It resets the tool's shared globals, opens the window with an
 * adapter, puts a 2 MB flash on its SPI bus, binds the expert menu and opens the expert window
 * from the Device menu. The installed delay handler records each pause, moves the bus clock by it
 * and then calls onWait, so a test can act in the middle of a run. The helpers drive the grid and
 * the editor with simulated mouse and key input.
 */
#include "tests/spi/spi_expert_fixture.h"

#include "platform/ui/menu_items.h"
#include "spi/tools/message_editor.h"
#include "spi/tools/message_grid.h"
#include "spi/tools/sequence.h"
#include "spi/tools/universal_iii.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using serevo::MessageGrid;

void SpiExpertFixture::SetUp() {
    SerevoFixture::SetUp();
    // These globals outlive a test, so an earlier test's edited flag or copied row would otherwise
    // leak into this one.
    serevo::DataChanged = false;
    serevo::RowClipboard = {};
    adapter = openWithAdapter();
    flash = emu::makeSpiMemory(emu::spiFlash(2 * 1024 * 1024));
    adapter->attachSpiSlave(flash);
    serevo::bindExpertMenu(*window);
    delay = std::make_unique<ui::DelayScope>([this](uint32_t ms) {
        waits.push_back(ms);
        // Widened before multiplying: 60000 ms times 1'000'000 is 6e10, which does not fit in 32
        // bits.
        adapter->withSpiBus([ms](emu::SpiBus& bus) { bus.elapse(uint64_t(ms) * 1'000'000u); });
        if (onWait) onWait(ms);
    });
    form = openExpert();
    // A missing or disabled Expert item gives null, and the test stops here.
    ASSERT_NE(form, nullptr);
    // Drops the frames sent while the expert window opened, so a test's log holds only its own
    // traffic.
    adapter->clearLog();
}

void SpiExpertFixture::TearDown() {
    // Any question raised while the subwindows close, such as "Save changes?", gets No.
    responder.setDefaultAnswer(ui::Answer::No);
    // Cleared so that callbacks capturing a finished test's locals are not called during teardown.
    onWait = nullptr;
    if (window) window->mdiArea->closeAllSubWindows();
    flushDeletes();
    // The sequence editor stays non-null after its tool closes, so it is deleted here.
    delete serevo::frmSequenceEditor;
    SerevoFixture::TearDown();
    // Released last, so any pause taken while the window is destroyed still goes to the recording
    // handler.
    delay.reset();
}

serevo::TfrmMessage* SpiExpertFixture::openExpert() {
    QAction* item = ui::menuAction(window->mnuDeviceMenu, QStringLiteral("mnuExpert"));
    if (!item || !item->isEnabled()) return nullptr;
    item->trigger();
    return serevo::frmMessage;
}

void SpiExpertFixture::click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void SpiExpertFixture::selectRow(int gridRow) {
    clickCell(form->grdData, gridRow, MessageGrid::colData);
}

void SpiExpertFixture::doubleClickRow(int gridRow) {
    doubleClickCell(form->grdData, gridRow, MessageGrid::colData);
}

void SpiExpertFixture::editMessage(int gridRow, const QString& bytes, int delayMs,
                                   const QString& notes) {
    selectRow(gridRow);
    doubleClickRow(gridRow);
    ASSERT_NE(serevo::frmEditor, nullptr);
    ASSERT_TRUE(serevo::frmEditor->isVisible());
    serevo::TfrmEditor* e = serevo::frmEditor;
    // Two hex digits per byte: "9F000000" gives 4, and an odd length such as "050" gives 1.
    const int count = static_cast<int>(bytes.size() / 2);
    // The spin box is stepped one key press at a time, as a user would do it.
    while (e->spnBytes->value() < count)
        QTest::keyClick(e->spnBytes, Qt::Key_Up);
    while (e->spnBytes->value() > count)
        QTest::keyClick(e->spnBytes, Qt::Key_Down);
    // Each cell moves on to the next once it holds two digits.
    typeCells(e->grdWrite, 0, bytes);
    // Selecting first makes the typed digits replace the old delay instead of adding to it.
    e->edtDelay->selectAll();
    QTest::keyClicks(e->edtDelay, QString::number(delayMs));
    e->edtComments->clear();
    QTest::keyClicks(e->edtComments, notes);
    click(e->btnClose);
}

void SpiExpertFixture::typeSequence(const QStringList& cells) {
    fillSequence(
        form->edtSequence, [] { return serevo::frmSequenceEditor; }, cells);
}

QString SpiExpertFixture::text(int gridRow, int column) const {
    return form->cell(gridRow, column);
}

std::vector<Bytes> SpiExpertFixture::transfers() const {
    std::vector<Bytes> out;
    for (const auto& f : adapter->frames())
        if (f.size() > 1 && f[1] == 0x61) out.push_back(f);
    return out;
}
