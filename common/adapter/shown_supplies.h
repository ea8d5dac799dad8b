#pragma once
// The two target supplies as a main window shows them: each Options item's
// check mark with its lamp, and each status item's text. Both programs show
// them so; a window reads them to keep what it showed of an adapter and puts
// them back.

#include <QString>

class QAction;
namespace ui {
class StatusBar;
}

namespace adapter {

struct SupplyControls {
    QAction* item3V;
    QAction* item5V;
    ui::StatusBar* bar;
    int status3V; // the status items' indexes
    int status5V;
};

struct ShownSupplies {
    bool on3V = false;
    bool on5V = false;
    QString status3V, status5V;

    static ShownSupplies read(const SupplyControls& c);
    void show(const SupplyControls& c) const;
};

// A supply item's check mark and its lamp: lit when on.
void showSupplyItem(QAction* item, bool on);

} // namespace adapter
