#pragma once
// The SPI program's main window on the emulated adapter bench.

#include "spi/core/main.h"
#include "tests/spi/bytes.h"
#include "tests/support/adapter_bench.h"
#include "tests/ui/qt_print.h"

#include <QList>
#include <QSettings>

#include <memory>

class QAction;

class SerevoFixture : public AdapterBench {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the main window (its first showing starts the link). Without an
    // adapter plugged in, that waits the link's two seconds for one.
    void openWindow();
    // An SPI adapter (product 0x2001) plugged in before the window opens, the
    // window opened and the start-up frames cleared from the log.
    std::shared_ptr<emu::Adapter> openWithAdapter(const std::u16string& serial = u"0001");

    QString itemText(int item) const;
    // Cascade, Tile and Minimize All: on while a window is open.
    QList<QAction*> windowItems() const;
    QStringList adapterCaptions() const;
    // Runs deferred deletions (released forms).
    static void flushDeletes();

    std::unique_ptr<serevo::TfrmMain> window;
};

QSettings serevoSettings();
// A frame the adapter runs as if the host had sent it: state set up behind
// the window's back.
void preset(emu::Adapter& adapter, const Bytes& frame);
// A status-bar text as the window sets it.
QString statusText(const char* colour, const char* text);
