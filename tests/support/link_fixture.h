#pragma once
// The I2C program's main window on the emulated adapter bench.

#include "i2c/core/main.h"
#include "tests/support/adapter_bench.h"

#include <memory>

class LinkFixture : public AdapterBench {
  protected:
    void TearDown() override;

    // Opens the main window (its first showing starts the link).
    void openWindow();

    QString itemText(int item) const;
    QStringList adapterCaptions() const;

    std::unique_ptr<TfrmMain> window;
};
