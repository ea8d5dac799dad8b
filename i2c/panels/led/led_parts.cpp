/*
 * Builds the widgets that the LED panels share, so each panel gets the same object names, texts
 * and ranges for its sunken labels, PWM channel columns, LED output lists, address row, subaddress
 * group and File menu. Every builder parents what it creates to the panel, page or group it is
 * given, so Qt's parent owns and deletes those widgets. The caller lays out and connects the
 * results. The one exception is fileMenu, which wires its own actions to the callbacks it receives
 * and to the host returned by panelHost().
 */
#include "i2c/panels/led/led_parts.h"

#include "i2c/core/panel_host.h"
#include "platform/widgets/hex_edit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSlider>

namespace led {

// A null name leaves the object name unset. channelColumn relies on this, since it names its
// labels itself after building them.
QLabel* sunkenLabel(const QString& text, QWidget* parent, const char* name) {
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

// The locale hands back its decimal point as a string. Its first character is used, and an empty
// string falls back to '.', so callers always get one character.
QChar decimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.front();
}

// For channel 2 this gives the caption "PWM2" named stPWM2, the labels lblPWM2 and stcDC2, and the
// slider trbDC2 with Tag 2. The texts "0x00" and "0.00%" show a zero value until the caller
// updates them. The slider's 0-255 range covers one byte.
LedChannel channelColumn(QWidget* page, int channel) {
    LedChannel c;
    c.caption = sunkenLabel(numbered("PWM", channel), page);
    c.caption->setObjectName(numbered("stPWM", channel));
    c.hex = sunkenLabel(QStringLiteral("0x00"), page);
    c.hex->setObjectName(numbered("lblPWM", channel));
    c.hex->setMinimumWidth(36);
    c.duty = sunkenLabel(QStringLiteral("0.00%"), page);
    c.duty->setObjectName(numbered("stcDC", channel));
    c.slider = new QSlider(Qt::Vertical, page);
    c.slider->setObjectName(numbered("trbDC", channel));
    c.slider->setRange(0, 255);
    c.slider->setMinimumHeight(120);
    c.slider->setProperty("Tag", channel);
    return c;
}

// For led 3 with shortItems the list gains "LED3: off", "LED3: on", "LED3: PWM3" and "LED3: PWM3 &
// GRPPWM", in that order. The items are appended, so a list that already holds items keeps them in
// front of these four.
void fillLedOutItems(QComboBox* list, int led, bool shortItems) {
    const QString name = numbered("LED", led);
    const QString pwm = numbered("PWM", led);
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

// The label goes in first, so the row reads label, address edit, check box. The two new widgets
// are handed back through the reference parameters, overwriting whatever pointers they held.
void addressRow(QWidget* panel, QBoxLayout* row, const char* label, widgets::HexEdit*& address,
                QCheckBox*& autoWrite) {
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
}

// Row i of the grid holds the title in column 0 and the edit in column 1. With first = 0x02 the
// edits' Tags run from 0x02 to 0x05. `edits` is only appended to, so calling this twice leaves
// eight entries.
QGroupBox* subaddressGroup(QWidget* parent, uint8_t first, std::span<const uint8_t, 4> values,
                           std::vector<widgets::HexEdit*>& edits) {
    auto* group = new QGroupBox(QStringLiteral("Subaddresses (SUBADRx)"), parent);
    group->setObjectName(QStringLiteral("grbSubaddresses"));
    auto* grid = new QGridLayout(group);
    constexpr const char* kNames[] = {"edtSUBADR1", "edtSUBADR2", "edtSUBADR3", "edtAllCall"};
    constexpr const char* kTitles[] = {"SUBADR1", "SUBADR2", "SUBADR3", "ALLCALLADR"};
    for (int i = 0; i < 4; ++i) {
        auto* edit = new widgets::HexEdit(group);
        edit->setObjectName(QString::fromLatin1(kNames[i]));
        edit->setMaxLength(2);
        edit->setMaximumWidth(40);
        edit->setText(widgets::hex2(values[size_t(i)]));
        edit->Tag = first + i;
        grid->addWidget(new QLabel(QString::fromLatin1(kTitles[i]), group), i, 0);
        grid->addWidget(edit, i, 1);
        edits.push_back(edit);
    }
    return group;
}

// Every action is connected with panel as its context object, so the connections end when the
// panel is destroyed.
QMenuBar* fileMenu(QWidget* panel, const std::function<void()>& close,
                   const std::function<void()>& exportClick) {
    auto* bar = new QMenuBar(panel);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    // Without an export callback there is no export item, and Close becomes the first entry.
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
    // The host and its MDI area are looked up when the item fires, not when the menu is built.
    // With either missing, nothing happens. The subwindows are closed from the last in the list
    // back to the first, and only then does the host reset its warning and disable its menus.
    QObject::connect(closeAll, &QAction::triggered, panel, [] {
        PanelHost* host = panelHost();
        QMdiArea* area = host ? host->panelArea() : nullptr;
        if (!area) return;
        const QList<QMdiSubWindow*> windows = area->subWindowList();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            (*it)->close();
        host->ResetWarning();
        host->DisableMenus();
    });
    file->addSeparator();
    QAction* exitItem = file->addAction(QStringLiteral("Exit"));
    exitItem->setObjectName(QStringLiteral("mnuExit"));
    exitItem->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    // WidgetWithChildrenShortcut makes Ctrl+X fire only while focus is inside this panel or its
    // children.
    exitItem->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The subwindows are closed before the area's top-level window. With no host or area the item
    // does nothing.
    QObject::connect(exitItem, &QAction::triggered, panel, [] {
        PanelHost* host = panelHost();
        if (QMdiArea* area = host ? host->panelArea() : nullptr) {
            area->closeAllSubWindows();
            area->window()->close();
        }
    });
    return bar;
}

} // namespace led
