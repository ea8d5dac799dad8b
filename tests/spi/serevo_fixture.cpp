/*
 * Implements the SerevoFixture helpers. SetUp clears Serevo's stored settings so each test starts
 * from defaults. openWindow and openWithAdapter create and show the main window, and the reader
 * methods take status-bar text, Window menu actions and adapter captions from it. TearDown
 * destroys the window and runs its deferred deletions before the bench's own teardown. The free
 * helpers build the settings object, push a frame straight into an emulated adapter, and format
 * status text.
 */
#include "tests/spi/serevo_fixture.h"

#include "platform/ui/status_bar.h"
#include "platform/ui/status_html.h"
#include "spi/core/spi_config.h"

#include <QAction>
#include <QCoreApplication>

// The organisation and application names fix which store SetUp clears and tests read.
QSettings serevoSettings() {
    return QSettings(QStringLiteral("Tessmark"), QStringLiteral("Serevo"));
}

void preset(emu::Adapter& adapter, const Bytes& frame) {
    uint32_t accepted = 0;
    adapter.bulkOut(adapter.outEndpoint(), frame.data(), static_cast<uint32_t>(frame.size()),
                    &accepted);
}

QString statusText(const char* colour, const char* text) {
    return ui::statusHtml(QLatin1String(colour), QString::fromUtf8(text));
}

void SerevoFixture::SetUp() {
    AdapterBench::SetUp();
    // Cleared after the bench is ready, so nothing stored by an earlier test carries over.
    serevoSettings().clear();
}

void SerevoFixture::TearDown() {
    // Destroying the window first queues its forms' deferred deletions, and flushDeletes then runs
    // them before the bench is torn down.
    window.reset();
    flushDeletes();
    AdapterBench::TearDown();
}

void SerevoFixture::openWindow() {
    window = std::make_unique<serevo::TfrmMain>();
    window->show();
    settle();
}

std::shared_ptr<emu::Adapter> SerevoFixture::openWithAdapter(const std::u16string& serial) {
    auto a = std::make_shared<emu::Adapter>(0x2001, serial);
    // Held in the bench's adapters list as well as returned to the caller.
    adapters.push_back(a);
    // Plugged before openWindow, because the first showing starts the link, which would otherwise
    // wait its two seconds for an adapter.
    emu::plug(a);
    openWindow();
    a->clearLog();
    return a;
}

QString SerevoFixture::itemText(int item) const {
    return window->pnlStatusBar->itemText(item);
}

QList<QAction*> SerevoFixture::windowItems() const {
    return {window->WindowCascadeItem, window->WindowTileItem, window->WindowMinimizeItem};
}

QStringList SerevoFixture::adapterCaptions() const {
    QStringList captions;
    for (QAction* a : window->adapterItems())
        captions << a->text();
    return captions;
}

void SerevoFixture::flushDeletes() {
    // Deferred deletions are sent explicitly for every receiver, since processEvents alone may
    // leave deleteLater requests pending; processEvents then handles whatever those deletions
    // posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
