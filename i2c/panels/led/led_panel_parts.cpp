#include "i2c/panels/led/led_panel_parts.h"

#include "common/memory/file_io.h"
#include "i2c/panels/led/led_driver_logic.h"
#include "platform/ui/dialogs_seam.h"

#include "i2c/core/panel_host.h"

#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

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
