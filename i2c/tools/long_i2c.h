#pragma once
// The user-definable device: the tool window for any I2C slave with up to 256
// byte registers chosen by a one-byte register number. A 16 x 16 grid holds
// the register values; Write, Read Byte, Write All and Read All move one
// register or all of them, all in one block transfer or one register per
// transfer ("Byte Mode"). Its definition (name, address, register count,
// descriptions) comes from the definition dialog or a definition file.
//
// The unit's state lives for the whole run; the dialogs and register editor
// windows read and write it directly.

#include "i2c/core/panel_base.h"
#include "i2c/tools/definition_file.h"
#include "i2c/tools/device_dialog.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/transfer_lock.h"
#include "platform/widgets/binding.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QCloseEvent;
class QDialog;
class QLabel;
class QMenu;
class QPagedPaintDevice;
class QPushButton;
class QTableWidget;
namespace ui {
class AppSettings;
class PanelMenus;
} // namespace ui
namespace widgets {
class HexEdit;
class KeyFilter;
using HexKeyFilter = KeyFilter;
} // namespace widgets

class TfrmLongI2C;

extern TfrmLongI2C* frmLongI2C;
extern int32_t CurrentRow; // grid row of the selected cell, 1 to 16
extern int32_t CurrentCol; // grid column, 1 to 16
extern int32_t CurrentRegister;
extern uint8_t DeviceAddress; // 8-bit slave address
extern int32_t MaxRegister;   // highest register in use, 0 to 255
extern std::array<QString, definition::kRegisterCount> RegisterDescriptions;
extern bool DeviceChanged;         // changes not saved yet
extern QString DefinitionFileName; // the file Save writes to
// Recent definition files, most recent first, and whether the list changed
// since it was loaded.
extern QStringList MRUList;
extern bool MRUChanged;

class TfrmLongI2C : public TPanelForm, public ui::CloseQuestion {
    Q_OBJECT
  public:
    explicit TfrmLongI2C(QWidget* parent = nullptr);
    ~TfrmLongI2C() override;

    ui::PanelMenus* menus = nullptr;
    QMenu* mnuLongI2C = nullptr; // File
    QAction* mnuDefine = nullptr;
    QAction* mnuLoad = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuSaveASCII = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuClose = nullptr;
    QAction* mnuCloseAll = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuMRUSeparator = nullptr;
    std::array<QAction*, 4> mru{}; // mru1 to mru4
    QMenu* mnuEdit = nullptr;
    QAction* mnuEditCurrentDevice = nullptr;
    QAction* mnuEditCurrentCell = nullptr;
    QAction* mnuResetGrid = nullptr;
    QMenu* mnuGridPopup = nullptr;
    QAction* mnuEditCurrentDevicePopup = nullptr;
    QAction* mnuEditCurrentCellPopup = nullptr;

    QTableWidget* stgMemory = nullptr;
    widgets::HexEdit* edtAddress = nullptr;
    QLabel* pnlRegister = nullptr;
    QPushButton* btnWriteOne = nullptr;
    QPushButton* btnReadOne = nullptr;
    QPushButton* btnWrite = nullptr;
    QPushButton* btnRead = nullptr;
    QCheckBox* chbOneAtATime = nullptr;
    QPushButton* btnSlider = nullptr;
    QPushButton* btnSpin = nullptr;
    QPushButton* btnBits = nullptr;

    // The cell of a register: its text, empty when the grid has no such cell.
    QString cellText(int reg) const;
    void setCellText(int reg, const QString& text);
    // Selects the register's cell (column, then row), which runs
    // stgMemoryClick; false when the grid has no such cell.
    bool selectRegister(int reg);
    int registerRows() const;
    void setRegisterRows(int rows);
    // The cells' background: registers in use in the grid's band colours,
    // the others grey (`above` given) or as given.
    void colourCells(const QColor& inUse, const QColor& above);
    void bandCells();
    // The definition and Edit Register dialogs: while any of them is open,
    // File, Edit and the grid pop-up's dialog commands are off, so that
    // nothing replaces the device a dialog writes into on OK and no command
    // fills an open dialog again. One is open at a time; it reports here as
    // it goes, and the commands come back.
    void dialogClosed(const QDialog* dialog);

    // The device as the window holds it, and the reverse.
    definition::Device device() const;
    void applyDevice(const definition::Device& device);

    bool CheckAddress();
    void stgMemoryClick();
    void edtAddressChange();
    void edtAddressExit();

    void btnWriteOneClick();
    void btnReadOneClick();
    void btnReadClick();
    void btnWriteClick();
    void ReadAllBytes();
    void ReadOneByteAtATime();
    void WriteAllBytes();
    void WriteOneByteAtATime();

    void CreatefrmSliderClick();
    void frmSpinClick();
    void mnuBitWiseClick();
    void ResetGridClick();

    void mnuDefineClick();
    void mnuEditCurrentDeviceClick();
    void mnuEditCurrentCellClick();
    void mnuLoadClick();
    // True when the device was written.
    bool mnuSaveClick();
    bool mnuSaveAsClick();
    void mnuSaveASCIIClick();
    void mnuPrintClick();
    // The device data on `page`; false when nothing could be drawn there.
    bool printDevice(QPagedPaintDevice& page) const;
    void mru1Click(QAction* Sender);
    void mnuCloseClick();
    void mnuCloseAllClick();
    void mnuExitClick();

    void LoadMRU();
    void DisplayMRU();
    void UpdateMRU(const QString& filename);
    void WriteMRU();

    // Releases every open register editor window: run by whatever replaces
    // the device, so that none writes into the device that follows.
    static void releaseEditors();

    // The save dialog's file name, kept between its uses.
    QString saveAsFileName;

    // "Would you like to save this device?" while it is changed or its open
    // dialog holds typed input (a cell being edited too), which a Yes takes
    // into the device before it saves; false keeps the window and the dialog
    // (a Yes whose save did not happen, input the dialog could not take). A
    // new device typed into its dialog and never confirmed with OK is asked
    // nothing: the window stays with the dialog in front.
    bool askToClose() override;

    // "Save changes?" before another definition replaces this one (a cell
    // still being edited counts): false when the user wanted a save that did
    // not happen (the definition stays).
    bool saveChangesFirst();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // DeviceAddress and the edit that shows it, set together.
    void showAddress(uint8_t address);
    void buildMenus();
    void buildControls();
    void startUp();
    // The file's definition in place of the device; false (after its message)
    // when the file cannot be read, and the device stays.
    bool readDefinition(const QString& path);
    bool saveDefinition(const QString& path, bool eraseRegisterData);
    // A cell's value for a transfer; shows the conversion error when it is
    // not hexadecimal.
    bool cellValue(int reg, uint8_t& value);
    bool collectValues(std::vector<uint8_t>& values);
    // One register by the "Read Byte" frame into its cell; false when the
    // frame did not go out whole.
    bool readRegister(int reg, uint8_t& status);
    void showMessageItem(const QString& html);

    // A value still in the grid's cell editor goes into its cell, as leaving
    // the cell would, before a command saves, shows or replaces the device.
    void takeGridEdit();
    void dialogOpened(TDeviceDialog* dialog);
    void setFileAndEditEnabled(bool enabled);
    // Brings the open dialog to the front; false when none is open.
    bool raiseOpenDialog();

    widgets::HexKeyFilter* keyFilter_ = nullptr;
    // The one dialog of the device open now, if any.
    QPointer<TDeviceDialog> openDialog_;
    widgets::Binding readOneBinding_;
    std::unique_ptr<ui::AppSettings> mruSettings_;
    QString openFileName_;
};

// The device window switched off for the length of a transfer, and on again
// on every way out; it stays the current child all the while.
class DeviceWindowDisabled {
  public:
    DeviceWindowDisabled();

  private:
    ui::TransferLock lock_;
};

// The conversion error of a text that is not a hexadecimal number.
void showConversionError(const QString& text);

// The Device-menu command: shows the window, creating it when there is none.
void openUserDefinableDevice();
