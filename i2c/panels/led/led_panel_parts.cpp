#include "i2c/panels/led/led_panel_parts.h"

#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "common/memory/file_io.h"
#include "i2c/core/panel_base.h"
#include "i2c/core/panel_host.h"
#include "i2c/panels/led/led_driver_logic.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/widgets/hex_edit.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <span>

namespace led {

QLabel* sunken(const QString& text, QWidget* parent, const char* name) {
    auto* label = new QLabel(text, parent);
    if (name) label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QString numbered(const char* stem, int i) {
    return QString::fromLatin1(stem) + QString::number(i);
}

QChar decimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.front();
}

QHBoxLayout* addressRow(QWidget* panel, const char* label, widgets::HexEdit*& address,
                        QCheckBox*& autoWrite) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromLatin1(label), panel));
    address = new widgets::HexEdit(panel);
    address->setObjectName(QStringLiteral("edtAddress"));
    address->setMaxLength(2);
    address->setMaximumWidth(40);
    address->setText(QStringLiteral("C0"));
    row->addWidget(address);
    autoWrite = new QCheckBox(QStringLiteral("Auto Write On"), panel);
    autoWrite->setObjectName(QStringLiteral("chbAutoWrite"));
    autoWrite->setToolTip(QStringLiteral("Send any changes immediately to device"));
    autoWrite->setChecked(true);
    row->addWidget(autoWrite);
    return row;
}

QGroupBox* subaddressGroup(QWidget* panel, int first,
                           const std::function<void(widgets::HexEdit*)>& changed,
                           std::array<widgets::HexEdit*, 4>& edits) {
    auto* group = new QGroupBox(QStringLiteral("Subaddresses (SUBADRx)"), panel);
    group->setObjectName(QStringLiteral("grbSubaddresses"));
    auto* grid = new QGridLayout(group);
    constexpr const char* kNames[] = {"edtSUBADR1", "edtSUBADR2", "edtSUBADR3", "edtAllCall"};
    constexpr const char* kTitles[] = {"SUBADR1", "SUBADR2", "SUBADR3", "ALLCALLADR"};
    for (int i = 0; i < 4; ++i) {
        auto* edit = new widgets::HexEdit(group);
        edit->setObjectName(QString::fromLatin1(kNames[i]));
        edit->setMaxLength(2);
        edit->setMaximumWidth(40);
        edit->setText(widgets::hex2(kSubaddressPowerOn[size_t(i)]));
        edit->Tag = first + i;
        grid->addWidget(new QLabel(QString::fromLatin1(kTitles[i]), group), i, 0);
        grid->addWidget(edit, i, 1);
        QObject::connect(edit, &widgets::HexEdit::changed, panel,
                         [changed, edit] { changed(edit); });
        edits[size_t(i)] = edit;
    }
    return group;
}

uint8_t writeArray(uint8_t address, uint8_t reg, std::vector<uint8_t> values, size_t replyBytes) {
    PanelHost* host = panelHost();
    if (!host) return stHardwareNotDetected;
    values.push_back(0);
    const auto numBytes = static_cast<uint16_t>(values.size());
    const uint16_t sent = host->I2CWriteArray(address, reg, numBytes, values);
    // Sent only when the whole frame went out and its reply came.
    uint8_t status = stHardwareNotDetected;
    if (sent == numBytes + 6u) {
        std::vector<uint8_t> reply(std::max<size_t>(replyBytes, 1), 0);
        status = transfer::receive(reply, stHardwareNotDetected, 1).status;
    }
    host->ErrorMessage(status);
    return status;
}

QMenuBar* fileMenu(QWidget* panel, const std::function<void()>& exportClick,
                   const std::function<void()>& close) {
    auto* bar = new QMenuBar(panel);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* exportItem = file->addAction(QStringLiteral("Export Register Data"));
    exportItem->setObjectName(QStringLiteral("mnuExport"));
    QObject::connect(exportItem, &QAction::triggered, panel, exportClick);
    QAction* closeItem = file->addAction(QStringLiteral("Close"));
    closeItem->setObjectName(QStringLiteral("mnuClose"));
    QObject::connect(closeItem, &QAction::triggered, panel, close);
    QAction* closeAll = file->addAction(QStringLiteral("Close All"));
    closeAll->setObjectName(QStringLiteral("mnuCloseAll"));
    QObject::connect(closeAll, &QAction::triggered, panel, [] { TPanelForm::closeAllPanels(); });
    file->addSeparator();
    QAction* exitItem = file->addAction(QStringLiteral("Exit"));
    exitItem->setObjectName(QStringLiteral("mnuExit"));
    exitItem->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    exitItem->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(exitItem, &QAction::triggered, panel, [] { TPanelForm::exitProgram(); });
    return bar;
}

void exportRegisterFile(QWidget* panel, const std::function<std::optional<QByteArray>()>& collect) {
    ui::FileDialogSetup setup;
    setup.filter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");
    setup.defaultExt = QStringLiteral("txt");
    setup.mustExist = false;
    setup.askBeforeReplace = true;
    const std::optional<ui::FileDialogResult> chosen = ui::saveFile(panel, setup);
    if (!chosen) return;
    const std::optional<QByteArray> text = collect();
    if (!text) return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text->constData());
    if (const std::optional<memfile::Error> error = memfile::saveFile(
            chosen->fileName.toStdString(), std::span(bytes, size_t(text->size()))))
        ui::message(QString::fromStdString(error->message), ui::Buttons::Ok, ui::Icon::Error);
}

} // namespace led
