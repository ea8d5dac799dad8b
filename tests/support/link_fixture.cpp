/*
 * Opens and closes the I2C main window on the adapter bench and reads its status bar items and
 * adapter menu captions.
 */
#include "tests/support/link_fixture.h"

#include "platform/ui/status_bar.h"

#include <QAction>

void LinkFixture::TearDown() {
    // The window is destroyed before the bench's own teardown runs.
    window.reset();
    AdapterBench::TearDown();
}

void LinkFixture::openWindow() {
    window = std::make_unique<TfrmMain>();
    window->show();
    settle();
}

QString LinkFixture::itemText(int item) const {
    return window->pnlStatusBar->itemText(item);
}

QStringList LinkFixture::adapterCaptions() const {
    QStringList captions;
    for (QAction* a : window->adapterItems())
        if (!a->isSeparator()) captions << a->text();
    return captions;
}
