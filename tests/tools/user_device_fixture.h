#pragma once
// The main window on the emulated bench with the user-definable device open
// and a chip of 256 registers at 0xA0 (register i holds i XOR 0x5A at start).

#include "i2c/tools/long_i2c.h"
#include "platform/widgets/hex_edit.h"
#include "tests/emulator/register_file_slave.h"
#include "tests/panels/panel_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

// A device of 8 registers at 40, whose register 05 holds AA ("Other five"):
// a definition file for File > Open over the device at A0.
inline constexpr char kOtherDeviceFile[] = "[Device Data]\r\n"
                                           "Address=40\r\n"
                                           "MaxRegister=7\r\n"
                                           "Name=Other\r\n"
                                           "\r\n"
                                           "[Register Data]\r\n"
                                           "5=AA\r\n"
                                           "\r\n"
                                           "[Register Description]\r\n"
                                           "5=Other five\r\n";

// The ways the user closes the device window: File > Close, File > Close
// All, File > Exit, its close box, the main window's close box.
enum class CloseWay { Close, CloseAll, Exit, CloseBox, MainWindowClose };

inline const char* nameOf(CloseWay way) {
    static const char* const names[] = {"Close", "CloseAll", "Exit", "CloseBox", "MainWindowClose"};
    return names[int(way)];
}

// Whether the way ends the program too.
inline bool closesTheProgram(CloseWay way) {
    return way == CloseWay::Exit || way == CloseWay::MainWindowClose;
}

class UserDeviceFixture : public PanelFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Clicks the Device-menu item; the window it shows.
    TfrmLongI2C* openDevice();
    // Clicks the register's cell as a user would.
    void clickCell(int reg);
    // Types a value into the register's cell and leaves it with Enter.
    void typeCell(int reg, const QString& text);
    // Sets the register count through Edit > Current Device and OK.
    void defineRegisters(int count);
    // Types a value into a row of the open definition dialog's grid and
    // leaves it with Enter.
    static void typeDefinitionValue(int row, const QString& text);
    // F2 on the grid's current cell, the text over what it held, Return.
    static void typeIntoCurrentCell(QTableWidget* grid, const QString& text);
    // The same without Return: the cell is not left. Its editor, null when
    // none opened.
    static QLineEdit* typeWithoutLeaving(QTableWidget* grid, const QString& text);
    // A close whose question is answered Yes and whose save dialog is
    // cancelled: asked once, every answer used.
    void closeWithSaveCancelled(const std::function<void()>& close, const QString& question,
                                const std::string& name);
    // Closes the device window the way given; the deferred deletions run.
    void closeDeviceBy(CloseWay way);
    // What the message item shows.
    QString message() const { return shownStatus(); }
    // The recent files the window's File menu shows, in order.
    QStringList recentCaptions() const;
    QString file(const char* name) const { return dir.filePath(QLatin1String(name)); }
    static QByteArray readAll(const QString& path);
    static void writeAll(const QString& path, const QByteArray& bytes);

    std::shared_ptr<emu::RegisterFileSlave> chip;
    TfrmLongI2C* device = nullptr;
    QTemporaryDir dir;
};

using Frame = std::vector<uint8_t>;
