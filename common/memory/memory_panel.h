#pragma once
// The common base of every memory panel of both programs: the hex and ASCII
// grids over one byte image, the key filter, the address label, Fill, Copy
// Block, the checkerboards, the verify comparison, the progress display, the
// transfer guard and the File menu with its "Save changes?" question. A panel
// adds its chip settings and its transfers (the btn...Click overrides).

#include "common/dialogs/goto.h"
#include "common/memory/image_codecs.h"
#include "platform/ui/mdi_child.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class MemoryHost;
class TransferProgress;
class MemoryImage;
class MemoryGridModel;
class MemoryGridView;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBox;
class QLayout;
class QVBoxLayout;
namespace ui {
class PanelMenus;
}

// File types in the order of the dialogs' filter; the filter index picks one.
enum class MemFileKind { Bin = 1, Hex = 2, Mem = 3, Csv = 4 };
enum class MemLayout { Small, Large };

inline const QString kMemoryFileFilter =
    QStringLiteral("bin files (*.bin)|*.bin|hex files (*.hex)|*.hex|mem files (*.mem)|*.mem|csv "
                   "files (*.csv)|*.csv");

// How one panel class differs from the others in the shared behaviour.
struct MemoryPanelStyle {
    int deviceSize = 4096;
    bool twoByteAddress = true;      // 4-digit address label, .mem layout, guard disables the grid
    int copyEditDigits = 3;          // minimum digits of the copy edits after editing
    QString hexErrorPrefix;          // put before "Invalid Hex File"
    bool hexErrorWhiteOnRed = false; // the hex reader's failures white on a red field
    enum class FileMessage { Clear, ResetWarning, Keep };
    FileMessage fileMessage = FileMessage::Clear; // what Open and Save As do to sbMessage first
    QString openTitle = QStringLiteral("Open EEPROM File");
    QString saveTitle = QStringLiteral("Save EEPROM Data As");
    QString openDefaultExt = QStringLiteral("mem");
    bool hexClickSelectsText = true; // a click in the hex grid also selects the ASCII cell
    QString saveDefaultExt = QStringLiteral("mem");
    // The file types the dialogs offer, in the order of their filter.
    std::vector<MemFileKind> fileKinds = {MemFileKind::Bin, MemFileKind::Hex, MemFileKind::Mem,
                                          MemFileKind::Csv};
    bool slaveAddress = true; // the slave-address box (I2C chips)
    bool asciiGrid = true;
    bool copyBlock = true;
    bool goTo = true;        // Edit "Go To Byte ..." (two-byte panels)
    bool changedMark = true; // edits are tracked and "Save changes?" asked at close
    int progressWidth = 250; // sbMessage's width, given to sbProgress while a transfer runs
    QString tooLargeMessage = QStringLiteral("Data file bigger than device.");
    std::string verifyExpectedLabel = "Correct value=0x";
    // edtFrom and edtTo are padded on leaving them as the fill value is.
    bool padFillRange = false;
    // sbMessage after Close All; empty: cleared.
    QString closeAllMessage;
    // The sections of a navigation bar on the left, top to bottom, with the
    // grids to its right; none: the controls stand in one column right of
    // the grids.
    enum class Section { DeviceSetup, Edit, ReadWrite };
    std::vector<Section> navigation;
};

class MemoryPanel : public QWidget, public GoToTarget, public ui::CloseQuestion {
    Q_OBJECT
  public:
    MemoryPanel(MemoryHost* host, const MemoryPanelStyle& style, QWidget* parent = nullptr);
    ~MemoryPanel() override;

    const MemoryPanelStyle& style() const { return style_; }
    MemoryHost* host() const { return host_; }
    MemLayout memLayout() const {
        return style_.twoByteAddress ? MemLayout::Large : MemLayout::Small;
    }

    // The image as the grids show it. committedImage() first commits a cell being
    // edited, so every operation that reads the image calls it.
    MemoryImage* image() const { return image_; }
    std::span<const uint8_t> committedImage();
    std::size_t deviceSize() const;

    // Commits the cell being edited and the edits' formatting.
    void commitEdits();

    // Gives a fill or copy edit its length and, where `text` is not null, its
    // text. The edit holds its whole text all the same, growing where the
    // text is the longer (a form text of four digits in a 3-character edit).
    static void presetEdit(QLineEdit* edit, int length, const char* text);

    // The changed mark of this panel.
    bool changed() const { return changed_; }
    void setChanged(bool changed) { changed_ = changed; }

    // Address of the byte operations (lblWordAddress).
    uint32_t wordAddress() const;
    // Shows an address text in lblWordAddress and, where there is one,
    // lblWordAddress2.
    void setWordAddressText(const QString& text);

    // Moves the hex grid's cursor to an address (the ASCII grid follows) and makes
    // the hex grid the active control; the address label stays.
    void goToByte(std::size_t address) override;
    QWidget* goToWidget() override { return this; }
    std::size_t goToSize() const override { return deviceSize(); }

    // Loads or saves a file of a kind; false (and the reason shown) on failure.
    bool loadFile(const QString& path, MemFileKind kind);
    bool saveToFile(const QString& path, MemFileKind kind);

    // Compares bytes read from the chip with the image from `start`; on a
    // difference shows the error box and returns 153, else 0.
    uint8_t compareBlock(std::size_t start, std::span<const uint8_t> read);
    // The Verify button's report: 65 for 0, else the result.
    void showVerifyResult(uint8_t result);

    // Progress display in the main window's status bar (TransferProgress).
    void progressStart();
    void progressPosition(int percent);
    void progressEnd(uint8_t status);
    std::unique_ptr<TransferProgress> startProgress();
    // A text in sbMessage, repainted at once.
    void showMessage(const QString& html);

    // While a guard lives the transfer buttons do nothing; two-byte panels also
    // disable the hex grid. The panel cannot be closed meanwhile.
    class TransferGuard {
      public:
        explicit TransferGuard(MemoryPanel& panel);
        ~TransferGuard();
        TransferGuard(const TransferGuard&) = delete;
        TransferGuard& operator=(const TransferGuard&) = delete;

      private:
        QPointer<MemoryPanel> panel_;
    };
    bool busy() const { return busy_ > 0; }

    // .mem settings of the panel; panels with a page size and write time add them.
    virtual memfile::MemSettings memSettings() const;
    virtual void applyMemSettings(const memfile::MemSettings& settings);

    // Components.
    ui::PanelMenus* menus = nullptr;
    QMenu* File1 = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuClose = nullptr;
    QAction* mnuCloseAll = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* Edit1 = nullptr;
    QAction* mnuCheckerboard = nullptr;
    QAction* mnuInvCheckerboard = nullptr;
    QAction* mnuGoTo = nullptr; // two-byte panels only

    MemoryGridView* stgMemory = nullptr;
    MemoryGridView* stgText = nullptr;
    QLabel* lblDeviceSize = nullptr;
    QLabel* lblWordAddress = nullptr;
    QLabel* lblWordAddress2 = nullptr; // the Edit section's copy (navigation bar only)
    QToolBox* navBar = nullptr;        // panels with a navigation bar only
    QComboBox* cmbAddress = nullptr;
    QPushButton* btnReadOne = nullptr;
    QPushButton* btnRead = nullptr;
    QPushButton* btnWriteOne = nullptr;
    QPushButton* btnWrite = nullptr;
    QPushButton* btnVerify = nullptr;
    QPushButton* btnFill = nullptr;
    QLineEdit* edtFillFrom = nullptr; // edtFrom in the one-byte panels
    QLineEdit* edtFillTo = nullptr;   // edtTo
    QLineEdit* edtFillWith = nullptr; // edtPreset
    QPushButton* btnCopy = nullptr;
    QLineEdit* edtCopyStart = nullptr;
    QLineEdit* edtCopyEnd = nullptr;
    QLineEdit* edtTargetStart = nullptr;
    // Panels put their own settings here.
    QVBoxLayout* settingsLayout = nullptr;

  public slots:
    void mnuOpenClick();
    void mnuSaveAsClick();
    void mnuCloseClick();
    void mnuCloseAllClick();
    void mnuExitClick();
    void btnFillClick();
    void btnCopyClick();
    void CheckerboardClick();
    void InvCheckerboardClick();
    virtual void mnuGoToClick();

    // Transfers, run only while no guard is held.
    virtual void btnReadOneClick() {}
    virtual void btnReadClick() {}
    virtual void btnWriteOneClick() {}
    virtual void btnWriteClick() {}
    virtual void btnVerifyClick() {}

    // "Save changes?" while the image is changed; false keeps the panel.
    bool askToClose() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void FormActivate();

  private:
    void buildMenus();
    void buildGrids();
    void buildControls();
    // The controls in one column right of the grids, or in the navigation
    // bar's sections left of them.
    void layOutFlat(QLayout* size, QLayout* address, QLayout* word, QLayout* fill, QLayout* copy);
    void layOutNavigation(QLayout* size, QLayout* address, QLayout* word, QLayout* fill,
                          QLayout* copy);
    void connectTransfer(QPushButton* button, void (MemoryPanel::*handler)());
    void currentCellChanged(MemoryGridView* from, const QModelIndex& current);
    // Puts an edited copy of the image in place and sets the changed mark when
    // it differs.
    void applyEdit(std::vector<uint8_t> bytes);
    void clearMessageForFile();
    void reportLoadError(const memfile::Error& error, MemFileKind kind);
    bool closeFromMenu();
    QString fileFilter() const;
    QString extensionOf(int filterIndex) const;
    int indexOfExtension(const QString& ext) const;
    MemFileKind kindOf(int filterIndex) const;
    bool numberOf(QLineEdit* edit, uint32_t& value);
    bool keyAllowed(QObject* watched, QEvent* event) const;
    // The fill edits padded on leaving them.
    std::vector<QLineEdit*> fillPadded() const;
    // A fill edit padded as a hex cell is, and a copy edit's number with the
    // panel's digits; each edit grows to show them whole.
    void padFillEdit(QLineEdit* edit);
    void padCopyEdit(QLineEdit* edit);
    QString hexErrorHtml(const QString& text) const;

    MemoryHost* host_;
    MemoryPanelStyle style_;
    MemoryImage* image_ = nullptr;
    MemoryGridModel* hexModel_ = nullptr;
    MemoryGridModel* textModel_ = nullptr;
    bool changed_ = false;
    int busy_ = 0;
    bool syncing_ = false;
    bool placing_ = false; // moving the cursor without touching the address label
    int openIndex_ = 3;
    int saveIndex_ = 3;
    QString openExt_;
    QString saveExt_ = QStringLiteral("mem");
    QString fileName_;
    std::unique_ptr<TransferProgress> progress_;
};
