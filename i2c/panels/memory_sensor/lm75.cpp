/*
 * Defines the LM75A/LM75B panel on TLm75Panel. Its unit state is a global that outlives any form.
 * The panel definition turns off polling, typed limits, Auto Write and the Write All guard, and
 * the menu registration ties two menu items to the form along with a reset of the unit state.
 */
#include "i2c/panels/memory_sensor/lm75.h"

#include "i2c/core/menu_registry.h"

Lm75Unit LM75AUnit;
// These names refer to fields of LM75AUnit, so code that uses them works on the same unit state as
// the panel.
uint8_t& LM75AAddress = LM75AUnit.Address;
std::array<uint8_t, 3>& LM75AReceiveBuffer = LM75AUnit.ReceiveBuffer;
TfrmLM75A* frmLM75A = nullptr;

namespace {

// Eight slave addresses from 0x90 in steps of 2, each with bit 0 clear; the default 0x90 is entry
// 0.
constexpr uint8_t kAddresses[] = {0x90, 0x92, 0x94, 0x96, 0x98, 0x9A, 0x9C, 0x9E};

const Lm75PanelDef kPanel{
    .caption = "LM75A/LM75B Digital Temperature and Thermal Watchdog",
    .addresses = kAddresses,
    .defaultAddress = 0x90,
    .config = kLm75Config,
    .typedLimits = false,
    .poll = false,
    .autoWriteOn = false,
    .guardWriteAll = false,
    .readTempCaption = "Read",
};

const device_menu::Registration kMenu{device_menu::once(frmLM75A),
                                      {{.item = "mnuLM75A"}, {.item = "mnuLM75B"}},
                                      [] { LM75AUnit = {}; }};

} // namespace

TfrmLM75A::TfrmLM75A(QWidget* parent) : TLm75Panel(kPanel, LM75AUnit, parent) {
    bindFormVariable(frmLM75A);
}
