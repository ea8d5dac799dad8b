// The SPI program over the real libusb path, with a fake SPI adapter (product
// 0x2001) behind umockdev: first its main window in this process, then the
// Serevo program itself as a child process of the test bed. Runs under
// umockdev-wrapper; without the preload every test is skipped.

#include "common/adapter/adapter_link.h"
#include "common/adapter/refresh_queue.h"
#include "platform/driverkit/driverkit_source.h"
#include "platform/ui/scripted_responder.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/status_html.h"
#include "platform/widgets/html_radio_group.h"
#include "spi/core/main.h"
#include "spi/core/spi_config.h"
#include "tests/emulator/adapter.h"
#include "tests/emulator/chips/spi_memories.h"
#include "tests/emulator/umockdev_bridge.h"
#include "tests/ui/qt_print.h"

#include <QAction>
#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;
using serevo::TfrmMain;

// Runs the event loop until the condition holds; false after about ten seconds.
bool eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 1000; ++i) {
        driverkit::waitIdle();
        QCoreApplication::processEvents();
        adapter::runRefreshes();
        if (condition()) return true;
        QThread::msleep(10);
    }
    return condition();
}

QString html(const char* colour, const char* text) {
    return ui::statusHtml(QLatin1String(colour), QString::fromUtf8(text));
}

// Waits until no frame has reached the adapter for half a second: the
// program's start-up selections are over.
bool quiet(const emu::Adapter& a) {
    std::size_t seen = a.frames().size();
    int stillFor = 0;
    for (int i = 0; i < 1000 && stillFor < 50; ++i) {
        QThread::msleep(10);
        const std::size_t now = a.frames().size();
        stillFor = now == seen ? stillFor + 1 : 0;
        seen = now;
    }
    return stillFor >= 50;
}

bool sent(const emu::Adapter& a, const Bytes& frame) {
    for (const Bytes& f : a.frames())
        if (f == frame) return true;
    return false;
}

class UmockdevSerevo : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!emu::UmockdevBridge::inMockEnvironment()) GTEST_SKIP() << "run under umockdev-wrapper";
        // The adapter's SPI setting before the program sees it: 250 kHz, mode 3.
        const uint8_t configure[] = {1, 0x65, 0x0E};
        uint32_t accepted = 0;
        adapter_.bulkOut(adapter_.outEndpoint(), configure, 3, &accepted);
        adapter_.attachSpiSlave(emu::makeSpiMemory(emu::spiEeprom(256, 16, 0)));
        bridge_ = std::make_unique<emu::UmockdevBridge>(adapter_);
        driverkit::setSourceFactory({}); // the libusb source
    }
    void TearDown() override { bridge_.reset(); }

    emu::Adapter adapter_{0x2001, u"0042"};
    std::unique_ptr<emu::UmockdevBridge> bridge_;
};

TEST_F(UmockdevSerevo, TheWindowAttachesQueriesConfiguresAndSeesTheUnplug) {
    ui::ScriptedResponder responder;
    ASSERT_TRUE(bridge_->plug());
    auto window = std::make_unique<TfrmMain>();
    window->show();
    const auto item = [&](int i) { return window->pnlStatusBar->itemText(i); };
    ASSERT_TRUE(eventually([&] {
        return item(TfrmMain::sbMode) == html("clBlue", "MODE 3") &&
               !window->adapterItems().isEmpty() &&
               window->adapterItems().front()->text() == QStringLiteral("SN 0042");
    }));
    EXPECT_EQ(item(TfrmMain::sbHardware), html("clGreen", "Hardware Detected"));
    EXPECT_EQ(item(TfrmMain::sbFrequency), html("clBlue", "250 KHz"));
    EXPECT_EQ(item(TfrmMain::sb3V), html("clRed", "3.3V Off"));
    EXPECT_EQ(OutPipe, 2u);
    EXPECT_EQ(InPipe, 0x82u);
    for (const Bytes& query : {Bytes{1, 0xF7}, Bytes{1, 0xF0}, Bytes{1, 0x66}})
        EXPECT_TRUE(sent(adapter_, query)) << int(query[1]);

    // The SPI Configuration dialog reads the adapter back and sets it.
    adapter_.clearLog();
    window->mnuConfig->trigger();
    ASSERT_NE(serevo::frmConfig, nullptr);
    EXPECT_EQ(serevo::frmConfig->rdgFrequency->itemIndex(), 3);
    EXPECT_EQ(serevo::frmConfig->grbSPI_Mode->itemIndex(), 3);
    serevo::frmConfig->rdgFrequency->button(2)->click();
    serevo::frmConfig->grbSPI_Mode->button(1)->click();
    serevo::frmConfig->btnOK->click();
    EXPECT_EQ(adapter_.frames(), (std::vector<Bytes>{{1, 0x66}, {1, 0x65, 0xD5}, {1, 0x64, 1}}));
    EXPECT_EQ(adapter_.spiClockCode(), 1);
    EXPECT_EQ(item(TfrmMain::sbFrequency), html("clBlue", "1 MHz"));
    EXPECT_EQ(item(TfrmMain::sbMode), html("clBlue", "MODE 1"));

    // The command layer over the real pipes: a page written and read back.
    std::array<uint8_t, 2> ack{};
    const Bytes page{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    EXPECT_EQ(window->SPI_WriteArrayOC(0x06, 0x02, 0x40, 8, page, ack), 15);
    Bytes back(10);
    EXPECT_EQ(window->SPI_ReadArray(0x03, 0x40, 8, back), 0);
    EXPECT_EQ(Bytes(back.begin() + 2, back.end()), page);

    bridge_->unplug();
    ASSERT_TRUE(eventually([&] { return hDevice == nullptr; }));
    EXPECT_EQ(item(TfrmMain::sbHardware), html("clRed", "Hardware Not Detected"));
    EXPECT_EQ(item(TfrmMain::sbFrequency), html("clGray", "1 MHz"));
    EXPECT_EQ(item(TfrmMain::sbMode), html("clGray", "MODE 0"));
    EXPECT_TRUE(window->adapterItems().isEmpty());
    EXPECT_TRUE(responder.messageTexts().isEmpty())
        << responder.messageTexts().join('|').toStdString();
    adapter_.clearLog();
    ASSERT_TRUE(bridge_->plug());
    EXPECT_TRUE(eventually([&] { return sent(adapter_, {1, 0x66}); }));
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(UmockdevSerevo, TheProgramFindsTheAdapterAndOutlivesItsUnplug) {
    ASSERT_TRUE(bridge_->plug());
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess serevo;
    serevo.setProcessEnvironment(env);
    serevo.setProcessChannelMode(QProcess::ForwardedChannels);
    serevo.start(QStringLiteral(SEREVO_PROGRAM), {});
    ASSERT_TRUE(serevo.waitForStarted(10000));

    // The program's start-up selects the adapter: its queries reach it.
    ASSERT_TRUE(eventually([&] {
        return sent(adapter_, {1, 0xF7}) && sent(adapter_, {1, 0xF0}) && sent(adapter_, {1, 0x66});
    }));
    ASSERT_TRUE(quiet(adapter_));
    EXPECT_TRUE(adapter_.problems().empty());

    bridge_->unplug();
    QThread::msleep(500);
    QCoreApplication::processEvents();
    EXPECT_EQ(serevo.state(), QProcess::Running) << "the unplug did not end the program";
    // Plugged in again, the adapter is found and queried again.
    adapter_.clearLog();
    ASSERT_TRUE(bridge_->plug());
    EXPECT_TRUE(eventually([&] { return sent(adapter_, {1, 0x66}); }));
    EXPECT_EQ(serevo.state(), QProcess::Running);

    serevo.terminate();
    EXPECT_TRUE(serevo.waitForFinished(10000));
}

} // namespace
