/*
 * Shows start-up text in a read-only memo, with a check box that writes the caller's show-again
 * flag, inside an MDI subwindow that deletes itself when closed. The frame is centred once the
 * area has room for it, and it closes when another subwindow of the area becomes active.
 */
#include "common/dialogs/quick_start.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QVBoxLayout>

QuickStartWindow::QuickStartWindow(QMdiArea* area, const QStringList& lines, bool* showAgain)
    : showAgain_(showAgain) {
    setAttribute(Qt::WA_DeleteOnClose);
    memSplash = new QPlainTextEdit(this);
    memSplash->setReadOnly(true);
    memSplash->setPlainText(lines.join(QLatin1Char('\n')));
    chbShow = new QCheckBox(this);
    // The flag is written only on a click, so closing the window untouched leaves it as it was.
    chbShow->setChecked(true);
    connect(chbShow, &QCheckBox::clicked, this, &QuickStartWindow::chbShowClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memSplash);
    layout->addWidget(chbShow);
    // Without an area, frame_ stays null, so showEvent and FormDeactivate do nothing.
    if (!area) return;
    frame_ = area->addSubWindow(this, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                                          Qt::WindowCloseButtonHint);
    frame_->setAttribute(Qt::WA_DeleteOnClose);
    frame_->resize(560, 340);
    connect(area, &QMdiArea::subWindowActivated, this, &QuickStartWindow::FormDeactivate);
    frame_->show();
}

void QuickStartWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (centred_ || !frame_ || !frame_->mdiArea()) return;
    // Centred once the area has its size; the first showing may come before.
    const QSize room = frame_->mdiArea()->viewport()->size() - frame_->size();
    // Skips only when neither dimension fits; viewport 800x300 with frame 560x340 gives room
    // 240x-40 and a move to (120, 0).
    if (room.width() < 0 && room.height() < 0) return;
    centred_ = true;
    frame_->move(std::max(0, room.width() / 2), std::max(0, room.height() / 2));
}

void QuickStartWindow::chbShowClick() {
    if (showAgain_) *showAgain_ = chbShow->isChecked();
}

void QuickStartWindow::FormDeactivate(QMdiSubWindow* activated) {
    // Another window took the activation: the quick start has done its job.
    if (frame_ && activated && activated != frame_) frame_->close();
}
