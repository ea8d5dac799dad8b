#pragma once
// A main window on the emulated adapter bench: adapters are plugged in and out
// by the test, modal messages are recorded instead of shown.

#include "tests/emulator/adapter.h"
#include "tests/emulator/emulated_device.h"
#include "i2c/core/main.h"
#include "platform/ui/scripted_responder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class LinkFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Delivers every pending hot-plug notice and runs the window refreshes.
    void settle();
    // A new adapter with the serial number, plugged in and settled.
    std::shared_ptr<emu::Adapter> plugAdapter(const std::u16string& serial);
    void unplugAdapter(const std::shared_ptr<emu::Adapter>& adapter);
    // Opens the main window (its first showing starts the link).
    void openWindow();

    QString itemText(int item) const;
    QStringList adapterCaptions() const;
    // Which adapter the next frame reaches: sends a firmware query and looks.
    std::shared_ptr<emu::Adapter> activeAdapter();

    ui::ScriptedResponder responder;
    std::unique_ptr<TfrmMain> window;
    std::vector<std::shared_ptr<emu::Adapter>> adapters;
};

std::vector<uint8_t> lastFrame(const emu::Adapter& adapter);
