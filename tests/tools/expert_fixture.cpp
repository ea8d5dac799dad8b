#include "tests/tools/expert_fixture.h"

#include "i2c/tools/message_editor.h"
#include "i2c/tools/message_grid.h"
#include "i2c/tools/sequence.h"
#include "i2c/tools/universal_iii.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

void ExpertFixture::SetUp() {
    PanelFixture::SetUp();
    MessagesChanged = false;
    ActiveMessage = 0;
    MessageClipboard = {};
    ram = emu::MemoryChip::make(emu::smallRam(256));
    ram->attach(*adapter, 0xA0, 2);
    delay = std::make_unique<ui::DelayScope>([this](uint32_t ms) {
        waits.push_back(ms);
        adapter->withBus([ms](emu::I2cBus& bus) { bus.elapse(uint64_t(ms) * 1'000'000u); });
        if (onWait) onWait(ms);
    });
    form = openExpert();
    ASSERT_NE(form, nullptr);
    adapter->clearLog();
}

void ExpertFixture::TearDown() {
    responder.setDefaultAnswer(ui::Answer::No);
    onWait = nullptr;
    PanelFixture::TearDown();
    delay.reset();
}

TfrmMessage* ExpertFixture::openExpert() {
    clickMenu("mnuExpert");
    return frmMessage;
}

void ExpertFixture::selectRow(int row) {
    QTableView* grid = form->grdData;
    // A click on a window activates it, as the window manager does; keyboard
    // shortcuts then reach the grid.
    QApplication::setActiveWindow(grid->window());
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, MessageGrid::colAddress));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

void ExpertFixture::doubleClickRow(int row) {
    QTableView* grid = form->grdData;
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, MessageGrid::colAddress));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

void ExpertFixture::editRow(int row, const Edit& e) {
    selectRow(row);
    doubleClickRow(row);
    ASSERT_NE(frmEditor, nullptr);
    ASSERT_TRUE(frmEditor->isVisible());
    typeInto(frmEditor->edtAddress, e.address);
    leave(frmEditor->edtAddress);
    pick(frmEditor->cmbRW, e.read ? 1 : 0);
    pick(frmEditor->cmbStop, e.stop ? 0 : 1);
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
    QTest::mouseDClick(form->edtSequence, Qt::LeftButton);
    ASSERT_NE(frmSequenceEditor, nullptr);
    ASSERT_TRUE(frmSequenceEditor->isVisible());
    for (int c = 0; c < cells.size(); ++c)
        typeCell(frmSequenceEditor->grdSequencer, c, cells[c]);
    click(frmSequenceEditor->btnClose);
}

QWidget* ExpertFixture::cellEditor(QTableWidget* grid) {
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

void ExpertFixture::openCell(QTableWidget* grid, int column) {
    grid->setCurrentCell(0, column);
    // Moving onto a cell opens its editor; a cell already current is opened.
    if (!cellEditor(grid)) grid->edit(grid->currentIndex());
}

void ExpertFixture::typeCells(QTableWidget* grid, int column, const QString& chars) {
    openCell(grid, column);
    for (const QChar c : chars) {
        QWidget* editor = cellEditor(grid);
        ASSERT_NE(editor, nullptr) << "no cell editor for " << c.toLatin1();
        QTest::keyClicks(editor, QString(c));
    }
}

void ExpertFixture::typeCell(QTableWidget* grid, int column, const QString& text) {
    openCell(grid, column);
    QWidget* editor = cellEditor(grid);
    ASSERT_NE(editor, nullptr);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace);
    else
        QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over once the key has been handled.
    QCoreApplication::processEvents();
}

std::vector<uint8_t> ExpertFixture::stored(int m, std::size_t n) const {
    const expert::MessageRecord& r = form->I2C_Message_Data(m);
    return {r.begin(), r.begin() + static_cast<std::ptrdiff_t>(n)};
}

QString ExpertFixture::text(int row, int column) const {
    return form->cell(row, column);
}
