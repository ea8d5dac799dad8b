#pragma once
// The adapter list at the end of a program's Options menu: one radio item per
// attached adapter, "SN " and its serial number, rebuilt after every attach
// and detach, and the click that makes an adapter the active one.

#include "common/adapter/adapter_link.h"

#include <QList>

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
    // serial number, then selects again the one whose caption was chosen last.
    // Without it: while the user has picked no item, the first, which then
    // counts as chosen; once the user has picked one, none, so that nothing
    // the user sends goes to an adapter the user did not pick. No adapter: no
    // active one.
    void rebuild(int connectedDevices);
    // Start-up with adapters reported already: under the list mutex the list
    // head becomes the active entry when there is none, the first adapter is
    // selected and the first item checked.
    void selectFirstAdapter();
    // An adapter item was clicked: it becomes the active adapter and its
    // caption (without its first "&") the remembered choice; windows showing
    // the adapter's state hear of it when it is another adapter.
    void mnuDeviceClick(QAction* item);

  private:
    QAction* addItem(const QString& caption, int tag);
    // Whether the adapter just selected in a rebuild, whose item has this
    // caption, is the one chosen last.
    bool isChosen(const QString& caption) const;

    QMenu* menu_;
    int fixedItems_;
    AdapterHost* host_;
    QActionGroup* group_;
    // The user has picked an adapter item, and the adapter picked while it
    // stays plugged in (a replugged adapter has a new handle, and is known
    // again by its caption alone).
    bool picked_ = false;
    WDU_DEVICE_HANDLE pickedHandle_ = nullptr;
};
