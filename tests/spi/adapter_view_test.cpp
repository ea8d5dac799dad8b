// What the SPI program's main window shows of the active adapter: the cases
// both programs share, on this program's window.
#include "tests/spi/serevo_fixture.h"
#include "tests/support/adapter_choice_cases.h"
#include "tests/support/adapter_view_cases.h"

#include "common/adapter/refresh_queue.h"
#include "common/adapter/spi_frames.h"
#include "platform/driverkit/driverkit_source.h"
#include "platform/widgets/html_radio_group.h"
#include "spi/core/spi_config.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

using serevo::TfrmMain;

class SerevoView : public SerevoFixture {
  public:
    // The queries A gets while another is plugged in beside it: the
    // refresh's and the rebuild's.
    static constexpr std::size_t kQueriesOfAOneBeside = 13;
    static constexpr std::size_t kQueriesOfATwoBeside = 13;

  protected:
    using Window = TfrmMain;
    // A at 250 KHz in mode 3 with 3.3 V on.
    std::shared_ptr<emu::Adapter> startOnA() {
        auto a = newAdapter(u"0001");
        preset(*a, {1, 0x65, 0x0E});
        preset(*a, {1, 0x71});
        emu::plug(a);
        openWindow();
        return a;
    }
    std::shared_ptr<emu::Adapter> newAdapter(const std::u16string& serial) {
        auto a = std::make_shared<emu::Adapter>(0x2001, serial);
        adapters.push_back(a);
        return a;
    }
    void openSettingDialog() { window->mnuConfig->trigger(); }
    void closeSettingDialog() {
        if (serevo::frmConfig) serevo::frmConfig->btnCancelClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The SPI Configuration dialog shows a's clock and mode (none: the form's
    // start).
    void expectDialogShows(const emu::Adapter* a, const std::string& at) {
        ASSERT_NE(serevo::frmConfig, nullptr) << at;
        const serevo::SpiSetting shown =
            a ? serevo::settingOf(a->spiConfiguration()) : serevo::SpiSetting{};
        EXPECT_EQ(serevo::frmConfig->rdgFrequency->itemIndex(), shown.frequency) << at;
        EXPECT_EQ(serevo::frmConfig->grbSPI_Mode->itemIndex(), shown.mode) << at;
    }
    // The SPI clock and mode.
    void expectOwnState(const emu::Adapter& a, const std::string& at) {
        const uint8_t configuration = a.spiConfiguration();
        EXPECT_EQ(itemText(TfrmMain::sbFrequency),
                  ui::statusHtml(QStringLiteral("clBlue"),
                                 serevo::clockStatusText(spi_frames::clockCodeOf(configuration))))
            << at;
        EXPECT_EQ(itemText(TfrmMain::sbMode),
                  ui::statusHtml(QStringLiteral("clBlue"),
                                 QStringLiteral("MODE %1").arg(spi_frames::modeOf(configuration))))
            << at;
    }
};

using SerevoChoice = AdapterChoice<SerevoView>;

// The item of an adapter unplugged while the list's refresh waits (a box
// open, a transfer running), picked: the choice finds no adapter, and asks
// none, not the adapter in use before either, for its supplies; the window
// shows none in use. That adapter plugged in again is the one picked. Twice.
TEST_F(SerevoChoice, AChoiceThatFindsNoAdapterAsksNone) {
    auto b = newAdapter(u"0002");
    auto c = newAdapter(u"0003");
    plug(b);
    choose(b);
    for (int round = 1; round <= 2; ++round) {
        const std::string at = "round " + std::to_string(round);
        plug(c);
        expectShows(b, at + ": C plugged in beside B");
        {
            const adapter::BusyScope held;
            emu::unplug(c);
            driverkit::waitIdle();
            for (const auto& x : adapters)
                x->clearLog();
            responder.clear();
            window->adapterItems().at(2)->trigger(); // C's, after A's and B's
            for (const auto& x : adapters)
                EXPECT_TRUE(x->frames().empty())
                    << at << ": a frame reached SN "
                    << QString::fromStdU16String(x->serial()).toStdString();
            EXPECT_TRUE(responder.messageTexts().isEmpty()) << at;
            EXPECT_EQ(itemText(TfrmMain::sbHardware), html("clRed", "Hardware Not Detected")) << at;
        }
        settle();
        expectShowsNone(at + ": C picked, gone");
        expectSupplySwitchReaches(nullptr, at + ": C picked, gone");
        plug(c);
        expectShows(c, at + ": C back");
        expectSupplySwitchReaches(c, at + ": C back");
        unplug(c);
        choose(b);
    }
}

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Serevo, AdapterView, SerevoView);
INSTANTIATE_TYPED_TEST_SUITE_P(Serevo, AdapterChoice, SerevoView);
ADAPTER_VIEW_PLUG_BESIDE_CASES(Serevo, SerevoView);
ADAPTER_CHOICE_CAPTION_CASES(Serevo, SerevoView);
