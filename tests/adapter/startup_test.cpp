// A driver kit that cannot start: the window says why once, and is then used
// as without an adapter; nothing plugged in later reaches it.
#include "tests/support/link_fixture.h"

#include "i2c/core/device_menu.h"
#include "platform/driverkit/emulated_source.h"
#include "platform/ui/status_html.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

namespace {

// A back end whose start returns the status it was built with, so the window sees a kit that
// starts with a chosen error; stop does nothing.
class RefusingSource : public driverkit::Source {
  public:
    explicit RefusingSource(uint32_t status) : status_(status) {}
    uint32_t start(const std::vector<DkMatch>&, driverkit::Sink*) override { return status_; }
    void stop() override {}

  private:
    const uint32_t status_;
};

class StartUp : public LinkFixture {
  protected:
    // Each case swaps the source factory, so the emulated back end is installed again after the
    // fixture's own teardown for the tests that follow.
    void TearDown() override {
        LinkFixture::TearDown();
        driverkit::emulated::install();
    }
};

TEST_F(StartUp, AKitThatCannotStartIsToldAndTheWindowStillWorks) {
    struct Case {
        const char* what;
        driverkit::SourceFactory source;
        const char* message;
    };
    // One case has no back end at all (a null Source), and one has a back end that refuses with
    // DK_ACCESS_DENIED. Each must give exactly one message with its own error code and text.
    const Case cases[] = {
        {"no USB back end", [] { return std::unique_ptr<driverkit::Source>(); },
         "main: failed to initialize USB driver: error 0x2000000B USB subsystem not available"},
        {"the back end refuses", [] { return std::make_unique<RefusingSource>(DK_ACCESS_DENIED); },
         "main: failed to initialize USB driver: error 0x20000008 Access to the device denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driverkit::setSourceFactory(c.source);
        openWindow();
        EXPECT_EQ(responder.messageTexts(), QStringList{c.message});
        EXPECT_EQ(hDriver, nullptr);
        EXPECT_EQ(adapterCaptions(), QStringList{"No device connected"});
        EXPECT_EQ(itemText(TfrmMain::sbHardware),
                  ui::statusHtml(QStringLiteral("clRed"), QStringLiteral("Hardware Not Detected")));

        // An adapter plugged in now is never seen.
        auto a = std::make_shared<emu::Adapter>(0x2004, u"0017");
        // Replaces the fixture's adapter list with this one adapter before it is plugged into the
        // emulator.
        adapters = {a};
        emu::plug(a);
        settle();
        EXPECT_EQ(adapterCaptions(), QStringList{"No device connected"});

        // The window works as without an adapter.
        responder.clear();
        // Without an adapter, UsbWrite sends nothing, returns 0 and posts a single message.
        const uint8_t query[2] = {1, 0xF0};
        EXPECT_EQ(UsbWrite(2, query), 0u);
        EXPECT_EQ(responder.messageTexts(), QStringList{"No Hardware connected"});
        // Opening a device window and closing all of them must work without hardware. The posted
        // DeferredDelete events are delivered so that closed subwindows are gone before the list
        // is checked.
        QAction* item = device_menu::action(window->mnuDeviceMenu, QStringLiteral("mnuPCA9536"));
        ASSERT_NE(item, nullptr) << "mnuPCA9536";
        item->trigger();
        ASSERT_NE(window->mdiArea->activeSubWindow(), nullptr);
        EXPECT_TRUE(window->mnuCloseAll->isEnabled());
        window->mnuCloseAll->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
        // No frame ever reached the adapter plugged after the failed start.
        EXPECT_TRUE(a->frames().empty());

        // Resets between cases so the next case opens a fresh window with nothing plugged in and
        // no messages.
        window.reset(); // releases what did start, and nothing else
        driverkit::emulated::unplugAll();
        settle();
        responder.clear();
    }
}

} // namespace
