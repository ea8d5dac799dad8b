#pragma once
// The expert mode on the emulated bench: a 256-byte RAM answers at A0, the
// window is opened from the Device menu, and every pause moves virtual time and
// is recorded. Helpers do what a user does: click rows, double-click them,
// type into the editors, pick list entries.

#include "platform/ui/delay.h"
#include "tests/emulator/chips/i2c_memories.h"
#include "tests/panels/panel_fixture.h"
#include "tests/support/expert_steps.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class QTableWidget;
class QWidget;
class TfrmMessage;
class TfrmEditor;

class ExpertFixture : public PanelFixture, protected ExpertSteps {
  protected:
    void SetUp() override;
    void TearDown() override;

    TfrmMessage* openExpert();

    // What the message editor is given for a row.
    struct Edit {
        QString address = QStringLiteral("A0");
        bool read = false;
        bool stop = true;
        QString data = QStringLiteral("00"); // hex digits, two per byte, no commas
        int delay = 0;
        QString notes;
    };
    // Clicks the row, double-clicks it to open the editor, fills it in and
    // presses "Close Editor".
    void editRow(int row, const Edit& edit);
    // Clicks the row's Address cell, as a user selecting it.
    void selectRow(int row);
    void doubleClickRow(int row);
    // Opens the sequence editor, types the cells from the first and presses OK.
    void typeSequence(const QStringList& cells);

    // The first n bytes of the stored frame of message m.
    std::vector<uint8_t> stored(int m, std::size_t n) const;
    QString text(int row, int column) const;
    QString path(const QString& name) const { return dir.filePath(name); }

    TfrmMessage* form = nullptr;
    std::shared_ptr<emu::MemoryChip> ram;
    std::vector<uint32_t> waits;          // every pause, in ms
    std::function<void(uint32_t)> onWait; // runs at each pause, after it is recorded
    std::unique_ptr<ui::DelayScope> delay;
    QTemporaryDir dir;
};
