#pragma once
// What a main window shows of the active adapter, the same in both programs:
//   - a supply switch whose frame did not go out whole leaves the supply's
//     item and status item as they were, a state shown as not known
//     included: the adapter told nothing new;
//   - the About box shows only the active adapter's firmware, and only when
//     its whole answer came: else the label keeps what it showed;
//   - an adapter plugged in beside the active one makes the adapter list's
//     rebuild ask every adapter in turn: the window keeps what it showed of
//     the active one where a query of it goes unanswered, and its supply
//     items, their lamps, its status items and its untouched setting dialog
//     never tell two states (a table of cases, one faulted query each:
//     ADAPTER_VIEW_PLUG_BESIDE_CASES below).
// Written once; each program instantiates the cases with its fixture P, which
// gives:
//   Window             its main window's class
//   std::shared_ptr<emu::Adapter> startOnA()
//                      the window open on adapter A, with its 3.3 V supply on
//                      and its other state of its own (rate, options, SPI
//                      setting) other than an adapter's at start
//   std::shared_ptr<emu::Adapter> newAdapter(const std::u16string& serial)
//                      another adapter, not plugged in yet
//   void expectOwnState(const emu::Adapter& a, const std::string& at)
//                      the window shows the state of a's own that only this
//                      program shows (rate and Ignore Acknowledge, or the SPI
//                      clock and mode)
// and the fixture's `window` (mnu3VPower, mnu5VPower, AboutItem,
// adapterItems(), pnlStatusBarPanelDblClick, ShowWarning), itemText(),
// responder, settle(), activeAdapter() and adapters.

#include "common/adapter/adapter_link.h"
#include "common/dialogs/about_box.h"
#include "platform/ui/status_html.h"
#include "tests/emulator/emulated_device.h"
#include "tests/support/about_firmware.h"
#include "tests/support/adapter_bench.h"
#include "tests/support/on_adapter_a.h"

#include <QAction>
#include <QColor>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

template <typename P> class AdapterView : public OnAdapterA<P> {
  protected:
    using Window = typename P::Window;
    using OnAdapterA<P>::a_;
    using OnAdapterA<P>::plug;
    using OnAdapterA<P>::choose;

    void SetUp() override {
        OnAdapterA<P>::SetUp();
        if (this->HasFatalFailure()) return;
        ASSERT_TRUE(a_->supply3V3On());
        ASSERT_FALSE(a_->supply5VOn());
    }

    static QString html(const char* colour, const QString& text) {
        return ui::statusHtml(QLatin1String(colour), text);
    }
    // The two supplies as the window shows them: item, its lamp and status
    // item.
    struct Supplies {
        bool item3V, item5V;
        bool lamp3V, lamp5V;
        QString status3V, status5V;
        bool operator==(const Supplies&) const = default;
    };
    // An item's lamp is lit when its middle is the lamp's green.
    static bool lampLit(const QAction* item) {
        const QImage image = item->icon().pixmap(16, 16).toImage();
        return !image.isNull() && image.pixelColor(8, 8) == QColor(0, 170, 0);
    }
    Supplies supplies() const {
        const auto& w = *this->window;
        return {w.mnu3VPower->isChecked(),    w.mnu5VPower->isChecked(),
                lampLit(w.mnu3VPower),        lampLit(w.mnu5VPower),
                this->itemText(Window::sb3V), this->itemText(Window::sb5V)};
    }
    static Supplies suppliesOf(const emu::Adapter& a) {
        const auto text = [](bool on, const char* name) {
            return html(on ? "clGreen" : "clRed", QLatin1String(name) + (on ? " On" : " Off"));
        };
        return {a.supply3V3On(),
                a.supply5VOn(),
                a.supply3V3On(),
                a.supply5VOn(),
                text(a.supply3V3On(), "3.3V"),
                text(a.supply5VOn(), "5.0V")};
    }
    static Supplies unknownSupplies() {
        return {false,
                false,
                false,
                false,
                html("clGray", QStringLiteral("3.3V Off")),
                html("clGray", QStringLiteral("5.0V Off"))};
    }
    // Everything the window shows of the adapter is its real state.
    void expectShows(const emu::Adapter& a, const std::string& at) {
        const Supplies shown = supplies();
        EXPECT_EQ(shown.item3V, a.supply3V3On()) << at;
        EXPECT_EQ(shown.item5V, a.supply5VOn()) << at;
        EXPECT_EQ(shown, suppliesOf(a))
            << at << ": the items, their lamps and the status items agree";
        this->expectOwnState(a, at);
    }

    // Another adapter, its supplies off, whose firmware asks for no second
    // supply query: chosen while its first reply does not come, nothing of it
    // is known.
    std::shared_ptr<emu::Adapter> chooseUnanswered() {
        auto b = this->newAdapter(u"0002");
        b->setFirmwareRevision(0x12);
        plug(b);
        b->dropNextReply();
        choose(b);
        return b;
    }

    QString aboutFirmware() { return ::aboutFirmware(this->responder, *this->window->AboutItem); }
};

TYPED_TEST_SUITE_P(AdapterView);

// A switch whose frame is cut on its way out, from the menu item and from the
// status item, switching on and switching off, twice each: the item and the
// status item stay as they were, whether the adapter's state was shown
// (green, red) or not known (grey, after another adapter was chosen whose
// query went unanswered); the adapter's supply is untouched. Without any
// adapter the same, with the transport's message.
TYPED_TEST_P(AdapterView, ASupplySwitchThatDidNotGoOutLeavesWhatWasShown) {
    using Window = typename TestFixture::Window;
    auto& w = *this->window;
    struct Path {
        const char* name;
        std::function<void()> act;
        bool (emu::Adapter::*isOn)() const;
    };
    const Path paths[] = {
        {"3.3 V item", [&] { w.mnu3VPower->trigger(); }, &emu::Adapter::supply3V3On},
        {"5 V item", [&] { w.mnu5VPower->trigger(); }, &emu::Adapter::supply5VOn},
        {"3.3 V status item", [&] { w.pnlStatusBarPanelDblClick(Window::sb3V); },
         &emu::Adapter::supply3V3On},
        {"5 V status item", [&] { w.pnlStatusBarPanelDblClick(Window::sb5V); },
         &emu::Adapter::supply5VOn},
    };
    const auto tryEach = [&](const std::shared_ptr<emu::Adapter>& on, const std::string& state,
                             const char* message) {
        for (const Path& p : paths)
            for (int round = 1; round <= 2; ++round) {
                const std::string at = state + ", " + p.name + ", round " + std::to_string(round);
                const auto before = this->supplies();
                const bool supplyWas = on ? ((*on).*p.isOn)() : false;
                if (on) on->acceptOnlyNextOut(1);
                this->responder.clear();
                p.act();
                EXPECT_EQ(this->supplies(), before) << at;
                if (on) {
                    EXPECT_EQ(((*on).*p.isOn)(), supplyWas) << at;
                }
                ASSERT_EQ(this->responder.messageTexts().size(), 1) << at;
                EXPECT_TRUE(
                    this->responder.messageTexts().front().startsWith(QLatin1String(message)))
                    << at << ": " << this->responder.messageTexts().front().toStdString();
                if (on) on->clearFaults();
            }
    };
    const auto a = this->a_;
    tryEach(a, "A's state shown", "WDU_Transfer() failed");
    this->expectShows(*a, "A after the switches");

    const auto b = this->chooseUnanswered();
    ASSERT_EQ(this->activeAdapter(), b);
    ASSERT_EQ(this->supplies(), TestFixture::unknownSupplies());
    tryEach(b, "B not known", "WDU_Transfer() failed");
    EXPECT_EQ(this->supplies(), TestFixture::unknownSupplies());

    for (const auto& adapter : this->adapters)
        emu::unplug(adapter);
    this->settle();
    ASSERT_EQ(this->supplies(), TestFixture::unknownSupplies());
    tryEach(nullptr, "no adapter", "No Hardware connected");
    EXPECT_EQ(this->supplies(), TestFixture::unknownSupplies());
}

// The About box asks the active adapter for its firmware each time it
// opens: A's whole answer is shown; a reply dropped, empty or cut, the
// adapter gone after the frame, or the frame cut on its way out leave the
// label as a new box has it, never a revision of before; another adapter,
// unanswered, shows nothing of A, and answered shows its own; none at all
// shows none. Each fault twice in a row.
TYPED_TEST_P(AdapterView, AboutShowsOnlyTheActiveAdaptersAnsweredFirmware) {
    const QString none = QStringLiteral("Firmware Version:");
    const auto a = this->a_;
    a->setFirmwareRevision(0x1A);
    ASSERT_EQ(this->aboutFirmware(), TAboutBox::firmwareText(0x1A));
    const struct {
        const char* name;
        std::function<void(emu::Adapter&)> arm;
    } faults[] = {
        {"dropped", [](emu::Adapter& x) { x.dropNextReply(); }},
        {"empty", [](emu::Adapter& x) { x.cutNextReplyTo(0xF0, 0); }},
        {"adapter gone after the frame", [](emu::Adapter& x) { x.detachAfterNextFrame(); }},
        {"frame cut", [](emu::Adapter& x) { x.acceptOnlyNextOut(1); }},
    };
    for (const auto& f : faults)
        for (int round = 1; round <= 2; ++round) {
            const std::string at = std::string(f.name) + ", round " + std::to_string(round);
            if (!a->present()) this->plug(a);
            ASSERT_EQ(this->activeAdapter(), a) << at;
            f.arm(*a);
            EXPECT_EQ(this->aboutFirmware(), none) << at;
            a->clearFaults();
            this->settle();
        }
    if (!a->present()) this->plug(a);
    EXPECT_EQ(this->aboutFirmware(), TAboutBox::firmwareText(0x1A)) << "answered again";
    // Byte 0 alone is the whole revision.
    a->cutNextReplyTo(0xF0, 1);
    EXPECT_EQ(this->aboutFirmware(), TAboutBox::firmwareText(0x1A)) << "answered in one byte";

    // Another adapter whose reply to the box does not come: nothing of A.
    auto b = this->newAdapter(u"0002");
    b->setFirmwareRevision(0x17);
    this->plug(b);
    this->choose(b);
    ASSERT_EQ(this->activeAdapter(), b);
    for (int round = 1; round <= 2; ++round) {
        b->dropNextReply();
        EXPECT_EQ(this->aboutFirmware(), none) << "B unanswered, round " << round;
    }
    EXPECT_EQ(this->aboutFirmware(), TAboutBox::firmwareText(0x17));
    // A gone and B gone: no adapter is asked.
    for (const auto& adapter : this->adapters)
        emu::unplug(adapter);
    this->settle();
    this->responder.clear();
    EXPECT_EQ(this->aboutFirmware(), none);
    EXPECT_TRUE(this->responder.messageTexts().isEmpty());
}

REGISTER_TYPED_TEST_SUITE_P(AdapterView, ASupplySwitchThatDidNotGoOutLeavesWhatWasShown,
                            AboutShowsOnlyTheActiveAdaptersAnsweredFirmware);

// An adapter plugged in beside the active one A (with another one already
// beside it, or none) makes the list's rebuild ask every adapter in turn, A
// again last. One query of A along the way fails (its reply dropped, empty or
// cut), one case each: A stays the active adapter and the window shows A's
// state all through, the items, the lamps and the status items alike, and so
// does the untouched setting dialog (I2C Frequency, SPI Configuration); the
// one plugged in unplugged again, the same. Twice in a row. A unplugging
// itself after that query leaves nothing of A on show: the other's state,
// or, once the user has picked A (the second time), no adapter's. The cases
// with no fault hold each program's count of A's queries, so that the table
// reaches every one.
struct PlugBesideCase {
    int beside;        // adapters plugged in beside A before the one plugged in
    const char* fault; // none, dropped, empty, cut, gone
    std::size_t query; // the query of A that fails
};

inline std::vector<PlugBesideCase> plugBesideCases(std::size_t queriesOneBeside,
                                                   std::size_t queriesTwoBeside) {
    std::vector<PlugBesideCase> cases;
    for (const int beside : {0, 1}) {
        cases.push_back({beside, "none", 0});
        const std::size_t queries = beside ? queriesTwoBeside : queriesOneBeside;
        // With another one beside A already, a reply dropped stands for the
        // rest: what differs there is the rebuild's order, not the fault.
        const std::vector<const char*> faults =
            beside ? std::vector<const char*>{"dropped"}
                   : std::vector<const char*>{"dropped", "empty", "cut", "gone"};
        for (const char* fault : faults)
            for (std::size_t k = 0; k < queries; ++k)
                cases.push_back({beside, fault, k});
    }
    return cases;
}

inline void PrintTo(const PlugBesideCase& c, std::ostream* os) {
    *os << (c.beside ? "two beside, " : "one beside, ") << c.fault << " at A's query " << c.query;
}

inline std::string plugBesideName(const testing::TestParamInfo<PlugBesideCase>& info) {
    const PlugBesideCase& c = info.param;
    return std::string(c.beside ? "TwoBeside_" : "OneBeside_") + c.fault +
           (std::string(c.fault) == "none" ? "" : "_AtQuery" + std::to_string(c.query));
}

template <typename P>
class PlugBeside : public AdapterView<P>, public testing::WithParamInterface<PlugBesideCase> {
  protected:
    // What the window and the dialog show: a's state, or none known.
    void expectAll(const emu::Adapter* a, const std::string& at) {
        if (a)
            this->expectShows(*a, at);
        else
            EXPECT_EQ(this->supplies(), AdapterView<P>::unknownSupplies()) << at;
        this->expectDialogShows(a, at);
    }

    void run() {
        const PlugBesideCase& c = this->GetParam();
        const auto a = this->a_;
        std::vector<std::shared_ptr<emu::Adapter>> beside;
        for (int i = 0; i < c.beside; ++i) {
            beside.push_back(this->newAdapter(u"000" + std::u16string(1, u'3' + i)));
            this->plug(beside.back());
        }
        ASSERT_EQ(this->activeAdapter(), a);
        this->openSettingDialog();
        this->expectAll(a.get(), "A at start");
        auto b = this->newAdapter(u"0002");
        const std::string fault = c.fault;
        if (fault == "none") {
            a->clearLog();
            this->plug(b);
            // The activity check below asks A too: count before it.
            EXPECT_EQ(a->frames().size(),
                      c.beside ? P::kQueriesOfATwoBeside : P::kQueriesOfAOneBeside)
                << "the refresh and the rebuild ask A";
            ASSERT_EQ(this->activeAdapter(), a);
            this->expectAll(a.get(), "B plugged in, all answered");
            emu::unplug(b);
            this->settle();
            this->expectAll(a.get(), "B unplugged");
            return;
        }
        const auto arm = [&fault](emu::Adapter& x) {
            if (fault == "dropped")
                x.dropNextReply();
            else if (fault == "empty")
                x.cutNextReply(0);
            else if (fault == "cut")
                x.cutNextReply(1);
            else
                x.detachAfterNextFrame();
        };
        for (int round = 1; round <= 2; ++round) {
            const std::string at = "round " + std::to_string(round);
            arm(*a);
            a->delayFaults(static_cast<uint32_t>(c.query));
            a->clearLog();
            this->plug(b);
            a->clearFaults();
            ASSERT_GT(a->frames().size(), c.query) << at << ": the query was asked";
            if (fault == "gone") {
                ASSERT_FALSE(a->present()) << at;
                if (round == 2) {
                    EXPECT_EQ(hDevice, nullptr) << at << ": A was picked";
                    this->expectAll(nullptr, at + ": none in A's place");
                } else {
                    // The first adapter found: nobody picked A.
                    ASSERT_NE(this->activeAdapter(), a) << at;
                    ASSERT_NE(this->activeAdapter(), nullptr) << at;
                    this->expectAll(this->activeAdapter().get(), at + ": another in A's place");
                }
                this->plug(a);
                this->choose(a);
                ASSERT_EQ(this->activeAdapter(), a) << at;
                this->expectAll(a.get(), at + ": A chosen again");
            } else {
                ASSERT_EQ(this->activeAdapter(), a) << at;
                this->expectAll(a.get(), at + ": B plugged in");
            }
            emu::unplug(b);
            this->settle();
            this->expectAll(a.get(), at + ": B unplugged");
        }
    }
};

// Each program's table of those cases, on its fixture P, which gives besides
// AdapterView's:
//   kQueriesOfAOneBeside, kQueriesOfATwoBeside
//                      how many queries A gets while one is plugged in beside
//                      it, with none or one there already
//   void openSettingDialog()
//                      opens the dialog of the adapter's setting, untouched
//   void expectDialogShows(const emu::Adapter* a, const std::string& at)
//                      the dialog shows a's setting (null: the program's own
//                      while none is known)
#define ADAPTER_VIEW_PLUG_BESIDE_CASES(Program, P)                                                 \
    using Program##PlugBeside = PlugBeside<P>;                                                     \
    TEST_P(Program##PlugBeside, APlugBesideKeepsWhatTheWindowShowsOfTheActiveAdapter) {            \
        this->run();                                                                               \
    }                                                                                              \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Program, Program##PlugBeside,                                                              \
        testing::ValuesIn(plugBesideCases(P::kQueriesOfAOneBeside, P::kQueriesOfATwoBeside)),      \
        plugBesideName)
