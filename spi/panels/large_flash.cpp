/*
 * Implements the large flash panel, which programs a chip straight from a binary file rather than
 * an in-memory grid, with three address bytes. Opening a file only checks it and records its path
 * and size; writeAll and Verify reopen the file each time and stream it page by page or in
 * 256-byte blocks, so changes made to the file between clicks are picked up. busy_ is set for the
 * length of either transfer, and while it is set the buttons, the group-box click and closing do
 * nothing. Opcodes come from the shared InstructionSet block, and the Edit menu's erase runs its
 * bulk-erase slot.
 */
#include "spi/panels/large_flash.h"

#include "common/adapter/status.h"
#include "common/memory/buffer_ops.h"
#include "common/memory/file_io.h"
#include "common/memory/qt_path.h"
#include "common/memory/transfer_progress.h"
#include "platform/ui/delay.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/panel_menus.h"
#include "platform/ui/status_bar.h"
#include "platform/widgets/key_filter.h"
#include "spi/core/main.h"
#include "spi/core/transfer.h"
#include "spi/panels/instruction_set.h"
#include "spi/panels/page_frame.h"
#include "spi/panels/spi_memory_panel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>
#include <optional>

#include <unistd.h>

namespace serevo {

// QPointer becomes null when the panel it names is destroyed.
QPointer<TfrmLargeFlash> frmLargeFlash;

namespace {

// Verify reads and compares the chip in blocks of this many bytes.
constexpr std::size_t kBlock = 256;
// Three address bytes reach 16 MiB; a larger image would wrap onto its start.
constexpr qint64 kMaxImage = 16 * 1024 * 1024;

// Starts from the default hints and renames the WRDI, Read and Write ones; bulk erase is enabled
// with a label hint while the button hint stays empty.
InstructionSetTexts flashTexts() {
    InstructionSetTexts t;
    t.hints[1] = "Reset Write Enable Latch";
    t.hints[4] = "Read Op Code";
    t.hints[5] = "Write/Program Op Code";
    t.bulkErase = true;
    t.bulkEraseLabelHint = "Erase All Sectors in Memory Array";
    return t;
}

// Opens the data file for reading, or shows why not. Only a plain file is
// opened: a named pipe put in its place would hold the panel until someone
// wrote to it.
bool openForReading(QFile& file, const QString& path) {
    // openPlainFile yields a descriptor or an error carrying its message; on success QFile takes
    // the descriptor and closes it itself through AutoCloseHandle.
    const auto fd = memfile::openPlainFile(memfile::pathOf(path));
    if (!fd) {
        ui::message(QString::fromStdString(fd.error().message), ui::Buttons::Ok, ui::Icon::Error);
        return false;
    }
    if (!file.open(fd.value(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd.value());
        ui::message(QStringLiteral("Cannot open ") + path + QStringLiteral(": ") +
                        file.errorString(),
                    ui::Buttons::Ok, ui::Icon::Error);
        return false;
    }
    return true;
}

// Names the label and hands it back, so creating and naming fit in one expression.
QLabel* named(QLabel* label, const char* name) {
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

TfrmLargeFlash::TfrmLargeFlash() {
    menus = new ui::PanelMenus(this);
    QMenu* file = menus->addFileMenu(QStringLiteral("&File"));
    mnuOpen = file->addAction(QStringLiteral("Open"), this, &TfrmLargeFlash::mnuOpenClick);
    mnuClose = file->addAction(QStringLiteral("Close"), this, &TfrmLargeFlash::mnuCloseClick);
    mnuCloseAll =
        file->addAction(QStringLiteral("Close All"), this, &TfrmLargeFlash::mnuCloseAllClick);
    file->addSeparator();
    mnuExit = file->addAction(QStringLiteral("E&xit"), this, &TfrmLargeFlash::mnuExitClick);
    QMenu* edit = menus->addMenu(QStringLiteral("&Edit"));
    // The Edit menu item goes through the same bulk-erase slot as the button, write enable first.
    mnuEraseDevice = edit->addAction(QStringLiteral("Erase entire device"), this,
                                     &TfrmLargeFlash::btnWriteBEClick);

    auto* device = new QGroupBox(QStringLiteral("Device Information"), this);
    // writeAll reads its size limit from this label's text, so it must hold the device size in
    // bytes before a write; with the starting 0 any non-empty file counts as too large.
    lblDeviceSize = named(new QLabel(QStringLiteral("0"), device), "lblDeviceSize");
    cmbPageSize = new QComboBox(device);
    cmbPageSize->setObjectName(QStringLiteral("cmbPageSize"));
    // The page size is parsed from the combo's text at write time; index 0 makes 64 the default.
    cmbPageSize->addItems({QStringLiteral("64"), QStringLiteral("128"), QStringLiteral("256")});
    cmbPageSize->setCurrentIndex(0);
    spnCycleTime = new QSpinBox(device);
    spnCycleTime->setObjectName(QStringLiteral("spnCycleTime"));
    // The write time in milliseconds, waited after each page.
    spnCycleTime->setRange(0, 100);
    spnCycleTime->setValue(5);
    auto* deviceGrid = new QGridLayout(device);
    deviceGrid->addWidget(new QLabel(QStringLiteral("Device Size (B):"), device), 0, 0);
    deviceGrid->addWidget(lblDeviceSize, 0, 1);
    deviceGrid->addWidget(new QLabel(QStringLiteral("Page Size"), device), 1, 0);
    deviceGrid->addWidget(cmbPageSize, 1, 1);
    deviceGrid->addWidget(new QLabel(QStringLiteral("Write Time (ms)"), device), 2, 0);
    deviceGrid->addWidget(spnCycleTime, 2, 1);

    auto* fileBox = new QGroupBox(QStringLiteral("File Information"), this);
    lblFileName = named(new QLabel(QStringLiteral("-"), fileBox), "lblFileName");
    lblFileLocation = named(new QLabel(QStringLiteral("-"), fileBox), "lblFileLocation");
    lblFileSize = named(new QLabel(QStringLiteral("0"), fileBox), "lblFileSize");
    auto* fileGrid = new QGridLayout(fileBox);
    fileGrid->addWidget(new QLabel(QStringLiteral("File name :"), fileBox), 0, 0);
    fileGrid->addWidget(lblFileName, 0, 1);
    fileGrid->addWidget(new QLabel(QStringLiteral("File location :"), fileBox), 1, 0);
    fileGrid->addWidget(lblFileLocation, 1, 1);
    fileGrid->addWidget(new QLabel(QStringLiteral("File Size (B) :"), fileBox), 2, 0);
    fileGrid->addWidget(lblFileSize, 2, 1);
    lblFileLocation->setMinimumWidth(200);

    instructions = new InstructionSet(flashTexts(), this);

    GroupBox4 = new QGroupBox(this);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    btnWrite = new QPushButton(QStringLiteral("Write All"), GroupBox4);
    btnWrite->setObjectName(QStringLiteral("btnWrite"));
    btnVerify = new QPushButton(QStringLiteral("Verify"), GroupBox4);
    btnVerify->setObjectName(QStringLiteral("btnVerify"));
    auto* buttons = new QHBoxLayout(GroupBox4);
    buttons->addWidget(btnWrite);
    buttons->addWidget(btnVerify);
    // The filter lets a left click on the box itself start Write All; see eventFilter.
    GroupBox4->installEventFilter(this);
    connect(btnWrite, &QPushButton::clicked, this, &TfrmLargeFlash::btnWriteClick);
    connect(btnVerify, &QPushButton::clicked, this, &TfrmLargeFlash::btnVerifyClick);

    auto* left = new QVBoxLayout;
    left->addWidget(device);
    left->addWidget(fileBox);
    left->addWidget(GroupBox4);
    left->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(instructions, 0, Qt::AlignTop);
    columns->addStretch();
    auto* top = new QVBoxLayout(this);
    top->addLayout(columns);

    ui::onActivation(this, [] { frmMain->memoryResetWarning(); });
    (new widgets::HexKeyFilter(this))->install();
    // Without a main window or memory area the panel shows as a top-level window.
    if (QMdiArea* area = frmMain ? frmMain->memoryMdiArea() : nullptr)
        ui::addMdiChild(area, this);
    else
        show();
}

// ---- Files

void TfrmLargeFlash::mnuOpenClick() {
    frmMain->memoryResetWarning();
    ui::FileDialogSetup setup;
    setup.title = QStringLiteral("Open EEPROM File");
    setup.filter = QStringLiteral("bin files (*.bin)|*.bin");
    setup.defaultExt = QStringLiteral("bin");
    setup.mustExist = true;
    // When no file comes back, the current data file stays as it was.
    const auto chosen = ui::openFile(this, setup);
    if (chosen) openDataFile(chosen->fileName);
}

// Opens the file and checks it against kMaxImage before recording anything, so a refused file
// leaves the previous path and labels in place; the QFile closes when it goes out of scope.
bool TfrmLargeFlash::openDataFile(const QString& path) {
    const QFileInfo info(path);
    QFile file;
    if (!openForReading(file, path)) return false;
    if (file.size() > kMaxImage) {
        ui::message(QStringLiteral("Data file larger than 16 MB"), ui::Buttons::Ok,
                    ui::Icon::Error);
        return false;
    }
    dataFile_ = info.absoluteFilePath();
    setWindowTitle(dataFile_);
    lblFileName->setText(info.fileName());
    // Elided in the middle to the label's 200-pixel minimum width, so both ends of the folder path
    // stay visible.
    lblFileLocation->setText(lblFileLocation->fontMetrics().elidedText(
        QDir::toNativeSeparators(info.absolutePath()), Qt::ElideMiddle, 200));
    lblFileSize->setText(QString::number(file.size()));
    return true;
}

// ---- Transfers

void TfrmLargeFlash::btnWriteClick() {
    // A click while a transfer runs is dropped.
    if (busy_) return;
    const uint8_t status = writeAll();
    // 0 means a refusal already explained in a message box, so nothing more is shown.
    if (status != 0) frmMain->ErrorMessage(status);
}

// 0 when it was refused before anything was sent (the reason already shown).
uint8_t TfrmLargeFlash::writeAll() {
    // Every check below runs before any frame goes out, and each failure returns 0 after its
    // message box.
    if (dataFile_.isEmpty()) {
        ui::message(QStringLiteral("Data file not specified"), ui::Buttons::Ok, ui::Icon::Error);
        return 0;
    }
    const auto wren = InstructionSet::opcode(instructions->edtWREN);
    if (!wren) return 0;
    const auto write = InstructionSet::opcode(instructions->edtWriteOpCode);
    if (!write) return 0;
    // toUInt yields 0 for text that is not a number, which the page check below refuses.
    const std::size_t page = cmbPageSize->currentText().toUInt();
    const auto timeMs = static_cast<uint32_t>(spnCycleTime->value());
    QFile file;
    if (!openForReading(file, dataFile_)) return 0;
    // The file as it is now, not as it was when opened.
    const qint64 size = file.size();
    lblFileSize->setText(QString::number(size));
    // Both limits apply: the device size in the label and the 16 MiB reach of three address bytes.
    if (size > lblDeviceSize->text().toLongLong() || size > kMaxImage) {
        ui::message(QStringLiteral("Data file larger than device"), ui::Buttons::Ok,
                    ui::Icon::Error);
        return 0;
    }
    // An empty file and a zero page size share the not-specified message.
    if (size == 0 || page == 0) {
        ui::message(QStringLiteral("Data file not specified"), ui::Buttons::Ok, ui::Icon::Error);
        return 0;
    }
    // busy_ is set only after every refusal path, so a refused write never leaves it set.
    busy_ = true;
    TransferProgress bar(*frmMain, 220);
    // Pages round up: a 1000-byte file in 256-byte pages gives (1000 + 255) / 256 = 4 pages, the
    // last one carrying 232 bytes.
    const std::size_t pages = (static_cast<std::size_t>(size) + page - 1) / page;
    std::vector<uint8_t> data(page);
    serevo::Acknowledgement acknowledgement{};
    uint8_t status = stSPITransmissionComplete;
    for (std::size_t c = 0; c < pages; ++c) {
        // A short read, such as those last 232 bytes, still goes out sized to n; only n <= 0 stops
        // the loop.
        const qint64 n = file.read(reinterpret_cast<char*>(data.data()), qint64(page));
        if (n <= 0) {
            // The file shrank or failed under us: stop rather than program stale bytes.
            status = stHardwareNotDetected;
            ui::message(QStringLiteral("Cannot read ") + dataFile_, ui::Buttons::Ok,
                        ui::Icon::Error);
            break;
        }
        // pageFrame gets both opcodes, the page's chip address c * page (page 2 of 256-byte pages
        // starts at 512), three address bytes and only the n bytes read.
        const auto frame =
            pageFrame(*wren, *write, static_cast<uint32_t>(c * page), 3,
                      std::span<const uint8_t>(data).first(static_cast<std::size_t>(n)));
        // A page the adapter did not acknowledge ends the write with stHardwareNotDetected; pages
        // already written stay on the chip.
        if (!serevo::acknowledged(frame, acknowledgement)) {
            status = stHardwareNotDetected;
            break;
        }
        // Progress runs from 0 to 100 across the pages: with 4 pages, c = 0, 1, 2, 3 gives 0, 33,
        // 66 and 100; a single page skips the division by zero.
        if (pages > 1) bar.position(static_cast<int>(c * 100 / (pages - 1)));
        // The write time is waited after every page, the last one included.
        ui::delayMs(timeMs);
    }
    // Every way out of the loop reaches here, so the bar is always ended and busy_ cleared.
    bar.end(status);
    busy_ = false;
    return status;
}

// Returns 0 when every byte of the file matched the chip, stVerificationNotCompleted for a refusal
// or a failed file read, stHardwareNotDetected for a failed chip read, or compareBytes' nonzero
// result for the first block that differs.
uint8_t TfrmLargeFlash::Verify() {
    const auto op = InstructionSet::opcode(instructions->edtReadOpCode);
    if (!op) return stVerificationNotCompleted;
    if (dataFile_.isEmpty()) {
        ui::message(QStringLiteral("Data file not specified"), ui::Buttons::Ok, ui::Icon::Error);
        return stVerificationNotCompleted;
    }
    QFile file;
    if (!openForReading(file, dataFile_)) return stVerificationNotCompleted;
    if (file.size() == 0) {
        ui::message(QStringLiteral("Data file not specified"), ui::Buttons::Ok, ui::Icon::Error);
        return stVerificationNotCompleted;
    }
    lblFileSize->setText(QString::number(file.size()));
    ui::StatusBar* bar = frmMain->memoryStatusBar();
    bar->setItemText(MemoryHost::sbMessage, kVerifyingText);
    bar->refresh();
    busy_ = true;
    const auto size = static_cast<std::size_t>(file.size());
    // Blocks round up like pages: a 1000-byte file takes 4 block reads, the last one compared on
    // its first 232 bytes only.
    const std::size_t blocks = (size + kBlock - 1) / kBlock;
    std::array<uint8_t, kBlock> chip{};
    std::array<uint8_t, kBlock> expected{};
    uint8_t result = 0;
    // result == 0 in the condition ends the walk after the first block that differs, once its
    // message box has been shown.
    for (std::size_t b = 0; b < blocks && result == 0; ++b) {
        // Each block is read from chip address b * 256 with three address bytes; any result other
        // than stTransmissionSuccessful counts as a failed read.
        if (frmMain->SPI_ReadArrayTB(*op, static_cast<int32_t>(b * kBlock), 3, kBlock, chip) !=
            stTransmissionSuccessful) {
            result = stHardwareNotDetected;
            break;
        }
        // A file that shrank since it was measured ends the check as not completed.
        const qint64 n = file.read(reinterpret_cast<char*>(expected.data()), kBlock);
        if (n <= 0) {
            result = stVerificationNotCompleted;
            break;
        }
        std::string message;
        // Only the n bytes read from the file are compared, with b * kBlock as the base address
        // used in the message.
        result = memfile::compareBytes(std::span(expected).first(static_cast<std::size_t>(n)), chip,
                                       b * kBlock, &message, "Expected value=0x");
        if (result != 0)
            ui::message(QString::fromStdString(message), ui::Buttons::Ok, ui::Icon::Error);
    }
    // busy_ is cleared on every way out of the loop; the earlier returns all come before it is
    // set.
    busy_ = false;
    return result;
}

void TfrmLargeFlash::btnVerifyClick() {
    if (busy_) return;
    const uint8_t result = Verify();
    // Verify's 0 becomes the success status, so the bar always shows an outcome.
    frmMain->ErrorMessage(result == 0 ? uint8_t(stVerificationSuccessful) : result);
}

void TfrmLargeFlash::btnWriteBEClick() {
    instructions->btnWriteBEClick();
}

// ---- Form

bool TfrmLargeFlash::eventFilter(QObject* watched, QEvent* event) {
    // A click on the box around Write All and Verify starts Write All.
    if (watched == GroupBox4 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Returning true consumes the release, so the box does not also handle it.
        btnWriteClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmLargeFlash::closeEvent(QCloseEvent* event) {
    // A close while a transfer runs is ignored.
    if (busy_) {
        event->ignore();
        return;
    }
    event->accept();
    frmMain->memoryResetWarning();
}

bool TfrmLargeFlash::closeFromMenu() {
    // Inside an MDI area the sub-window is closed so its frame goes with the panel; closeEvent
    // still decides.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub->close();
    return close();
}

void TfrmLargeFlash::mnuCloseClick() {
    closeFromMenu();
}

void TfrmLargeFlash::mnuCloseAllClick() {
    // Closes the memory area's children, then blanks the message field of the memory status bar.
    ui::closeAll(frmMain->memoryMdiArea());
    ui::StatusBar* bar = frmMain->memoryStatusBar();
    bar->setItemText(MemoryHost::sbMessage, kBlankMessage);
    bar->refresh();
}

void TfrmLargeFlash::mnuExitClick() {
    // memoryExit runs only when closeAllOrNone reports success.
    if (ui::closeAllOrNone(frmMain->memoryMdiArea())) frmMain->memoryExit();
}

} // namespace serevo
