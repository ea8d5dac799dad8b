#include "common/adapter/adapter_menu.h"

#include "common/adapter/adapter_change.h"
#include "common/adapter/adapter_watch.h"
#include "common/adapter/refresh_queue.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <array>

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
    adapter::forgetUnplugs();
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
    itemHandles_ = handles;
    const int settled = connectedDevices > 0 ? settledPosition(handles) : 0;
    if (connectedDevices <= 0) {
        hDevice = nullptr;
    } else if (settled) {
        QAction* item = items().at(settled - 1);
        const WDU_DEVICE_HANDLE handle = handles[static_cast<std::size_t>(settled - 1)];
        // The picked adapter known by a new handle (back after an unplug):
        // its going is dated from now on.
        if (picked_ && handle != inUse_) adapter::watchUnplug(handle);
        inUse_ = handle;
        // The number of the adapter in use read whole now: it is known by it
        // when it is plugged in again. A cut one names no adapter.
        if (item->text().size() == kWholeCaption) SelectedAdapterCaption = item->text();
        settleOn(handle, item);
    } else if (picked_) {
        // The user's adapter is gone: no other takes its place unasked.
        adapter::chooseNoDevice(*host_);
    } else {
        inUse_ = handles.front();
        QAction* first = items().first();
        SelectedAdapterCaption = first->text();
        settleOn(inUse_, first);
    }
}

bool AdapterMenu::choose(WDU_DEVICE_HANDLE handle) {
    if (!DriverState.ListMutex) return false;
    OsMutexLock(DriverState.ListMutex);
    const int position = adapter::positionOf(handle);
    if (position) host_->ChooseActiveDevice(position);
    OsMutexUnlock(DriverState.ListMutex);
    return position != 0;
}

void AdapterMenu::settleOn(WDU_DEVICE_HANDLE handle, QAction* item) {
    // An adapter unplugged since the rebuild read the list moved the others
    // up: the one read at a position may stand elsewhere now, or be gone,
    // when the refresh its unplug queued settles again.
    if (choose(handle))
        item->setChecked(true);
    else
        adapter::chooseNoDevice(*host_);
}

int AdapterMenu::settledPosition(const std::vector<WDU_DEVICE_HANDLE>& handles) const {
    const int count = static_cast<int>(handles.size());
    const QList<QAction*> list = items();
    const auto caption = [&list](int i) { return list.at(i)->text(); };
    // The adapter in use stays while it is plugged in, picked or not.
    if (inUse_)
        for (int i = 0; i < count; ++i)
            if (handles[static_cast<std::size_t>(i)] == inUse_) return i + 1;
    if (!picked_) {
        int matched = 0;
        for (int i = 0; i < count; ++i)
            if (caption(i) == SelectedAdapterCaption) matched = i + 1;
        return matched;
    }
    // The picked adapter is gone (or listed after this rebuild counted: a
    // later one finds it). A caption with fewer than four serial characters
    // (a descriptor that did not come whole) names no adapter, and one that
    // was plugged in already when it went is another adapter.
    if (adapter::isListed(inUse_) || SelectedAdapterCaption.size() != kWholeCaption) return 0;
    for (int i = 0; i < count; ++i)
        if (caption(i) == SelectedAdapterCaption &&
            adapter::mayBeChosenBack(handles[static_cast<std::size_t>(i)]))
            return i + 1;
    return 0;
}

void AdapterMenu::selectFirstAdapter() {
    if (adapter::deviceCount() == 0) return;
    OsMutexLock(DriverState.ListMutex);
    if (DriverState.DeviceCount != 0) {
        if (!DriverState.ActiveDevice) DriverState.ActiveDevice = DriverState.DeviceList.get();
        host_->ChooseActiveDevice(1);
        if (!picked_) inUse_ = adapter::activeHandle();
        // The start item may already be gone with a rebuild: check whichever
        // item stands first now.
        if (const QList<QAction*> list = items(); !list.isEmpty()) list.first()->setChecked(true);
    }
    OsMutexUnlock(DriverState.ListMutex);
}

void AdapterMenu::mnuDeviceClick(QAction* item) {
    // The item names the adapter the rebuild found for it, wherever that
    // stands in the list now, or gone (unplugged before the rebuild that
    // follows ran): never the one that moved into its place.
    const qsizetype index = items().indexOf(item);
    const WDU_DEVICE_HANDLE handle = index >= 0 && index < qsizetype(itemHandles_.size())
                                         ? itemHandles_[static_cast<std::size_t>(index)]
                                         : nullptr;
    QString caption = item->text();
    if (const qsizetype amp = caption.indexOf(QLatin1Char('&')); amp >= 0) caption.remove(amp, 1);
    SelectedAdapterCaption = caption;
    picked_ = true;
    inUse_ = handle;
    adapter::watchUnplug(handle);
    if (choose(handle)) {
        item->setChecked(true);
    } else {
        // Picked, and in use again once it is plugged back; none meanwhile.
        if (QAction* checked = group_->checkedAction()) checked->setChecked(false);
        adapter::chooseNoDevice(*host_);
    }
    adapter::settleActiveAdapter();
}
