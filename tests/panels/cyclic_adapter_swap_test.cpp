// The panels' repeated reads whose adapter goes while another adapter with
// the same chip stays plugged in: the detach refresh between two reads makes
// the other adapter the active one, and the read must end there as a failed
// read does (one message, the failure status, the button back) instead of
// showing the other adapter's chip. And the cyclic reads' ticks that fall
// due under a read's message box, the cycle's own or a button's. Each case
// twice in a row.
#include "tests/panels/sensor_fixture.h"

#include "common/adapter/adapter_watch.h"
#include "common/adapter/refresh_queue.h"
#include "common/adapter/status.h"
#include "i2c/panels/memory_sensor/pct2075.h"
#include "platform/driverkit/driverkit_source.h"
#include "platform/ui/timer.h"
#include "tests/emulator/chips/real_time_clocks.h"
#include "tests/emulator/chips/temp_sensors.h"
#include "tests/emulator/emulated_device.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>

namespace {

struct CyclicCase {
    const char* name;
    const char* menu;
    uint8_t address8;
    std::shared_ptr<emu::I2cSlave> (*make)();
    const char* button;
    uint32_t intervalMs;
    const char* idle;    // the button's caption while no read runs
    const char* oneRead; // a read that clears a failure the panel keeps, or null
};

void PrintTo(const CyclicCase& c, std::ostream* out) {
    *out << c.name;
}

class AdapterSwapFixture : public SensorFixture {
  protected:
    // Another adapter with its own copy of the chip at the same address.
    std::shared_ptr<emu::Adapter> plugOther(const std::u16string& serial) {
        auto a = std::make_shared<emu::Adapter>(0x2004, serial);
        a->attachSlave(static_cast<uint8_t>(address8 >> 1), makeChip());
        adapters.push_back(a);
        emu::plug(a);
        settle();
        return a;
    }
    // Frames addressed to the chip (the adapter's own queries are two bytes).
    int chipFrames(const emu::Adapter& a) const {
        const auto frames = a.frames();
        return static_cast<int>(std::count_if(frames.begin(), frames.end(), [this](const auto& f) {
            // A write carries the address in byte 4, a write-read in bytes 6 and 7.
            return (f.size() > 4 && (f[4] & 0xFE) == address8) ||
                   (f.size() > 6 && (f[6] & 0xFE) == address8);
        }));
    }
    // Clicks `button` with its reply cut and lets `span` ms of virtual time
    // run under the box the cut brings; gives the frames that reached the
    // adapter meanwhile.
    int framesUnderTheBox(QPushButton* button, ui::VirtualTime& time, int span) {
        responder.clear();
        adapter->dropNextReply();
        int underBox = -1;
        responder.queueAnswer(ui::Answer::Ok, [&] {
            const size_t before = adapter->frames().size();
            time.advance(span);
            underBox = static_cast<int>(adapter->frames().size() - before);
        });
        click(button);
        return underBox;
    }
    // The case's panel opened with its chip at its address.
    QWidget* openCase(const CyclicCase& c) {
        address8 = c.address8;
        attach(c.make(), address8);
        return openPanel(c.menu);
    }
    QWidget* openPanel(const char* menu) {
        clickMenu(menu);
        QMdiSubWindow* sub = window->mdiArea->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }

    uint8_t address8 = 0;
    std::function<std::shared_ptr<emu::I2cSlave>()> makeChip;
};

const CyclicCase kCyclicCases[] = {
    {"PCF8563", "mnuPCF8563", 0xA2,
     [] { return std::shared_ptr<emu::I2cSlave>(emu::makePcf8563()); }, "btnCyclic", 450,
     "Cyclic Read Start", nullptr},
    {"SA56004", "mnuSA56004", 0x98,
     [] { return std::shared_ptr<emu::I2cSlave>(emu::makeSa56004()); }, "btnCyclicRead", 1250,
     "Cyclic Read Start", "btnLocalTemp"},
    {"SE98", "mnuSE98", 0x30, [] { return std::shared_ptr<emu::I2cSlave>(emu::makeSe98()); },
     "btnCyclicRead", 1000, "Cyclic Read", nullptr},
};

class CyclicReadAdapterSwap : public AdapterSwapFixture,
                              public ::testing::WithParamInterface<CyclicCase> {};

TEST_P(CyclicReadAdapterSwap, EndsWhenAnotherAdapterTakesOverBetweenReads) {
    const CyclicCase& c = GetParam();
    ui::VirtualTime time;
    address8 = c.address8;
    makeChip = c.make;
    attach(makeChip(), address8);
    std::shared_ptr<emu::Adapter> running = adapter;
    std::shared_ptr<emu::Adapter> other = plugOther(u"0002");
    QWidget* panel = openPanel(c.menu);
    ASSERT_NE(panel, nullptr);
    auto* cyclic = child<QPushButton>(panel, c.button);
    ASSERT_NE(cyclic, nullptr);
    const std::u16string nextSerials[] = {u"0003", u"0004"};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first read" : "second read");
        ASSERT_EQ(activeAdapter(), running);
        running->clearLog();
        click(cyclic);
        ASSERT_NE(cyclic->text(), c.idle);
        time.advance(c.intervalMs);
        ASSERT_GT(chipFrames(*running), 0);
        // Unplugged between two reads; the kit's notice is handled by the
        // program's events before the next tick.
        emu::unplug(running);
        driverkit::waitIdle();
        QCoreApplication::processEvents();
        adapter::runRefreshes();
        other->clearLog();
        responder.clear();
        time.advance(3 * c.intervalMs);

        EXPECT_EQ(chipFrames(*other), 0) << "the read went on with the other adapter";
        EXPECT_EQ(responder.messageTexts(),
                  QStringList{QString::fromLatin1(adapter::kAdapterReplaced)});
        EXPECT_EQ(shownStatus(), statusText(stHardwareNotDetected));
        EXPECT_EQ(cyclic->text(), c.idle);
        EXPECT_EQ(activeAdapter(), other);

        running = other;
        other = plugOther(nextSerials[round]);
    }
}

// A tick's read loses its reply; its box stays open for five more ticks.
// They are dropped: nothing more reaches the chip, one box, and the read
// ends on its failure with the button back, as it stays afterwards.
TEST_P(CyclicReadAdapterSwap, TicksUnderAReadsBoxAreDropped) {
    const CyclicCase& c = GetParam();
    ui::VirtualTime time;
    QWidget* panel = openCase(c);
    ASSERT_NE(panel, nullptr);
    auto* cyclic = child<QPushButton>(panel, c.button);
    ASSERT_NE(cyclic, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first box" : "second box");
        if (round > 0 && c.oneRead) click(child<QPushButton>(panel, c.oneRead));
        click(cyclic);
        ASSERT_NE(cyclic->text(), c.idle);
        adapter->clearLog();
        responder.clear();
        adapter->dropNextReply();
        int underBox = -1;
        responder.queueAnswer(ui::Answer::Ok, [&] {
            const int before = chipFrames(*adapter);
            time.advance(5 * c.intervalMs);
            underBox = chipFrames(*adapter) - before;
        });
        time.advance(c.intervalMs);
        EXPECT_EQ(underBox, 0);
        EXPECT_EQ(responder.messageTexts().size(), 1);
        EXPECT_EQ(shownStatus(), statusText(stHardwareNotDetected));
        EXPECT_EQ(cyclic->text(), c.idle);
        const int after = chipFrames(*adapter);
        time.advance(5 * c.intervalMs);
        EXPECT_EQ(chipFrames(*adapter), after);
        EXPECT_EQ(cyclic->text(), c.idle);
        EXPECT_EQ(responder.messageTexts().size(), 1);
        adapter->clearFaults();
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, CyclicReadAdapterSwap, ::testing::ValuesIn(kCyclicCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A transfer button of a cycling panel whose reply is cut: the ticks that
// fall due under its box are dropped, and the cycle then goes on or ends as
// the panel's failure rule says (the SA56004 ends at the next tick on the
// failure its temperature reads and Write All keep; the others go on).
struct ButtonBoxCase {
    const char* name;
    const CyclicCase& panel;
    const char* button;
    const char* running; // the cycle button's caption while it runs
    bool stops;          // the failure ends the cycle at the next tick
};

void PrintTo(const ButtonBoxCase& c, std::ostream* out) {
    *out << c.name;
}

const CyclicCase& kPcf8563 = kCyclicCases[0];
const CyclicCase& kSa56004 = kCyclicCases[1];
const CyclicCase& kSe98 = kCyclicCases[2];

const ButtonBoxCase kButtonBoxCases[] = {
    {"PCF8563_ReadTime", kPcf8563, "btnReadTime", "Cyclic Read Stop", false},
    {"PCF8563_ReadRegister", kPcf8563, "btnReadRegister", "Cyclic Read Stop", false},
    {"PCF8563_ReadAll", kPcf8563, "btnReadAll", "Cyclic Read Stop", false},
    {"PCF8563_WriteAll", kPcf8563, "btnWriteAll", "Cyclic Read Stop", false},
    {"SA56004_ReadLocal", kSa56004, "btnLocalTemp", "Cyclic Read Stop", true},
    {"SA56004_ReadRemote", kSa56004, "btnReadRemoteTemp", "Cyclic Read Stop", true},
    {"SA56004_WriteAll", kSa56004, "btnWriteAll", "Cyclic Read Stop", true},
    {"SA56004_ReadConfig", kSa56004, "btnReadCON", "Cyclic Read Stop", false},
    {"SE98_ReadTemp", kSe98, "btnLocalTemp", "Turn Off", false},
    {"SE98_ReadAll", kSe98, "btnReadAll", "Turn Off", false},
    {"SE98_WriteAll", kSe98, "btnWriteAll", "Turn Off", false},
};

class CyclicReadButtonBox : public AdapterSwapFixture,
                            public ::testing::WithParamInterface<ButtonBoxCase> {};

TEST_P(CyclicReadButtonBox, TicksUnderTheBoxAreDropped) {
    const ButtonBoxCase& b = GetParam();
    const CyclicCase& c = b.panel;
    ui::VirtualTime time;
    QWidget* panel = openCase(c);
    ASSERT_NE(panel, nullptr);
    auto* cyclic = child<QPushButton>(panel, c.button);
    auto* button = child<QPushButton>(panel, b.button);
    ASSERT_NE(cyclic, nullptr);
    ASSERT_NE(button, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first box" : "second box");
        if (c.oneRead) click(child<QPushButton>(panel, c.oneRead));
        click(cyclic);
        ASSERT_EQ(cyclic->text(), b.running);
        adapter->clearLog();
        time.advance(c.intervalMs);
        ASSERT_GT(chipFrames(*adapter), 0) << "the cycle reads";

        EXPECT_EQ(framesUnderTheBox(button, time, 5 * c.intervalMs), 0)
            << "a tick reached the adapter under the box";
        EXPECT_EQ(responder.messageTexts().size(), 1);
        EXPECT_EQ(shownStatus(), statusText(stHardwareNotDetected));
        EXPECT_EQ(cyclic->text(), b.running);
        adapter->clearFaults();

        adapter->clearLog();
        time.advance(c.intervalMs);
        if (b.stops) {
            EXPECT_EQ(chipFrames(*adapter), 0);
            EXPECT_EQ(cyclic->text(), c.idle);
            EXPECT_EQ(shownStatus(), statusText(stHardwareNotDetected));
        } else {
            EXPECT_GT(chipFrames(*adapter), 0);
            EXPECT_EQ(cyclic->text(), b.running);
            EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
            click(cyclic);
        }
        EXPECT_EQ(cyclic->text(), c.idle);
        EXPECT_EQ(responder.messageTexts().size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, CyclicReadButtonBox, ::testing::ValuesIn(kButtonBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The SE98 cycles on behind another panel: the ticks under the box of that
// panel's transfer (a Read Once, the first read of a Poll) are dropped too,
// and the cycle goes on after it.
class CyclicReadOtherPanelsBox : public AdapterSwapFixture,
                                 public ::testing::WithParamInterface<const char*> {};

TEST_P(CyclicReadOtherPanelsBox, TicksUnderTheBoxAreDropped) {
    ui::VirtualTime time;
    address8 = kSe98.address8;
    attach(kSe98.make(), address8);
    attach(emu::makePct2075(), 0x50);
    QWidget* se98 = openPanel(kSe98.menu);
    ASSERT_NE(se98, nullptr);
    auto* cyclic = child<QPushButton>(se98, kSe98.button);
    ASSERT_NE(cyclic, nullptr);
    click(cyclic);
    ASSERT_EQ(cyclic->text(), "Turn Off");
    QWidget* pct2075 = openPanel("mnuPCT2075");
    ASSERT_NE(pct2075, nullptr);
    auto* button = child<QPushButton>(pct2075, GetParam());
    ASSERT_NE(button, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first box" : "second box");
        EXPECT_EQ(framesUnderTheBox(button, time, 5 * kSe98.intervalMs), 0)
            << "a tick reached the adapter under the box";
        EXPECT_EQ(responder.messageTexts().size(), 1);
        EXPECT_EQ(shownStatus(), statusText(stNoHardwareConnected));
        EXPECT_EQ(button->text(), button == frmPCT2075->btnPoll ? "Poll" : "Read Once");
        adapter->clearFaults();

        adapter->clearLog();
        time.advance(kSe98.intervalMs);
        EXPECT_GT(chipFrames(*adapter), 0);
        EXPECT_EQ(cyclic->text(), "Turn Off");
        EXPECT_EQ(responder.messageTexts().size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Pct2075, CyclicReadOtherPanelsBox,
                         ::testing::Values("btnReadTemp", "btnPoll"),
                         [](const auto& info) { return std::string(info.param + 3); });

// The PCT2075's Poll loop, its reads one after another with the events
// between them: the same end.
class PollAdapterSwap : public AdapterSwapFixture {};

TEST_F(PollAdapterSwap, EndsWhenAnotherAdapterTakesOverBetweenReads) {
    address8 = 0x50;
    makeChip = [] { return std::shared_ptr<emu::I2cSlave>(emu::makePct2075()); };
    attach(makeChip(), address8);
    std::shared_ptr<emu::Adapter> running = adapter;
    std::shared_ptr<emu::Adapter> other = plugOther(u"0002");
    clickMenu("mnuPCT2075");
    ASSERT_NE(frmPCT2075, nullptr);
    const std::u16string nextSerials[] = {u"0003", u"0004"};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first poll" : "second poll");
        ASSERT_EQ(activeAdapter(), running);
        running->clearLog();
        responder.clear();
        // In the events after a read: unplugged, its notice handled there.
        QTimer::singleShot(0, [&] {
            other->clearLog();
            emu::unplug(running);
            driverkit::waitIdle();
            adapter::runRefreshes();
            // A loop that went on is stopped after its next read.
            QTimer::singleShot(0, [&] {
                if (frmPCT2075->btnPoll->isChecked()) click(frmPCT2075->btnPoll);
            });
        });
        click(frmPCT2075->btnPoll);
        EXPECT_FALSE(frmPCT2075->btnPoll->isChecked());
        EXPECT_EQ(frmPCT2075->btnPoll->text(), "Poll");
        EXPECT_GT(chipFrames(*running), 0);
        EXPECT_EQ(chipFrames(*other), 0) << "polling went on with the other adapter";
        EXPECT_EQ(responder.messageTexts(),
                  QStringList{QString::fromLatin1(adapter::kAdapterReplaced)});
        EXPECT_EQ(shownStatus(), statusText(stHardwareNotDetected));
        EXPECT_EQ(activeAdapter(), other);

        running = other;
        other = plugOther(nextSerials[round]);
    }
}

} // namespace
