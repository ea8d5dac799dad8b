/*
 * Snapshots and restores the two supply items' check marks and the two status texts, so a window
 * can put back exactly what it showed of an adapter.
 */
#include "common/adapter/shown_supplies.h"

#include "platform/ui/status_bar.h"
#include "platform/ui/style.h"

#include <QAction>

namespace adapter {

ShownSupplies ShownSupplies::read(const SupplyControls& c) {
    return {c.item3V->isChecked(), c.item5V->isChecked(), c.bar->itemText(c.status3V),
            c.bar->itemText(c.status5V)};
}

void ShownSupplies::show(const SupplyControls& c) const {
    showSupplyItem(c.item3V, on3V);
    showSupplyItem(c.item5V, on5V);
    c.bar->setItemText(c.status3V, status3V);
    c.bar->setItemText(c.status5V, status5V);
}

void showSupplyItem(QAction* item, bool on) {
    item->setChecked(on);
    // The lamp and the check mark are set together so they never disagree.
    item->setIcon(ui::lampIcon(on));
}

} // namespace adapter
