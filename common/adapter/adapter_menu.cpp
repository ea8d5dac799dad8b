#include "common/adapter/adapter_menu.h"

#include "common/adapter/adapter_change.h"
#include "common/adapter/adapter_watch.h"
#include "common/adapter/refresh_queue.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <array>
#include <optional>

namespace {

// "SN " and the four characters of a serial-number descriptor read whole.
constexpr qsizetype kWholeCaption = 7;

} // namespace

AdapterMenu::AdapterMenu(QMenu* menu, int fixedItems, AdapterHost* host)
    : menu_(menu), fixedItems_(fixedItems), host_(host), group_(new QActionGroup(menu)) {
    group_->setExclusive(true);
}

QAction* AdapterMenu::addItem(const QString& caption, int tag) {
    auto* item = new QAction(caption, menu_);
    item->setCheckable(true);
    item->setData(tag);
    group_->addAction(item);
    QObject::connect(item, &QAction::triggered, group_, [this, item] { mnuDeviceClick(item); });
    menu_->addAction(item);
    return item;
}

QAction* AdapterMenu::addPlaceholder() {
    QAction* item = addItem(QStringLiteral("No device connected"), 1);
    item->setEnabled(false);
    return item;
}

QList<QAction*> AdapterMenu::items() const {
    return menu_->actions().mid(fixedItems_);
}

void AdapterMenu::rebuild(int connectedDevices) {
    adapter::BusyScope busy; // no hot-plug refresh in the middle of a rebuild
    for (QAction* old : items()) {
        menu_->removeAction(old);
        group_->removeAction(old);
        old->deleteLater();
    }
    std::vector<WDU_DEVICE_HANDLE> handles;
    for (int i = 1; i <= connectedDevices; ++i) {
        // Only to read its serial: what the windows show stays the settled
        // adapter's.
        const adapter::PassingChoices passing;
        host_->ChooseActiveDevice(i);
        std::array<uint8_t, 10> descriptor{};
        const uint32_t received = ReadSerial(descriptor.data());
        addItem(QStringLiteral("SN ") + adapter::serialFromDescriptor(descriptor.data(), received),
                i);
        handles.push_back(adapter::activeHandle());
    }
    const int settled = connectedDevices > 0 ? settledPosition(handles) : 0;
    if (connectedDevices <= 0) {
        hDevice = nullptr;
    } else if (settled) {
        QAction* item = items().at(settled - 1);
        item->setChecked(true);
        if (picked_) {
            keepPicked(handles[static_cast<std::size_t>(settled - 1)]);
            // The picked adapter's number read whole now: it is known by it
            // when it is plugged in again. A cut one names no adapter.
            if (item->text().size() == kWholeCaption) SelectedAdapterCaption = item->text();
        }
        host_->ChooseActiveDevice(settled);
    } else if (picked_) {
        // The user's adapter is gone: no other takes its place unasked.
        adapter::chooseNoDevice(*host_);
    } else {
        host_->ChooseActiveDevice(1);
        if (const QList<QAction*> list = items(); !list.isEmpty()) {
            list.first()->setChecked(true);
            SelectedAdapterCaption = list.first()->text();
        }
    }
}

int AdapterMenu::settledPosition(const std::vector<WDU_DEVICE_HANDLE>& handles) const {
    const int count = static_cast<int>(handles.size());
    const QList<QAction*> list = items();
    const auto caption = [&list](int i) { return list.at(i)->text(); };
    if (!picked_) {
        int matched = 0;
        for (int i = 0; i < count; ++i)
            if (caption(i) == SelectedAdapterCaption) matched = i + 1;
        return matched;
    }
    // The picked adapter stays while it is plugged in.
    if (pickedHandle_)
        for (int i = 0; i < count; ++i)
            if (handles[static_cast<std::size_t>(i)] == pickedHandle_) return i + 1;
    // The picked adapter is gone. A caption with fewer than four serial
    // characters (a descriptor that did not come whole) names no adapter,
    // and one that was plugged in already when it went is another adapter.
    const std::optional<uint64_t> gone = adapter::plugsAtWatchedUnplug();
    if (!gone || SelectedAdapterCaption.size() != kWholeCaption) return 0;
    for (int i = 0; i < count; ++i)
        if (caption(i) == SelectedAdapterCaption &&
            adapter::plugNumberOf(handles[static_cast<std::size_t>(i)]) > *gone)
            return i + 1;
    return 0;
}

void AdapterMenu::keepPicked(WDU_DEVICE_HANDLE handle) {
    if (handle == pickedHandle_) return;
    pickedHandle_ = handle;
    adapter::watchUnplug(handle);
}

void AdapterMenu::selectFirstAdapter() {
    if (adapter::deviceCount() == 0) return;
    OsMutexLock(DriverState.ListMutex);
    if (DriverState.DeviceCount != 0) {
        if (!DriverState.ActiveDevice) DriverState.ActiveDevice = DriverState.DeviceList.get();
        host_->ChooseActiveDevice(1);
        // The start item may already be gone with a rebuild: check whichever
        // item stands first now.
        if (const QList<QAction*> list = items(); !list.isEmpty()) list.first()->setChecked(true);
    }
    OsMutexUnlock(DriverState.ListMutex);
}

void AdapterMenu::mnuDeviceClick(QAction* item) {
    item->setChecked(true);
    host_->ChooseActiveDevice(item->data().toInt());
    QString caption = item->text();
    if (const qsizetype amp = caption.indexOf(QLatin1Char('&')); amp >= 0) caption.remove(amp, 1);
    SelectedAdapterCaption = caption;
    picked_ = true;
    pickedHandle_ = adapter::activeHandle();
    adapter::watchUnplug(pickedHandle_);
    adapter::settleActiveAdapter();
}
