/*
 * A main window that stands in for the program's host of memory panels. It implements MemoryHost
 * by recording what panels ask: error statuses, reset warnings, menu state and exits. Panels live
 * in MDI children that delete themselves on close. Two helpers build panel styles for one- and
 * two-byte addresses.
 */
#include "tests/memory/fake_host.h"

#include "common/memory/memory_panel.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/status_html.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

FakeHost::FakeHost() {
    area = new QMdiArea(this);
    setCentralWidget(area);
    bar = new ui::StatusBar(this);
    setStatusBar(bar);
    // The message item comes first and the progress item second; the panels reach them through
    // memoryStatusBar.
    bar->addItem(250);
    bar->addItem(0, ui::StatusBar::ItemStyle::Progress);
    resize(1200, 800);
}

void FakeHost::memoryErrorMessage(uint8_t status) {
    // Every status is kept in order before it is shown, so tests can check repeats.
    statuses.push_back(status);
    bar->setItemText(sbMessage,
                     ui::statusHtml(QStringLiteral("clGreen"),
                                    QStringLiteral("status ") + QString::number(status)));
}

void FakeHost::memoryResetWarning() {
    ++resets;
    bar->setItemText(sbMessage, QString());
}

MemoryPanel* FakeHost::addPanel(const MemoryPanelStyle& style) {
    auto* panel = new MemoryPanel(this, style);
    QMdiSubWindow* sub = area->addSubWindow(panel);
    // Closing the child deletes it along with its panel, which childCount relies on.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    panel->show();
    sub->show();
    return panel;
}

int FakeHost::childCount() const {
    // Closed children are deleted later; let that happen first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return static_cast<int>(area->subWindowList().size());
}

MemoryPanelStyle twoByteStyle(int size) {
    MemoryPanelStyle s;
    s.deviceSize = size;
    s.twoByteAddress = true;
    return s;
}

MemoryPanelStyle oneByteStyle(int size) {
    MemoryPanelStyle s;
    s.deviceSize = size;
    s.twoByteAddress = false;
    // One-byte panels announce a loaded file with a reset warning rather than the default message.
    s.fileMessage = MemoryPanelStyle::FileMessage::ResetWarning;
    s.openTitle = QStringLiteral("Open Data File");
    return s;
}
