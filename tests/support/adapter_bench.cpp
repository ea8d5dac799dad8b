/*
 * Runs the bench on the emulated driver kit. SetUp installs the emulated source, and TearDown
 * unplugs every adapter and drains the kit and the event queue. Plugging and unplugging go through
 * emu and then settle, so notices and refreshes are run to the end before a test looks.
 * activeAdapter clears every adapter's log, sends one query and reports whichever adapter logged
 * it.
 */
#include "tests/support/adapter_bench.h"

#include "common/adapter/adapter_link.h"
#include "common/adapter/refresh_queue.h"
#include "platform/driverkit/emulated_source.h"

#include <QAction>
#include <QCoreApplication>

void AdapterBench::SetUp() {
    driverkit::emulated::install();
}

void AdapterBench::TearDown() {
    driverkit::emulated::unplugAll();
    driverkit::waitIdle();
    QCoreApplication::processEvents();
}

// Runs at most 50 passes. Once no refresh is pending, it waits for the kit once more and checks
// again, because that wait can deliver a notice that queues a refresh. If 50 passes never settle,
// it records a failure.
void AdapterBench::settle() {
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

std::shared_ptr<emu::Adapter> AdapterBench::plugAdapter(const std::u16string& serial,
                                                        uint16_t productId) {
    auto a = std::make_shared<emu::Adapter>(productId, serial);
    adapters.push_back(a);
    emu::plug(a);
    settle();
    return a;
}

void AdapterBench::unplugAdapter(const std::shared_ptr<emu::Adapter>& a) {
    emu::unplug(a);
    settle();
}

// Returns null when the two-byte query is not written whole. The reply is read only to drain it,
// and the first adapter with a logged frame is the one in use.
std::shared_ptr<emu::Adapter> AdapterBench::activeAdapter() {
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

bool AdapterBench::chooseAdapter(const QList<QAction*>& items, const emu::Adapter& adapter) {
    const QString caption = QStringLiteral("SN ") + QString::fromStdU16String(adapter.serial());
    for (QAction* item : items)
        if (item->text().remove(QLatin1Char('&')) == caption) {
            item->trigger();
            settle();
            return true;
        }
    ADD_FAILURE() << "no adapter item " << caption.toStdString();
    return false;
}

std::vector<uint8_t> lastFrame(const emu::Adapter& adapter) {
    const auto frames = adapter.frames();
    // No frame yields an empty vector rather than an error.
    return frames.empty() ? std::vector<uint8_t>{} : frames.back();
}
