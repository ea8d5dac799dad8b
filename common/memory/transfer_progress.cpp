/*
 * Lends the status bar's message width to the progress item for one transfer and gives it back
 * once. It is given back by end(), which also shows the status message, or by the destructor if
 * end() was never called.
 */
#include "common/memory/transfer_progress.h"

#include "common/memory/memory_host.h"
#include "platform/ui/status_bar.h"

TransferProgress::TransferProgress(MemoryHost& host, int width) : host_(host), width_(width) {
    ui::StatusBar* bar = host_.memoryStatusBar();
    bar->setItemWidth(MemoryHost::sbMessage, 0);
    bar->setItemWidth(MemoryHost::sbProgress, width_);
    bar->setProgressMax(100);
    bar->setProgressPosition(0);
    bar->refresh();
}

TransferProgress::~TransferProgress() {
    if (ended_) return;
    restore();
    host_.memoryStatusBar()->refresh();
}

void TransferProgress::position(int percent) {
    // shown_ starts at 0, as the constructor shows, so a first position(0) does not repaint.
    if (percent == shown_) return;
    shown_ = percent;
    ui::StatusBar* bar = host_.memoryStatusBar();
    bar->setProgressPosition(percent);
    bar->refresh();
}

void TransferProgress::restore() {
    ui::StatusBar* bar = host_.memoryStatusBar();
    bar->setItemWidth(MemoryHost::sbMessage, width_);
    bar->setItemWidth(MemoryHost::sbProgress, 0);
}

void TransferProgress::end(uint8_t status) {
    ended_ = true;
    restore();
    host_.memoryErrorMessage(status);
    host_.memoryStatusBar()->refresh();
}
