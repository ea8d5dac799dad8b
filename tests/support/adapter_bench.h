#pragma once
// The emulated adapter bench under a program's main window: adapters are
// plugged in and out by the test, hot-plug notices and the window refreshes
// they queue are run to the end, modal messages are recorded instead of shown.

#include "platform/ui/scripted_responder.h"
#include "tests/emulator/adapter.h"
#include "tests/emulator/emulated_device.h"

#include <QList>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class QAction;

class AdapterBench : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Delivers every pending hot-plug notice and runs the window refreshes.
    void settle();
    // A new adapter with the serial number, plugged in and settled.
    std::shared_ptr<emu::Adapter> plugAdapter(const std::u16string& serial,
                                              uint16_t productId = 0x2004);
    void unplugAdapter(const std::shared_ptr<emu::Adapter>& adapter);
    // Which adapter the next frame reaches: sends a firmware query and looks.
    std::shared_ptr<emu::Adapter> activeAdapter();
    // Picks the adapter's item ("SN " and its serial number) among a
    // program's adapter items, as a user does, and settles; false (and a
    // failure) when there is none.
    bool chooseAdapter(const QList<QAction*>& items, const emu::Adapter& adapter);

    ui::ScriptedResponder responder;
    std::vector<std::shared_ptr<emu::Adapter>> adapters;
};

std::vector<uint8_t> lastFrame(const emu::Adapter& adapter);
