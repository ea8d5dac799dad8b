#pragma once
// The SPI flash programming panel (2 to 16 MB, three address bytes): it has no
// grid; it programs the chip page by page straight from a raw image file,
// verifies the chip against that file and erases the whole chip. The file is
// read a page at a time, so a 16 MB image costs no more memory than a page.

#include "platform/ui/mdi_child.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
namespace ui {
class PanelMenus;
}

namespace serevo {

class InstructionSet;

class TfrmLargeFlash : public QWidget, public ui::CloseQuestion {
    Q_OBJECT
  public:
    TfrmLargeFlash();

    // The data file of this panel (empty until one is opened) and its size.
    const QString& dataFile() const { return dataFile_; }

    // Opens a data file as File Open does after its dialog; false (and the
    // reason shown) when it is refused.
    bool openDataFile(const QString& path);
    bool busy() const { return busy_; }
    // A transfer under way keeps the panel: it must not lose its window.
    bool askToClose() override { return !busy_; }

    ui::PanelMenus* menus = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuClose = nullptr;
    QAction* mnuCloseAll = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuEraseDevice = nullptr;

    QLabel* lblDeviceSize = nullptr;
    QComboBox* cmbPageSize = nullptr;
    QSpinBox* spnCycleTime = nullptr;
    QLabel* lblFileName = nullptr;
    QLabel* lblFileLocation = nullptr;
    QLabel* lblFileSize = nullptr;
    InstructionSet* instructions = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QPushButton* btnWrite = nullptr;
    QPushButton* btnVerify = nullptr;

  public slots:
    void mnuOpenClick();
    void mnuCloseClick();
    void mnuCloseAllClick();
    void mnuExitClick();
    void btnWriteClick();
    void btnVerifyClick();
    void btnWriteBEClick();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    uint8_t writeAll();
    uint8_t Verify();
    // Closes the panel's own MDI child, or the panel.
    bool closeFromMenu();

    QString dataFile_;
    bool busy_ = false;
};

extern QPointer<TfrmLargeFlash> frmLargeFlash;

} // namespace serevo
