#pragma once
// The SPI expert mode on the emulated bench: a 2 MB flash answers on the SPI
// bus, the window is opened from the Device menu, and every pause moves
// virtual time and is recorded. Helpers do what a user does: click grid rows,
// fill in the message editor, type the sequence.

#include "platform/ui/delay.h"
#include "tests/emulator/chips/spi_memories.h"
#include "tests/spi/serevo_fixture.h"
#include "tests/support/expert_steps.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class QTableWidget;
class QWidget;
namespace serevo {
class TfrmMessage;
}

class SpiExpertFixture : public SerevoFixture, protected ExpertSteps {
  protected:
    void SetUp() override;
    void TearDown() override;

    serevo::TfrmMessage* openExpert();

    // Clicks a grid row (from 1) and double-clicks it; the editor takes the
    // bytes (hex digits, two a byte, no commas), the delay and the notes and
    // is closed with its button.
    void editMessage(int gridRow, const QString& bytes, int delay = 0, const QString& notes = {});
    void selectRow(int gridRow);
    void doubleClickRow(int gridRow);
    void typeSequence(const QStringList& cells);
    static void click(QWidget* button);

    QString text(int gridRow, int column) const;
    std::vector<Bytes> transfers() const; // the 0x61 frames in the log
    QString shown() const { return itemText(serevo::TfrmMain::sbMessage); }
    QString path(const QString& name) const { return dir.filePath(name); }

    serevo::TfrmMessage* form = nullptr;
    std::shared_ptr<emu::Adapter> adapter;
    std::shared_ptr<emu::SpiMemorySlave> flash;
    std::vector<uint32_t> waits;
    std::function<void(uint32_t)> onWait;
    std::unique_ptr<ui::DelayScope> delay;
    QTemporaryDir dir;
};
