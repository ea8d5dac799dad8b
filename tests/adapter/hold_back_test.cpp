// Hot-plug refreshes held back: an adapter plugged in or pulled out while a
// modal message is open, while a transfer runs or while the adapter menu is
// being rebuilt changes neither the menu nor the active adapter until that
// has ended; then the window catches up. Also the message for an adapter that
// is present but cannot be opened, told once and in turn with the others.
#include "tests/support/link_fixture.h"

#include "common/adapter/refresh_queue.h"
#include "common/adapter/refusal.h"
#include "platform/driverkit/emulated_source.h"
#include "platform/ui/dialogs_seam.h"

#include <QAction>
#include <QCoreApplication>

#include <functional>
#include <memory>
#include <string>

namespace {

// An emulated adapter that runs a step of the test inside its next bulk or
// control transfer, on the thread making it, as if the event loop ran then.
class HookedDevice : public driverkit::Device {
  public:
    explicit HookedDevice(std::shared_ptr<emu::Adapter> adapter)
        : inner_(std::make_shared<emu::EmulatedAdapterDevice>(std::move(adapter))) {}
    DkDeviceInfo info() const override { return inner_->info(); }
    uint32_t bulk(uint8_t endpoint, uint8_t* buffer, uint32_t length, uint32_t* transferred,
                  uint32_t timeoutMs) override {
        run(bulkHook_);
        return inner_->bulk(endpoint, buffer, length, transferred, timeoutMs);
    }
    uint32_t control(const uint8_t setup[8], uint8_t* buffer, uint32_t length,
                     uint32_t* transferred, uint32_t timeoutMs) override {
        run(controlHook_);
        return inner_->control(setup, buffer, length, transferred, timeoutMs);
    }
    void duringNextBulk(std::function<void()> step) { bulkHook_ = std::move(step); }
    // The serial number is read on the control pipe.
    void duringNextSerialRead(std::function<void()> step) { controlHook_ = std::move(step); }

  private:
    static void run(std::function<void()>& hook) {
        const std::function<void()> step = std::move(hook);
        hook = nullptr;
        if (step) step();
    }
    const std::shared_ptr<emu::EmulatedAdapterDevice> inner_;
    std::function<void()> bulkHook_;
    std::function<void()> controlHook_;
};

// What the window shows and uses at one moment.
struct Seen {
    QStringList captions;
    WDU_DEVICE_HANDLE active = nullptr;
    int pending = 0;
};

enum class Event { PlugIn, Unplug };
enum class Situation { ModalMessage, Transfer, MenuRebuild };

std::string name(Situation s) {
    switch (s) {
    case Situation::ModalMessage:
        return "a modal message";
    case Situation::Transfer:
        return "a transfer";
    case Situation::MenuRebuild:
        return "a menu rebuild";
    }
    return {};
}

class HoldBack : public LinkFixture {
  protected:
    std::shared_ptr<HookedDevice> plugHooked(const std::u16string& serial) {
        auto a = std::make_shared<emu::Adapter>(0x2004, serial);
        auto device = std::make_shared<HookedDevice>(a);
        a->setUnplugHook([weak = std::weak_ptr<HookedDevice>(device)] {
            if (const auto plugged = weak.lock()) driverkit::emulated::unplug(plugged.get());
        });
        adapters.push_back(a);
        driverkit::emulated::plug(device);
        settle();
        return device;
    }
    Seen now() const { return {adapterCaptions(), hDevice, adapter::pendingRefreshes()}; }
    // The hot-plug event, delivered by the kit, then the event loop runs once
    // (as in a modal's nested loop).
    Seen deliver(Event event) {
        if (event == Event::PlugIn)
            emu::plug(third = std::make_shared<emu::Adapter>(0x2004, u"0099"));
        else
            emu::unplug(adapters[0]);
        driverkit::waitIdle();
        QCoreApplication::processEvents();
        return now();
    }
    std::shared_ptr<emu::Adapter> third;
};

TEST_F(HoldBack, APlugInOrUnplugWaitsUntilTheMessageTransferOrRebuildHasEnded) {
    for (const Situation situation :
         {Situation::ModalMessage, Situation::Transfer, Situation::MenuRebuild}) {
        for (const Event event : {Event::PlugIn, Event::Unplug}) {
            SCOPED_TRACE(name(situation) + (event == Event::PlugIn ? ", plug-in" : ", unplug"));
            openWindow();
            const auto first = plugHooked(u"0017");
            const auto second = plugHooked(u"0042");
            const Seen before = now();
            ASSERT_EQ(before.captions, (QStringList{"SN 0017", "SN 0042"}));
            ASSERT_EQ(activeAdapter(), adapters[0]);

            Seen during;
            bool ran = false;
            const auto step = [&] {
                during = deliver(event);
                ran = true;
            };
            switch (situation) {
            case Situation::ModalMessage:
                responder.queueAnswer(ui::Answer::Ok, step);
                ui::message(QStringLiteral("A message of the program"));
                break;
            case Situation::Transfer: {
                first->duringNextBulk(step);
                const uint8_t query[2] = {1, 0xF0};
                UsbWrite(2, query);
                break;
            }
            case Situation::MenuRebuild:
                second->duringNextSerialRead(step);
                window->UpdateMenu(2);
                break;
            }
            ASSERT_TRUE(ran);
            EXPECT_GE(during.pending, 1) << "the refresh ran inside";
            // A rebuild shows its own half-made list and switches adapters as
            // it goes; the others must show what was there before.
            if (situation != Situation::MenuRebuild) {
                EXPECT_EQ(during.captions, before.captions);
                EXPECT_EQ(during.active, before.active);
            }
            // Ended, and the refresh waits for the event loop.
            EXPECT_GE(adapter::pendingRefreshes(), 1);
            settle();
            if (event == Event::PlugIn) {
                EXPECT_EQ(adapterCaptions(), (QStringList{"SN 0017", "SN 0042", "SN 0099"}));
                EXPECT_EQ(activeAdapter(), adapters[0]);
            } else {
                EXPECT_EQ(adapterCaptions(), QStringList{"SN 0042"});
                EXPECT_EQ(activeAdapter(), adapters[1]);
            }
            window.reset();
            driverkit::emulated::unplugAll();
            settle();
            adapters.clear();
            responder.clear();
        }
    }
}

DkRefusal unopenable(uint8_t address) {
    DkRefusal refusal;
    refusal.info.idVendor = 0x18E4;
    refusal.info.idProduct = 0x2004;
    refusal.bus = 3;
    refusal.address = address;
    refusal.status = DK_ACCESS_DENIED;
    return refusal;
}

QString refusalMessage(int address) {
    return QStringLiteral("DeviceAttach: cannot open the USB device 18E4:2004 on bus 3, address "
                          "%1: error 0x20000008 (Access to the device denied). Install the udev "
                          "rule packaging/70-tessmark-adapters.rules in /etc/udev/rules.d and "
                          "plug the adapter in again, or run the program as a user whose group "
                          "may read and write /dev/bus/usb/003/%2.")
        .arg(address)
        .arg(address, 3, 10, QLatin1Char('0'));
}

TEST_F(HoldBack, AnAdapterThatCannotBeOpenedIsToldAndTheOtherOneWorks) {
    const auto present = driverkit::emulated::plugUnopenable(unopenable(7));
    openWindow();
    EXPECT_EQ(responder.messageTexts(), QStringList{refusalMessage(7)});
    const auto a = plugAdapter(u"0017");
    EXPECT_EQ(adapterCaptions(), QStringList{"SN 0017"});
    EXPECT_EQ(activeAdapter(), a);

    // Another one plugged in while a message is open: told after it, once.
    responder.queueAnswer(ui::Answer::Ok, [] {
        driverkit::emulated::plugUnopenable(unopenable(12));
        driverkit::waitIdle();
        QCoreApplication::processEvents();
    });
    ui::message(QStringLiteral("A message of the program"));
    EXPECT_EQ(responder.messageTexts().size(), 2);
    settle();
    EXPECT_EQ(responder.messageTexts(),
              (QStringList{refusalMessage(7), "A message of the program", refusalMessage(12)}));
    // Another identity is not this program's business.
    DkRefusal spi = unopenable(13);
    spi.info.idProduct = 0x2001;
    driverkit::emulated::plugUnopenable(spi);
    settle();
    EXPECT_EQ(responder.messageTexts().size(), 3);
    EXPECT_EQ(activeAdapter(), a);
}

TEST(RefusalText, NamesTheDeviceTheCauseAndTheFix) {
    DkRefusal busy = unopenable(4);
    busy.status = DK_BUSY;
    DkRefusal failed = unopenable(4);
    failed.status = DK_TRANSFER_FAILED;
    const std::string head =
        "DeviceAttach: cannot open the USB device 18E4:2004 on bus 3, address 4: error ";
    EXPECT_EQ(adapter::refusalText(unopenable(4)), refusalMessage(4).toStdString());
    EXPECT_EQ(adapter::refusalText(busy),
              head + "0x20000009 (Device busy). Another program is using the adapter: close it "
                     "and plug the adapter in again.");
    EXPECT_EQ(adapter::refusalText(failed), head + "0x20000007 (USB transfer failed).");
}

} // namespace
