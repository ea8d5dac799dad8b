/*
 * Builds the widgets and helpers that every LED driver panel shares, however its registers are
 * laid out. Spin boxes get a user range that can widen to show a value read from the chip and then
 * narrow again. Columns, rows and address edits are built as sunken read-outs, sliders and hex
 * edits, with names and Tag values that let shared handlers find them. Block writes go through the
 * panel host, which sends the frame, reads the reply and shows the status. The export asks for a
 * file first, then gathers the text, then saves it.
 */
#include "i2c/panels/led/led_panel_parts.h"

#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "common/memory/file_io.h"
#include "common/memory/qt_path.h"
#include "i2c/core/panel_base.h"
#include "i2c/core/panel_host.h"
#include "i2c/panels/led/led_driver_logic.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/ui/panel_menus.h"
#include "platform/widgets/hex_edit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <span>

namespace led {

// With the spin set to 0..max, a maximum that loadRead raised shrinks back once the value is
// inside the range again. With max 15, reading 20 widens the range to 0..20, and moving the spin
// to 10 restores 0..15 while the value stays at 10.
void userRange(QSpinBox* spin, int max) {
    spin->setRange(0, max);
    // The spin is the connection's context object, so the connection goes away with the spin.
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [spin, max](int value) {
        if (value <= max && spin->maximum() > max) spin->setMaximum(max);
    });
}

void loadRead(QSpinBox* spin, int value) {
    // The maximum is raised before setValue so that a read value above it is not clamped. With max
    // 15, the value 20 becomes the maximum and then the value, and userRange's handler leaves it
    // alone because 20 is above 15.
    if (value > spin->maximum()) spin->setMaximum(value);
    spin->setValue(value);
}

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
    // Falls back to '.' when the locale gives no decimal point, and uses only the first character
    // of a longer one.
    return point.isEmpty() ? QLatin1Char('.') : point.front();
}

void fillLedOutItems(QComboBox* list, int led, bool shortItems) {
    const QString name = numbered("LED", led);
    const QString pwm = numbered("PWM", led);
    // Both item sets list the same four modes in the same order (off, on, PWM alone, PWM with
    // GRPPWM), so an index means the same mode whichever set is used.
    if (shortItems)
        list->addItems({name + QStringLiteral(": off"), name + QStringLiteral(": on"),
                        name + QStringLiteral(": ") + pwm,
                        name + QStringLiteral(": ") + pwm + QStringLiteral(" & GRPPWM")});
    else
        list->addItems(
            {name + QStringLiteral(" is off"), name + QStringLiteral(" is on"),
             name + QStringLiteral(" controlled by ") + pwm,
             name + QStringLiteral(" controlled by ") + pwm + QStringLiteral(" and GRPPWM")});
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

QGroupBox* subaddressGroup(QWidget* panel, const std::array<uint8_t, 4>& values,
                           const std::array<int, 4>& registers,
                           const std::function<void(widgets::HexEdit*)>& changed,
                           std::array<widgets::HexEdit*, 4>& edits) {
    auto* group = new QGroupBox(QStringLiteral("Subaddresses (SUBADRx)"), panel);
    group->setObjectName(QStringLiteral("grbSubaddresses"));
    auto* grid = new QGridLayout(group);
    constexpr const char* kNames[] = {"edtSUBADR1", "edtSUBADR2", "edtSUBADR3", "edtAllCall"};
    constexpr const char* kTitles[] = {"SUBADR1", "SUBADR2", "SUBADR3", "ALLCALLADR"};
    for (size_t i = 0; i < 4; ++i) {
        auto* edit = new widgets::HexEdit(group);
        edit->setObjectName(QString::fromLatin1(kNames[i]));
        edit->setMaxLength(2);
        edit->setMaximumWidth(40);
        edit->setText(widgets::hex2(values[i]));
        // The shared change callback reads Tag to learn which register this edit stands for.
        edit->Tag = registers[i];
        grid->addWidget(new QLabel(QString::fromLatin1(kTitles[i]), group), int(i), 0);
        grid->addWidget(edit, int(i), 1);
        // The lambda copies `changed` and keeps the edit pointer, so the caller's function object
        // does not need to outlive this call.
        QObject::connect(edit, &widgets::HexEdit::changed, panel,
                         [changed, edit] { changed(edit); });
        edits[i] = edit;
    }
    return group;
}

LedChannel channelColumn(QWidget* page, int channel) {
    LedChannel c;
    c.caption = sunken(numbered("PWM", channel), page);
    c.caption->setObjectName(numbered("stPWM", channel));
    c.hex = sunken(QStringLiteral("0x00"), page);
    c.hex->setObjectName(numbered("lblPWM", channel));
    c.hex->setMinimumWidth(36);
    c.duty = sunken(QStringLiteral("0.00%"), page);
    c.duty->setObjectName(numbered("stcDC", channel));
    c.slider = new QSlider(Qt::Vertical, page);
    c.slider->setObjectName(numbered("trbDC", channel));
    c.slider->setRange(0, 255);
    c.slider->setMinimumHeight(100);
    // The Tag property carries the channel number, so one slider handler can serve every column.
    c.slider->setProperty("Tag", channel);
    return c;
}

void placeChannel(QGridLayout* grid, int col, const LedChannel& c) {
    grid->addWidget(c.caption, 0, col, Qt::AlignHCenter);
    grid->addWidget(c.hex, 1, col, Qt::AlignHCenter);
    grid->addWidget(c.slider, 2, col, Qt::AlignHCenter);
    grid->addWidget(c.duty, 3, col, Qt::AlignHCenter);
}

QSlider* sliderRow(QWidget* parent, QGridLayout* grid, int line, const char* title, int value,
                   QLabel*& hex, const char* hexName, QLabel*& text, const char* textName,
                   const QString& shown) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setRange(0, 255);
    s->setValue(value);
    s->setMinimumWidth(160);
    // The hex read-out starts at the slider's initial value, so the two agree before any change.
    hex = sunken(hexLabel(uint8_t(value)), parent, hexName);
    text = sunken(shown, parent, textName);
    text->setMinimumWidth(70);
    grid->addWidget(new QLabel(QString::fromLatin1(title), parent), line, 0);
    grid->addWidget(s, line, 1);
    grid->addWidget(hex, line, 2);
    grid->addWidget(text, line, 3);
    return s;
}

uint8_t writeArray(uint8_t address, uint8_t reg, std::vector<uint8_t> values, size_t replyBytes) {
    PanelHost* host = panelHost();
    // Without a host, this returns at once and no status message is shown.
    if (!host) return stHardwareNotDetected;
    // The spare trailing byte is counted in numBytes. With three values, numBytes is 4 and the
    // frame counts as sent whole only if I2CWriteArray reports 10.
    values.push_back(0);
    const auto numBytes = static_cast<uint16_t>(values.size());
    const uint16_t sent = host->I2CWriteArray(address, reg, numBytes, values);
    // Sent only when the whole frame went out and its reply came.
    uint8_t status = stHardwareNotDetected;
    if (sent == numBytes + 6u) {
        // The reply buffer has at least one byte, even when replyBytes is 0, so a status byte can
        // still be received.
        std::vector<uint8_t> reply(std::max<size_t>(replyBytes, 1), 0);
        status = transfer::receive(reply, stHardwareNotDetected, 1).status;
    }
    // Once a host exists, the status is shown on every path, whether the frame was short, the
    // reply failed, or the write succeeded.
    host->ErrorMessage(status);
    return status;
}

QMenu* fileMenu(QWidget* panel, const std::function<void()>& exportClick,
                const std::function<void()>& close) {
    QMenu* file = (new ui::PanelMenus(panel))->addFileMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    // An empty exportClick leaves out the Export item, so the menu starts with Close.
    if (exportClick) {
        QAction* exportItem = file->addAction(QStringLiteral("Export Register Data"));
        exportItem->setObjectName(QStringLiteral("mnuExport"));
        QObject::connect(exportItem, &QAction::triggered, panel, exportClick);
    }
    QAction* closeItem = file->addAction(QStringLiteral("Close"));
    closeItem->setObjectName(QStringLiteral("mnuClose"));
    QObject::connect(closeItem, &QAction::triggered, panel, close);
    QAction* closeAll = file->addAction(QStringLiteral("Close All"));
    closeAll->setObjectName(QStringLiteral("mnuCloseAll"));
    // Close All and Exit work on all panels and the program, not on this panel, so their lambdas
    // capture nothing.
    QObject::connect(closeAll, &QAction::triggered, panel, [] { TPanelForm::closeAllPanels(); });
    file->addSeparator();
    QAction* exitItem = file->addAction(QStringLiteral("Exit"));
    exitItem->setObjectName(QStringLiteral("mnuExit"));
    exitItem->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    QObject::connect(exitItem, &QAction::triggered, panel, [] { TPanelForm::exitProgram(); });
    return file;
}

void exportRegisterFile(QWidget* panel, const std::function<std::optional<QByteArray>()>& collect) {
    ui::FileDialogSetup setup;
    setup.filter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");
    setup.defaultExt = QStringLiteral("txt");
    setup.mustExist = false;
    setup.askBeforeReplace = true;
    // The dialog comes first, so cancelling it returns before `collect` runs and nothing is
    // gathered or read.
    const std::optional<ui::FileDialogResult> chosen = ui::saveFile(panel, setup);
    if (!chosen) return;
    const std::optional<QByteArray> text = collect();
    // When `collect` gives nothing it has already shown the reason, so the export stops without
    // writing a file.
    if (!text) return;
    // The text's bytes are viewed in place as uint8_t so they can be passed to memfile::saveFile
    // as a span.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text->constData());
    if (const std::optional<memfile::Error> error = memfile::saveFile(
            memfile::pathOf(chosen->fileName), std::span(bytes, size_t(text->size()))))
        ui::message(QString::fromStdString(error->message), ui::Buttons::Ok, ui::Icon::Error);
}

void exportRegisters(QWidget* panel, const char* header,
                     const std::function<std::optional<std::vector<uint8_t>>()>& record) {
    // Capturing by reference is sound because exportRegisterFile calls the collector before it
    // returns.
    exportRegisterFile(panel, [&]() -> std::optional<QByteArray> {
        const std::optional<std::vector<uint8_t>> image = record();
        if (!image) return std::nullopt;
        // A failed or refused record yields no text, which stops the export before the file is
        // written.
        return exportText(header, *image);
    });
}

} // namespace led
