#pragma once
// The adapter list at the end of a program's Options menu: one radio item per
// attached adapter, "SN " and its serial number, rebuilt after every attach
// and detach, and the click that makes an adapter the active one.

#include "common/adapter/adapter_link.h"

#include <QList>

#include <vector>

class QAction;
class QActionGroup;
class QMenu;

class AdapterMenu {
  public:
    // The adapter items follow the first fixedItems items of the menu; the
    // host selects adapters.
    AdapterMenu(QMenu* menu, int fixedItems, AdapterHost* host);
    AdapterMenu(const AdapterMenu&) = delete;
    AdapterMenu& operator=(const AdapterMenu&) = delete;

    // The item shown before any adapter came: "No device connected", disabled,
    // Tag 1.
    QAction* addPlaceholder();
    // Every item after the fixed ones, in list order.
    QList<QAction*> items() const;

    // Replaces the items by one per adapter: selects each in turn to read its
    // serial number, then settles on the adapter in use, known by its handle
    // while it stays plugged in, whatever captions others show, picked or
    // not. Once the adapter the user picked is unplugged, only one plugged in
    // after it whose number reads as the picked caption is taken for it come
    // back (nothing else tells them apart), and none else: nothing the user
    // sends goes to an adapter the user did not pick. While the user has
    // picked no item and the adapter in use is gone, the last item whose
    // caption is the one in use last, or else the first.
    // No adapter: no active one.
    void rebuild(int connectedDevices);
    // Start-up with adapters reported already: under the list mutex the list
    // head becomes the active entry when there is none, the first adapter is
    // selected and the first item checked.
    void selectFirstAdapter();
    // An adapter item was clicked: the adapter the last rebuild found for it
    // becomes the picked one, wherever it stands in the list now, and its
    // caption (without its first "&") the remembered choice; windows showing
    // the adapter's state hear of it when it is another adapter. An adapter
    // unplugged since that rebuild is picked all the same: none is in use
    // until it is plugged back.
    void mnuDeviceClick(QAction* item);

  private:
    QAction* addItem(const QString& caption, int tag);
    // The list position (1-based) the rebuild settles on, from the handles
    // its passing choices found at each position; 0 for none.
    int settledPosition(const std::vector<WDU_DEVICE_HANDLE>& handles) const;
    // Makes the adapter with this handle the active one, wherever it stands
    // in the list now; false, choosing nothing, when it is not listed.
    bool choose(WDU_DEVICE_HANDLE handle);
    // The rebuild's choice: that adapter active and its item checked, or
    // none when it went meanwhile.
    void settleOn(WDU_DEVICE_HANDLE handle, QAction* item);

    QMenu* menu_;
    int fixedItems_;
    AdapterHost* host_;
    QActionGroup* group_;
    // The adapter each item names, as the last rebuild found it.
    std::vector<WDU_DEVICE_HANDLE> itemHandles_;
    // The user has picked an adapter item, and the adapter in use, picked or
    // not, while it stays plugged in (a replugged adapter has a new handle,
    // and is known again by its caption alone, then by its new handle).
    bool picked_ = false;
    WDU_DEVICE_HANDLE inUse_ = nullptr;
};
