// The user-definable device's persistence: definition files (Open, Save,
// Save As, recent files), the text export and the printout, and the two
// dialogs that edit the definition.
#include "i2c/tools/long_i2c.h"

#include "common/ini/ini_file.h"
#include "common/memory/file_io.h"
#include "common/memory/qt_path.h"
#include "i2c/core/main.h"
#include "i2c/tools/define.h"
#include "i2c/tools/definition_file.h"
#include "i2c/tools/edit_cell.h"
#include "platform/ui/app_settings.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/ui/print_seam.h"

#include <QAction>
#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTableWidget>

namespace {

const QString kDefinitionFilter =
    QStringLiteral("Definition files (*.def)|*.def|All files (*.*)|*.*");

// The open and save dialogs of definition files (an open one takes only
// existing files, a save one asks before replacing one).
ui::FileDialogSetup definitionDialog(const QString& title, const QString& fileName) {
    ui::FileDialogSetup setup;
    setup.title = title;
    setup.filter = kDefinitionFilter;
    setup.defaultExt = QStringLiteral("def");
    setup.fileName = fileName;
    return setup;
}

QString errorText(const memfile::Error& error) {
    return QString::fromStdString(error.message);
}

// The file as it is, or an empty one when there is none yet. A target the
// save would refuse is refused before it is read: a named pipe in its place
// would hold the read until someone writes to it.
std::optional<ini::IniFile> existingFile(const QString& path) {
    if (const auto refused = memfile::checkSaveTarget(memfile::pathOf(path))) {
        ui::message(errorText(*refused), ui::Buttons::Ok, ui::Icon::Error);
        return std::nullopt;
    }
    if (!QFileInfo::exists(path)) return ini::IniFile{};
    const auto bytes = memfile::readFile(memfile::pathOf(path));
    if (!bytes) {
        ui::message(errorText(bytes.error()), ui::Buttons::Ok, ui::Icon::Error);
        return std::nullopt;
    }
    const auto& b = bytes.value();
    return ini::IniFile::parse(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

bool writeFile(const QString& path, const ini::IniFile& file) {
    const std::string text = file.text();
    const auto failed =
        memfile::saveFile(memfile::pathOf(path),
                          std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    if (failed) ui::message(errorText(*failed), ui::Buttons::Ok, ui::Icon::Error);
    return !failed;
}

} // namespace

// ---- Reading and writing definitions

bool TfrmLongI2C::readDefinition(const QString& path) {
    const auto bytes = memfile::readFile(memfile::pathOf(path));
    if (!bytes) {
        ui::message(errorText(bytes.error()), ui::Buttons::Ok, ui::Icon::Error);
        return false;
    }
    const auto& b = bytes.value();
    const definition::ReadResult result =
        definition::read(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    if (!result.device) {
        // Nothing of the file is taken: the device stays as it was.
        ui::message(QString::fromStdString(result.error), ui::Buttons::Ok, ui::Icon::Error);
        return false;
    }
    // No register editor window writes into the device that follows.
    releaseEditors();
    applyDevice(*result.device);
    return true;
}

bool TfrmLongI2C::saveDefinition(const QString& path, bool eraseRegisterData) {
    std::optional<ini::IniFile> file = existingFile(path);
    if (!file) return false;
    definition::write(*file, device(), eraseRegisterData);
    return writeFile(path, *file);
}

bool TfrmLongI2C::saveChangesFirst() {
    takeGridEdit();
    if (!DeviceChanged) return true;
    // The question is about this window's device, which may be behind another
    // panel when the definition dialog's OK asks.
    bringToFront();
    if (ui::message(QStringLiteral("Save changes?"), ui::Buttons::YesNo, ui::Icon::Question) !=
        ui::Answer::Yes)
        return true;
    return mnuSaveClick();
}

void TfrmLongI2C::mnuLoadClick() {
    if (!saveChangesFirst()) return;
    if (frmMain) frmMain->ResetWarning();
    const auto chosen =
        ui::openFile(this, definitionDialog(QStringLiteral("Open Defined Device"), openFileName_));
    openFileName_.clear();
    if (!chosen) {
        // Nothing loaded: Save asks for a file name again.
        DefinitionFileName.clear();
        return;
    }
    const QString path = QFileInfo(chosen->fileName).absoluteFilePath();
    if (!readDefinition(path)) return;
    UpdateMRU(path);
    DefinitionFileName = path;
    DeviceChanged = false;
}

void TfrmLongI2C::mru1Click(QAction* Sender) {
    const QString path = Sender->data().toString();
    if (!QFileInfo::exists(path)) {
        ui::message(QStringLiteral("File does not exist"));
        MRUList.removeAll(path);
        if (MRUList.size() < int(mru.size())) mru[std::size_t(MRUList.size())]->setVisible(false);
        MRUChanged = true;
        DisplayMRU();
        return;
    }
    if (!saveChangesFirst()) return;
    if (frmMain) frmMain->ResetWarning();
    if (!readDefinition(path)) return;
    colourCells(stgMemory->palette().color(QPalette::Base), QColor(Qt::blue));
    UpdateMRU(path);
    DefinitionFileName = path;
    openFileName_.clear();
    DeviceChanged = false;
}

bool TfrmLongI2C::mnuSaveClick() {
    takeGridEdit();
    if (DefinitionFileName.isEmpty()) return mnuSaveAsClick();
    if (!saveDefinition(DefinitionFileName, false)) return false;
    UpdateMRU(DefinitionFileName);
    DeviceChanged = false;
    return true;
}

bool TfrmLongI2C::mnuSaveAsClick() {
    takeGridEdit();
    const auto chosen = ui::saveFile(
        this, definitionDialog(QStringLiteral("Save Device Information"), saveAsFileName));
    if (!chosen) return false;
    const QString path = QFileInfo(chosen->fileName).absoluteFilePath();
    saveAsFileName = path;
    if (!saveDefinition(path, true)) return false;
    UpdateMRU(path);
    // From now on Save writes to the new file.
    DefinitionFileName = path;
    DeviceChanged = false;
    return true;
}

void TfrmLongI2C::mnuSaveASCIIClick() {
    takeGridEdit();
    ui::FileDialogSetup setup;
    setup.title = QStringLiteral("Save Register Data in Text Format");
    setup.filter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");
    setup.defaultExt = QStringLiteral("txt");
    setup.askBeforeReplace = true;
    const auto chosen = ui::saveFile(this, setup);
    saveAsFileName.clear();
    if (!chosen) return;
    std::optional<ini::IniFile> file = existingFile(chosen->fileName);
    if (!file) return;
    definition::writeText(*file, device());
    writeFile(chosen->fileName, *file);
}

void TfrmLongI2C::mnuPrintClick() {
    takeGridEdit();
    QPrinter printer;
    if (!ui::printDialog(this, printer)) return;
    const QString out = printer.outputFileName();
    if (out.isEmpty()) {
        printDevice(printer);
        return;
    }
    // Printed into a file, the printout is made whole first and saved as
    // every file is: a printout that fails midway leaves the old file as it
    // was, and only a plain file (or a new one) is replaced.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPdfVersion(printer.pdfVersion());
        writer.setPageLayout(printer.pageLayout());
        writer.setResolution(printer.resolution());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        if (!printDevice(writer)) return;
    }
    const QByteArray& bytes = pdf.data();
    const auto failed = memfile::saveFile(
        memfile::pathOf(out),
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    if (failed) ui::message(errorText(*failed), ui::Buttons::Ok, ui::Icon::Error);
}

bool TfrmLongI2C::printDevice(QPagedPaintDevice& page) const {
    // Plain lines in Courier New, on as many pages as they take.
    QPainter painter;
    if (!painter.begin(&page)) return false;
    QFont courier(QStringLiteral("Courier New"), 10);
    courier.setStyleHint(QFont::TypeWriter);
    painter.setFont(courier);
    const QFontMetrics metrics(courier, &page);
    const int bottom = painter.viewport().height();
    int y = 0;
    for (const std::string& line : definition::printLines(device())) {
        if (y + metrics.height() > bottom && y > 0) {
            page.newPage();
            y = 0;
        }
        painter.drawText(0, y + metrics.ascent(), QString::fromStdString(line));
        y += metrics.lineSpacing();
    }
    return painter.end();
}

// ---- Recent files

void TfrmLongI2C::LoadMRU() {
    MRUList.clear();
    mruSettings_ =
        std::make_unique<ui::AppSettings>(QStringLiteral("Lintara"), QStringLiteral("MRUS"));
    // Written as "mru1"...; the older spelling "MRU1"... is read as well.
    for (int i = 1; i <= 4; ++i) {
        const QString lower = QStringLiteral("mru%1").arg(i);
        const QString upper = QStringLiteral("MRU%1").arg(i);
        if (mruSettings_->contains(lower))
            MRUList << mruSettings_->value(lower).toString();
        else if (mruSettings_->contains(upper))
            MRUList << mruSettings_->value(upper).toString();
        else
            break;
    }
}

void TfrmLongI2C::DisplayMRU() {
    const int shown = std::min<int>(MRUList.size(), int(mru.size()));
    for (int i = 0; i < shown; ++i) {
        QAction* item = mru[std::size_t(i)];
        // The path itself goes with the item; the caption shows it with
        // its "&" kept as text.
        item->setData(MRUList[i]);
        item->setText(QString(MRUList[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setVisible(true);
    }
    mnuMRUSeparator->setVisible(mru[0]->isVisible());
}

void TfrmLongI2C::UpdateMRU(const QString& filename) {
    MRUChanged = true;
    const qsizetype at = MRUList.indexOf(filename);
    if (at < 0) {
        MRUList.prepend(filename);
        while (MRUList.size() > int(mru.size()))
            MRUList.removeLast();
    } else {
        MRUList.move(at, 0);
    }
    DisplayMRU();
}

void TfrmLongI2C::WriteMRU() {
    if (!MRUChanged || !mruSettings_) return;
    for (int i = 1; i <= 4; ++i)
        mruSettings_->remove(QStringLiteral("mru%1").arg(i));
    mruSettings_->setValue(QStringLiteral("numMRUs"), int(MRUList.size()));
    for (int i = 0; i < MRUList.size(); ++i)
        mruSettings_->setValue(QStringLiteral("mru%1").arg(i + 1), MRUList[i]);
    mruSettings_->sync();
}

// ---- The definition and Edit Register dialogs

void TfrmLongI2C::dialogOpened(TDeviceDialog* dialog) {
    openDialog_ = dialog;
    setFileAndEditEnabled(false);
}

void TfrmLongI2C::dialogClosed(const QDialog* dialog) {
    if (openDialog_ && openDialog_ != dialog) return;
    openDialog_ = nullptr;
    setFileAndEditEnabled(true);
}

bool TfrmLongI2C::raiseOpenDialog() {
    if (!openDialog_) return false;
    openDialog_->show();
    openDialog_->raise();
    openDialog_->activateWindow();
    return true;
}

void TfrmLongI2C::mnuDefineClick() {
    if (raiseOpenDialog()) return;
    // A value still being typed belongs to this device, not to the new one.
    takeGridEdit();
    if (!frmDefine) frmDefine = new TfrmDefine(this);
    frmDefine->defineNewDevice();
    saveAsFileName.clear();
    dialogOpened(frmDefine);
    frmDefine->show();
    frmDefine->raise();
}

void TfrmLongI2C::mnuEditCurrentDeviceClick() {
    // An open dialog keeps what the user typed into it.
    if (raiseOpenDialog()) return;
    takeGridEdit();
    if (!frmDefine) frmDefine = new TfrmDefine(this);
    frmDefine->editCurrentDevice();
    dialogOpened(frmDefine);
    frmDefine->show();
    frmDefine->raise();
}

void TfrmLongI2C::mnuEditCurrentCellClick() {
    if (raiseOpenDialog()) return;
    takeGridEdit();
    if (CurrentRegister > MaxRegister) {
        ui::message(QStringLiteral("Cannot edit an undefined cell"));
        return;
    }
    frmEditCell = new TfrmEditCell(CurrentRegister, this);
    dialogOpened(frmEditCell);
    frmEditCell->show();
}
