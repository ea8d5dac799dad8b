#include "i2c/panels/led/led_panel_parts.h"

#include "common/memory/file_io.h"
#include "i2c/panels/led/led_driver_logic.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/widgets/hex_edit.h"

#include "i2c/core/panel_host.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>

QMenuBar* panelFileMenu(QWidget* form, const std::function<void()>& close,
                        const std::function<void()>& exportClick) {
    auto* bar = new QMenuBar(form);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    if (exportClick) {
        QAction* exportItem = file->addAction(QStringLiteral("Export Register Data"));
        exportItem->setObjectName(QStringLiteral("mnuExport"));
        QObject::connect(exportItem, &QAction::triggered, form, exportClick);
    }
    QAction* closeItem = file->addAction(QStringLiteral("Close"));
    closeItem->setObjectName(QStringLiteral("mnuClose"));
    QObject::connect(closeItem, &QAction::triggered, form, close);
    QAction* closeAll = file->addAction(QStringLiteral("Close All"));
    closeAll->setObjectName(QStringLiteral("mnuCloseAll"));
    QObject::connect(closeAll, &QAction::triggered, form, [] {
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
    exitItem->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(exitItem, &QAction::triggered, form, [] {
        PanelHost* host = panelHost();
        if (QMdiArea* area = host ? host->panelArea() : nullptr) {
            area->closeAllSubWindows();
            area->window()->close();
        }
    });
    return bar;
}

void exportRegisters(QWidget* form, const char* header,
                     const std::function<std::optional<std::vector<uint8_t>>()>& record) {
    ui::FileDialogSetup setup;
    setup.filter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");
    setup.defaultExt = QStringLiteral("txt");
    setup.mustExist = false;
    setup.askBeforeReplace = true;
    const std::optional<ui::FileDialogResult> chosen = ui::saveFile(form, setup);
    if (!chosen) return;
    const std::optional<std::vector<uint8_t>> image = record();
    if (!image) return;
    const QByteArray text = led::exportText(header, *image);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.constData());
    if (const std::optional<memfile::Error> error = memfile::saveFile(
            chosen->fileName.toStdString(), std::span(bytes, size_t(text.size()))))
        ui::message(QString::fromStdString(error->message), ui::Buttons::Ok, ui::Icon::Error);
}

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

QChar decimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.front();
}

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
    c.slider->setMinimumHeight(100);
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
    hex = sunkenLabel(led::hexLabel(uint8_t(value)), parent, hexName);
    text = sunkenLabel(shown, parent, textName);
    text->setMinimumWidth(70);
    grid->addWidget(new QLabel(QString::fromLatin1(title), parent), line, 0);
    grid->addWidget(s, line, 1);
    grid->addWidget(hex, line, 2);
    grid->addWidget(text, line, 3);
    return s;
}

QGroupBox* subaddressGroup(QWidget* parent, const std::array<uint8_t, 4>& values,
                           const std::array<int, 4>& registers,
                           std::vector<widgets::HexEdit*>& edits) {
    auto* group = new QGroupBox(QStringLiteral("Subaddresses (SUBADRx)"), parent);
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
        edit->Tag = registers[i];
        grid->addWidget(new QLabel(QString::fromLatin1(kTitles[i]), group), int(i), 0);
        grid->addWidget(edit, int(i), 1);
        edits.push_back(edit);
    }
    return group;
}
