// The status bar's pop-up and the supplies when the adapter changes while the
// pop-up is open: a picked item does what its mark showed, on the adapter
// that is active then, never the opposite.
#include "tests/support/link_fixture.h"

#include "platform/ui/status_bar.h"
#include "platform/ui/status_html.h"
#include "tests/emulator/emulated_device.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <ostream>

namespace {

using Bytes = std::vector<uint8_t>;

struct Supply {
    const char* name;
    QAction* TfrmMain::*popupItem;
    QAction* TfrmMain::*optionsItem;
    uint8_t on; // its switch-on command; switch-off is one less
    int statusItem;
    const char* statusName;
    bool (emu::Adapter::*isOn)() const;
};

void PrintTo(const Supply& s, std::ostream* os) {
    *os << s.name;
}

class SupplyPopup : public LinkFixture, public ::testing::WithParamInterface<Supply> {
  protected:
    // An adapter not plugged in yet whose supply the frame switched.
    std::shared_ptr<emu::Adapter> adapterWith(const std::u16string& serial, uint8_t command) {
        auto a = std::make_shared<emu::Adapter>(0x2004, serial);
        const uint8_t frame[2] = {1, command};
        uint32_t accepted = 0;
        a->bulkOut(a->outEndpoint(), frame, 2, &accepted);
        a->clearLog();
        adapters.push_back(a);
        return a;
    }
    void plug(const std::shared_ptr<emu::Adapter>& a) {
        emu::plug(a);
        settle();
    }
    QMenu* openPopup() {
        QMenu* menu = window->mnuPopUpOptions;
        menu->popup(window->mapToGlobal(QPoint(20, 20)));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        return menu;
    }
    static void pick(QMenu* menu, QAction* item) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }
};

// A with the supply off, the pop-up open, A out and B (supply on) in: the item
// still shows off, and picking it switches B's supply on (it stays on). Then
// the mirror: the pop-up shows B's on, B goes and A (off) comes: picking
// switches A off. The warning comes only before a switch-on.
TEST_P(SupplyPopup, APickDoesWhatTheItemShowedAfterAnAdapterSwap) {
    const Supply& s = GetParam();
    openWindow();
    window->ShowWarning = true;
    auto a = adapterWith(u"0001", static_cast<uint8_t>(s.on - 1));
    auto b = adapterWith(u"0002", s.on);
    plug(a);
    QAction* options = window.get()->*s.optionsItem;
    QAction* popupItem = window.get()->*s.popupItem;
    ASSERT_FALSE(options->isChecked());

    QMenu* menu = openPopup();
    EXPECT_FALSE(popupItem->isChecked());
    unplugAdapter(a);
    plug(b);
    ASSERT_TRUE(options->isChecked()) << "the attach read B's supply";
    ASSERT_TRUE(menu->isVisible());
    ASSERT_FALSE(popupItem->isChecked()) << "the open pop-up still shows off";
    b->clearLog();
    responder.queueDialog(1);
    pick(menu, popupItem);
    EXPECT_EQ(responder.dialogTitles().size(), 1) << "the warning before a switch-on";
    EXPECT_EQ(b->frames(), std::vector<Bytes>{Bytes({1, s.on})});
    EXPECT_TRUE(((*b).*s.isOn)());
    EXPECT_TRUE(options->isChecked());
    EXPECT_EQ(itemText(s.statusItem),
              ui::statusHtml(QStringLiteral("clGreen"),
                             QLatin1String(s.statusName) + QStringLiteral(" On")));

    responder.clear();
    menu = openPopup();
    EXPECT_TRUE(popupItem->isChecked());
    unplugAdapter(b);
    b->clearLog();
    plug(a);
    ASSERT_FALSE(options->isChecked()) << "the attach read A's supply";
    ASSERT_TRUE(menu->isVisible());
    ASSERT_TRUE(popupItem->isChecked()) << "the open pop-up still shows on";
    a->clearLog();
    pick(menu, popupItem);
    EXPECT_TRUE(responder.dialogTitles().isEmpty()) << "no warning before a switch-off";
    EXPECT_EQ(a->frames(), std::vector<Bytes>{Bytes({1, static_cast<uint8_t>(s.on - 1)})});
    EXPECT_FALSE(((*a).*s.isOn)());
    EXPECT_FALSE(options->isChecked());
    EXPECT_EQ(itemText(s.statusItem),
              ui::statusHtml(QStringLiteral("clRed"),
                             QLatin1String(s.statusName) + QStringLiteral(" Off")));
    EXPECT_TRUE(b->frames().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Supplies, SupplyPopup,
    ::testing::Values(Supply{"V3", &TfrmMain::Enable33VOutputPower1, &TfrmMain::mnu3VPower, 0x71,
                             TfrmMain::sb3V, "3.3V", &emu::Adapter::supply3V3On},
                      Supply{"V5", &TfrmMain::Enable5VOutputPower1, &TfrmMain::mnu5VPower, 0x75,
                             TfrmMain::sb5V, "5.0V", &emu::Adapter::supply5VOn}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
