#include "tests/support/link_fixture.h"

#include "platform/driverkit/emulated_source.h"
#include "common/adapter/refresh_queue.h"
#include "platform/ui/status_bar.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

void LinkFixture::SetUp() {
    driverkit::emulated::install();
}

void LinkFixture::TearDown() {
    window.reset();
    driverkit::emulated::unplugAll();
    driverkit::waitIdle();
    QCoreApplication::processEvents();
}

void LinkFixture::openWindow() {
    window = std::make_unique<TfrmMain>();
    window->show();
    settle();
}

void LinkFixture::settle() {
    for (int pass = 0; pass < 50; ++pass) {
        driverkit::waitIdle();
        QCoreApplication::processEvents();
        adapter::runRefreshes();
        if (adapter::pendingRefreshes() == 0) {
            driverkit::waitIdle();
            if (adapter::pendingRefreshes() == 0) return;
        }
    }
    ADD_FAILURE() << "refreshes did not settle";
}

std::shared_ptr<emu::Adapter> LinkFixture::plugAdapter(const std::u16string& serial) {
    auto a = std::make_shared<emu::Adapter>(0x2004, serial);
    adapters.push_back(a);
    emu::plug(a);
    settle();
    return a;
}

void LinkFixture::unplugAdapter(const std::shared_ptr<emu::Adapter>& a) {
    emu::unplug(a);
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

std::shared_ptr<emu::Adapter> LinkFixture::activeAdapter() {
    for (const auto& a : adapters)
        a->clearLog();
    const uint8_t query[2] = {1, 0xF0};
    if (UsbWrite(2, query) != 2) return nullptr;
    uint8_t reply[2];
    UsbRead(2, reply);
    for (const auto& a : adapters)
        if (!a->frames().empty()) return a;
    return nullptr;
}

std::vector<uint8_t> lastFrame(const emu::Adapter& adapter) {
    const auto frames = adapter.frames();
    return frames.empty() ? std::vector<uint8_t>{} : frames.back();
}
