#pragma once
// Which adapter a main window's commands go to once the adapter in use is
// unplugged, the same in both programs:
//   - an adapter the user picked in the Options menu stays the user's: when
//     it is unplugged no adapter is in use (the window shows none, a command
//     fails with the transport's message), whichever others stay or are
//     plugged in; the same adapter plugged in again is in use again; another
//     one only once the user picks it;
//   - while the user has picked none (the first adapter taken at start), the
//     adapter left, or the next one plugged in, takes over, and the window
//     shows its state.
//   - the adapter in use, picked or not, is known by itself while it stays
//     plugged in, whatever caption another one shows ("SN " and the first
//     four characters of its serial number, or "SN " alone when they did not
//     come); once the picked one is unplugged, only an adapter plugged in
//     after it with its caption is taken for it come back; an item names the
//     adapter the menu's last rebuild found for it, also when it is clicked
//     after that adapter went or moved (ADAPTER_CHOICE_CAPTION_CASES below);
//   - while none is in use, the windows that ask the adapter when they open
//     (About, the setting dialog) open as with no adapter, asking none.
// Written once; each program instantiates the cases with the fixture of
// adapter_view_cases.h (startOnA, newAdapter, expectOwnState, window,
// itemText, responder, settle, activeAdapter, chooseAdapter, adapters,
// openSettingDialog, expectDialogShows) and closeSettingDialog().

#include "common/adapter/adapter_change.h"
#include "common/adapter/adapter_link.h"
#include "common/adapter/adapter_watch.h"
#include "common/adapter/refresh_queue.h"
#include "platform/driverkit/driverkit_source.h"
#include "platform/ui/modal_scope.h"
#include "platform/ui/status_html.h"
#include "tests/emulator/emulated_device.h"
#include "tests/support/about_firmware.h"
#include "tests/support/adapter_bench.h"
#include "tests/support/on_adapter_a.h"
#include "tests/support/plug_order_cases.h"
#include "tests/ui/qt_print.h"

#include <QAction>
#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

template <typename P> class AdapterChoice : public OnAdapterA<P> {
  protected:
    using Window = typename P::Window;
    using OnAdapterA<P>::plug;
    using OnAdapterA<P>::choose;

    static QString html(const char* colour, const char* text) {
        return ui::statusHtml(QLatin1String(colour), QString::fromUtf8(text));
    }
    void unplug(const std::shared_ptr<emu::Adapter>& a) {
        emu::unplug(a);
        this->settle();
    }
    // The item of the adapter is the checked one; none checked for null. Its
    // caption: "SN " and the first four characters of the serial number, or
    // the one given (a number that was not read).
    void expectChecked(const std::shared_ptr<emu::Adapter>& a, const std::string& at,
                       const std::optional<QString>& shown = std::nullopt) {
        const QString caption =
            shown ? *shown
            : a   ? QStringLiteral("SN ") + QString::fromStdU16String(a->serial()).left(4)
                  : QString();
        QString checked;
        for (QAction* item : this->window->adapterItems())
            if (item->isChecked()) checked = item->text().remove(QLatin1Char('&'));
        EXPECT_EQ(checked, caption) << at;
    }

    // The window shows no adapter in use: not detected, nothing of any
    // adapter's supplies.
    void expectShowsNone(const std::string& at) {
        EXPECT_EQ(this->itemText(Window::sbHardware), html("clRed", "Hardware Not Detected")) << at;
        EXPECT_FALSE(this->window->mnu3VPower->isChecked()) << at;
        EXPECT_EQ(this->itemText(Window::sb3V), html("clGray", "3.3V Off")) << at;
        EXPECT_EQ(this->itemText(Window::sb5V), html("clGray", "5.0V Off")) << at;
        expectChecked(nullptr, at);
    }
    // The window shows a in use: detected, its supplies and its own state.
    void expectShows(const std::shared_ptr<emu::Adapter>& a, const std::string& at,
                     const std::optional<QString>& shown = std::nullopt) {
        EXPECT_EQ(this->itemText(Window::sbHardware), html("clGreen", "Hardware Detected")) << at;
        EXPECT_EQ(this->window->mnu3VPower->isChecked(), a->supply3V3On()) << at;
        this->expectOwnState(*a, at);
        expectChecked(a, at, shown);
    }

    // The user's next command, the 3.3 V supply switched on: it reaches
    // `target` alone, or no adapter at all (null) with the transport's
    // message.
    void expectSupplySwitchReaches(const std::shared_ptr<emu::Adapter>& target,
                                   const std::string& at) {
        for (const auto& x : this->adapters)
            x->clearLog();
        this->responder.clear();
        if (this->window->mnu3VPower->isChecked()) this->window->mnu3VPower->trigger();
        for (const auto& x : this->adapters)
            x->clearLog();
        this->responder.clear();
        this->window->mnu3VPower->trigger();
        for (const auto& x : this->adapters) {
            if (x == target) continue;
            EXPECT_TRUE(x->frames().empty())
                << at << ": a frame reached SN "
                << QString::fromStdU16String(x->serial()).toStdString();
        }
        if (target) {
            EXPECT_TRUE(target->supply3V3On()) << at;
            EXPECT_TRUE(this->responder.messageTexts().isEmpty()) << at;
        } else {
            EXPECT_EQ(this->responder.messageTexts(),
                      QStringList{QStringLiteral("No Hardware connected")})
                << at;
        }
        EXPECT_EQ(this->activeAdapter(), target) << at;
        this->responder.clear();
    }
};

TYPED_TEST_SUITE_P(AdapterChoice);

// A in use from the start, B beside it. The user picks B (or A, the one in
// use already, or none), which is then unplugged; C is plugged in; the gone
// adapter comes back. Twice in a row each.
TYPED_TEST_P(AdapterChoice, APickedAdapterUnpluggedLeavesNoneInUseUntilItIsBack) {
    const auto a = this->a_;
    auto b = this->newAdapter(u"0002");
    auto c = this->newAdapter(u"0003");
    this->plug(b);
    ASSERT_EQ(this->activeAdapter(), a);

    // The user picks B: B gone, neither A beside it nor C plugged in later
    // gets the user's commands, and the window shows no adapter in use.
    this->choose(b);
    for (int round = 1; round <= 2; ++round) {
        const std::string at = "B picked, round " + std::to_string(round);
        ASSERT_EQ(this->activeAdapter(), b) << at;
        this->expectShows(b, at + ": B in use");
        this->unplug(b);
        this->expectShowsNone(at + ": B unplugged, A left");
        this->expectSupplySwitchReaches(nullptr, at + ": B unplugged, A left");
        this->plug(c);
        this->expectShowsNone(at + ": C plugged in");
        this->expectSupplySwitchReaches(nullptr, at + ": C plugged in");
        this->plug(b);
        this->expectShows(b, at + ": B back");
        this->expectSupplySwitchReaches(b, at + ": B back");
        this->unplug(c);
    }

    // Picking the adapter in use already is a pick too.
    this->choose(a);
    for (int round = 1; round <= 2; ++round) {
        const std::string at = "A picked, round " + std::to_string(round);
        this->unplug(a);
        this->expectShowsNone(at + ": A unplugged, B left");
        this->expectSupplySwitchReaches(nullptr, at + ": A unplugged, B left");
        this->plug(a);
        this->expectShows(a, at + ": A back");
        this->expectSupplySwitchReaches(a, at + ": A back");
    }

    // With none in use, picking another makes it the user's adapter.
    this->unplug(a);
    this->choose(b);
    this->expectShows(b, "B picked with A gone");
    this->expectSupplySwitchReaches(b, "B picked with A gone");
    this->plug(a);
    this->expectShows(b, "A back beside B");
    this->expectSupplySwitchReaches(b, "A back beside B");
}

// Only the adapter taken at start, never picked: the next one plugged in
// after it is unplugged takes over, as does the one left beside it.
TYPED_TEST_P(AdapterChoice, WithNonePickedTheNextAdapterTakesOver) {
    const auto a = this->a_;
    auto b = this->newAdapter(u"0002");
    auto c = this->newAdapter(u"0003");
    this->unplug(a);
    this->plug(c);
    this->expectShows(c, "C plugged in after A went");
    this->expectSupplySwitchReaches(c, "C plugged in after A went");
    this->plug(b);
    this->expectShows(c, "B plugged in beside C");
    this->unplug(c);
    this->expectShows(b, "C unplugged, B left");
    this->expectSupplySwitchReaches(b, "C unplugged, B left");
}

// Picked while its serial number could not be read ("SN " alone), B is known
// by itself while it stays plugged in, never by a caption that names no
// adapter: C, whose number cannot be read either, is not taken for it. Once
// B's number reads whole, B is known by it when it comes back.
TYPED_TEST_P(AdapterChoice, AnAdapterWhoseNumberDidNotComeIsNeverTakenForThePickedOne) {
    auto b = this->newAdapter(u"0002");
    auto c = this->newAdapter(u"0003");
    auto d = this->newAdapter(u"0004");
    b->setStringRequestsFail(true);
    c->setStringRequestsFail(true);
    this->plug(b);
    this->window->adapterItems().at(1)->trigger();
    this->settle();
    ASSERT_EQ(SelectedAdapterCaption, QStringLiteral("SN "));
    this->expectSupplySwitchReaches(b, "B picked");
    this->plug(c);
    this->expectSupplySwitchReaches(b, "C plugged in beside B");
    this->unplug(b);
    this->expectShowsNone("B unplugged, C left");
    this->expectSupplySwitchReaches(nullptr, "B unplugged, C left");

    // B back: its number still unread, it is not known again.
    this->plug(b);
    this->expectSupplySwitchReaches(nullptr, "B back unread");
    b->setStringRequestsFail(false);
    this->window->adapterItems().at(2)->trigger(); // B's, after A's and C's
    this->settle();
    this->expectSupplySwitchReaches(b, "B picked again");
    this->plug(d); // B's number read whole in this rebuild
    EXPECT_EQ(SelectedAdapterCaption, QStringLiteral("SN 0002"));
    this->unplug(b);
    this->expectSupplySwitchReaches(nullptr, "B unplugged again");
    this->plug(b);
    this->expectShows(b, "B back, known by its number");
    this->expectSupplySwitchReaches(b, "B back, known by its number");
}

// With adapters listed and none in use (the picked one unplugged, A left),
// and with no adapter at all: About and the setting dialog open as with no
// adapter, without a frame to any adapter and without a message; the user's
// next command still fails with the transport's message. Twice each.
TYPED_TEST_P(AdapterChoice, WindowsThatAskTheAdapterOpenQuietlyWhileNoneIsInUse) {
    auto b = this->newAdapter(u"0002");
    this->plug(b);
    this->choose(b);
    this->unplug(b);
    for (const char* state : {"adapters listed, none in use", "no adapter"}) {
        if (std::string(state) == "no adapter") this->unplug(this->a_);
        for (int round = 1; round <= 2; ++round) {
            const std::string at = std::string(state) + ", round " + std::to_string(round);
            for (const auto& x : this->adapters)
                x->clearLog();
            this->responder.clear();
            EXPECT_EQ(::aboutFirmware(this->responder, *this->window->AboutItem),
                      QStringLiteral("Firmware Version:"))
                << at;
            this->openSettingDialog();
            this->expectDialogShows(nullptr, at);
            this->closeSettingDialog();
            for (const auto& x : this->adapters)
                EXPECT_TRUE(x->frames().empty())
                    << at << ": a frame reached SN "
                    << QString::fromStdU16String(x->serial()).toStdString();
            EXPECT_TRUE(this->responder.messageTexts().isEmpty())
                << at << ": " << this->responder.messageTexts().join(u'|').toStdString();
            this->expectShowsNone(at);
            this->expectSupplySwitchReaches(nullptr, at);
        }
    }
}

// An adapter listed before the picked one is unplugged while the menu is
// rebuilt, after every adapter was read (a box open at the last one's read,
// whose number does not come): the rebuild settles on the picked adapter
// where it stands now, never on the one that moved into its old place, and
// the windows are never told that another adapter is in use. Twice, each time
// with another pick.
TYPED_TEST_P(AdapterChoice, AnUnplugWhileTheMenuIsRebuiltLeavesThePickInUse) {
    const auto a = this->a_;
    auto b = this->newAdapter(u"0002");
    auto e = this->newAdapter(u"0005");
    auto g = this->newAdapter(u"0007");
    this->plug(b);
    this->plug(e);
    QObject context;
    std::vector<WDU_DEVICE_HANDLE> told;
    adapter::whenAdapterChanges(&context, [&told] { told.push_back(adapter::activeHandle()); });
    struct Round {
        std::shared_ptr<emu::Adapter> picked, gone, plugged;
    };
    for (const Round& r : {Round{b, a, g}, Round{e, b, a}}) {
        const std::string at =
            "SN " + QString::fromStdU16String(r.picked->serial()).toStdString() + " picked";
        this->choose(r.picked);
        told.clear();
        this->responder.clear();
        r.plugged->setStringRequestsFail(true);
        this->responder.queueAnswer(ui::Answer::Ok, [&r] {
            emu::unplug(r.gone);
            driverkit::waitIdle();
        });
        this->plug(r.plugged);
        ASSERT_EQ(this->responder.unusedAnswers(), 0) << at << ": no box at the last read";
        EXPECT_TRUE(told.empty()) << at << ": another adapter was in use meanwhile";
        r.plugged->setStringRequestsFail(false);
        this->expectShows(r.picked, at);
        this->expectSupplySwitchReaches(r.picked, at);
    }
}

REGISTER_TYPED_TEST_SUITE_P(AdapterChoice, APickedAdapterUnpluggedLeavesNoneInUseUntilItIsBack,
                            WithNonePickedTheNextAdapterTakesOver,
                            AnAdapterWhoseNumberDidNotComeIsNeverTakenForThePickedOne,
                            WindowsThatAskTheAdapterOpenQuietlyWhileNoneIsInUse,
                            AnUnplugWhileTheMenuIsRebuiltLeavesThePickInUse);

// A case twice: its refreshes waiting in the queue from its Queue step on
// (named `queued`), and held by a box from there (named `underABox`).
inline void addQueuedAndUnderABox(std::vector<CaptionCase>& cases, const char* queued,
                                  const char* underABox, const std::vector<CaptionStep>& steps) {
    cases.push_back({queued, steps});
    CaptionCase boxed{underABox, steps};
    for (CaptionStep& step : boxed.steps)
        if (step.kind == CaptionStep::Queue) step.kind = CaptionStep::HoldByBox;
    cases.push_back(boxed);
}

// The programs' own rows of the plug-order table (plug_order_cases.h), run
// after the rows the library shares. After each checked step the window shows
// that adapter in use, its item (at its position in the menu as last rebuilt)
// checked, and the user's 3.3 V switch reaches it alone; with none, nothing
// is checked and the switch reaches no adapter. A pick while the refreshes
// wait reaches no adapter but the one picked.
inline std::vector<CaptionCase> captionCases() {
    using S = CaptionStep;
    std::vector<CaptionCase> cases = {
        // The first of two adapters alike picked.
        {"PickTheFirstThenTwin",
         {{S::Plug, 'B', 'A'},
          {S::Plug, 'D', 'A'},
          {S::Pick, 'B', 'B'},
          {S::Unplug, 'D', 'B'},
          {S::Plug, 'D', 'B'},
          {S::Unplug, 'B', '-'},
          {S::Plug, 'B', 'B'}}},
        // The refreshes held while the adapters change: what counts is
        // whether C came before or after B went, not when the menu heard.
        {"TwinPluggedInThenPickUnpluggedUnderHeldRefreshes",
         {{S::Plug, 'B', 'A'},
          {S::Pick, 'B', 'B'},
          {S::Hold, ' ', ' '},
          {S::Plug, 'C', ' '},
          {S::Unplug, 'B', ' '},
          {S::Release, ' ', '-'},
          {S::Plug, 'B', 'B'}}},
        {"PickUnpluggedThenTwinPluggedInUnderHeldRefreshes",
         {{S::Plug, 'B', 'A'},
          {S::Pick, 'B', 'B'},
          {S::Hold, ' ', ' '},
          {S::Unplug, 'B', ' '},
          {S::Plug, 'C', ' '},
          {S::Release, ' ', 'C'}}},
        // None picked: the adapter in use unplugged after another came, the
        // refreshes held meanwhile; the one left takes over.
        {"NonePickedInUseUnpluggedUnderHeldRefreshes",
         {{S::Hold, ' ', ' '},
          {S::Plug, 'E', ' '},
          {S::Unplug, 'A', ' '},
          {S::Release, ' ', 'E'},
          {S::Hold, ' ', ' '},
          {S::Plug, 'B', ' '},
          {S::Unplug, 'E', ' '},
          {S::Release, ' ', 'B'}}},
        // B unplugged and plugged back before its old item is clicked: the
        // new B is the one picked, once the menu hears of it.
        {"LateClickOnAnAdapterReplugged",
         {{S::Plug, 'B', 'A'},
          {S::Plug, 'E', 'A'},
          {S::HoldByBox, ' ', ' '},
          {S::Unplug, 'B', ' '},
          {S::Plug, 'B', ' '},
          {S::Pick, 'B', '-'},
          {S::Release, ' ', 'B'}}},
        // None picked: an adapter reading the same number as the one in use
        // never takes it over while it stays plugged in, plugged in after it
        // came into use (F beside A, then A back beside F) or before (C
        // beside B); once it is unplugged, the take-over holds.
        {"TwinPluggedInBesideTheUnpickedAdapterInUse",
         {{S::Plug, 'F', 'A'},
          {S::Plug, 'E', 'A'},
          {S::Unplug, 'A', 'F'},
          {S::Plug, 'A', 'F'},
          {S::Unplug, 'E', 'F'},
          {S::Unplug, 'F', 'A'}}},
        {"TwinListedBeforeTheUnpickedAdapterCameIntoUse",
         {{S::Plug, 'B', 'A'},
          {S::Plug, 'C', 'A'},
          {S::Unplug, 'A', 'B'},
          {S::Plug, 'E', 'B'},
          {S::Unplug, 'E', 'B'},
          {S::Unplug, 'B', 'C'}}},
    };
    // B's item clicked after B was unplugged, before the menu's rebuild
    // (its refresh queued behind the click, or held by a box): B is picked,
    // nothing is sent, none is in use, and E, which moved into B's place,
    // gets nothing; B plugged back is in use again.
    addQueuedAndUnderABox(cases, "LateClickOnAGoneAdaptersItemQueued",
                          "LateClickOnAGoneAdaptersItemUnderABox",
                          {{S::Plug, 'B', 'A'},
                           {S::Plug, 'E', 'A'},
                           {S::Queue, ' ', ' '},
                           {S::Unplug, 'B', ' '},
                           {S::Pick, 'B', '-'},
                           {S::Release, ' ', '-'},
                           {S::Plug, 'B', 'B'},
                           {S::Unplug, 'E', 'B'}});
    // E's item clicked while it moved up into B's place: E is picked where
    // it stands now, and stays the pick when B is back.
    addQueuedAndUnderABox(cases, "LateClickOnAPluggedAdaptersItemQueued",
                          "LateClickOnAPluggedAdaptersItemUnderABox",
                          {{S::Plug, 'B', 'A'},
                           {S::Plug, 'E', 'A'},
                           {S::Queue, ' ', ' '},
                           {S::Unplug, 'B', ' '},
                           {S::Pick, 'E', 'E'},
                           {S::Release, ' ', 'E'},
                           {S::Plug, 'B', 'E'},
                           {S::Unplug, 'E', '-'},
                           {S::Plug, 'E', 'E'}});
    std::vector<CaptionCase> shared = plugOrderCases();
    shared.insert(shared.end(), cases.begin(), cases.end());
    return shared;
}

template <typename P>
class CaptionChoice : public AdapterChoice<P>, public testing::WithParamInterface<CaptionCase> {
  protected:
    void run() {
        std::map<char, std::shared_ptr<emu::Adapter>> by = {{'A', this->a_}};
        const std::pair<char, const char16_t*> others[] = {
            {'B', u"0002"}, {'C', u"000299"}, {'D', u"0002"}, {'E', u"0005"}, {'F', u"0001"}};
        for (const auto& [name, serial] : others)
            by[name] = this->newAdapter(serial);
        std::vector<char> listed = {'A'}; // the kit's list, in plug order
        std::vector<char> shown = listed; // the menu's, as last rebuilt
        std::vector<char> unread;         // whose serial-number request fails
        // The refreshes wait: in the queue, held by a transfer or by a box.
        bool waiting = false;
        std::optional<adapter::BusyScope> held;
        std::optional<ui::ModalScope> box;
        const auto settle = [&] {
            if (waiting) {
                driverkit::waitIdle();
                return;
            }
            this->settle();
            shown = listed;
        };
        int n = 0;
        for (const CaptionStep& step : this->GetParam().steps) {
            const std::string at = "step " + std::to_string(++n);
            const auto& x = step.who == ' ' ? nullptr : by.at(step.who);
            this->responder.clear();
            switch (step.kind) {
            case CaptionStep::Plug:
                emu::plug(x);
                listed.push_back(step.who);
                settle();
                break;
            case CaptionStep::Unplug:
                emu::unplug(x);
                std::erase(listed, step.who);
                settle();
                break;
            case CaptionStep::Pick: {
                // The item the menu shows for it, the one last rebuilt.
                const auto it = std::find(shown.begin(), shown.end(), step.who);
                ASSERT_NE(it, shown.end()) << at;
                for (const auto& a : this->adapters)
                    a->clearLog();
                this->window->adapterItems().at(it - shown.begin())->trigger();
                settle();
                // What the click itself sent reached the adapter picked, or
                // none (the rebuild that follows asks every adapter).
                for (const auto& [name, a] : by) {
                    if (waiting && name != step.who) {
                        EXPECT_TRUE(a->frames().empty()) << at << ": the click reached " << name;
                    }
                }
                break;
            }
            case CaptionStep::SerialFails:
                x->setStringRequestsFail(true);
                unread.push_back(step.who);
                break;
            case CaptionStep::SerialReads:
                x->setStringRequestsFail(false);
                std::erase(unread, step.who);
                break;
            case CaptionStep::Queue:
                waiting = true;
                break;
            case CaptionStep::Hold:
                waiting = true;
                held.emplace();
                break;
            case CaptionStep::HoldByBox:
                waiting = true;
                box.emplace();
                break;
            case CaptionStep::Release:
                waiting = false;
                held.reset();
                box.reset();
                settle();
                break;
            }
            // Plugging, unplugging and picking pop no box but a serial
            // request's failure: the refreshes ask only an adapter that is
            // still plugged in.
            if (unread.empty()) {
                EXPECT_TRUE(this->responder.messageTexts().isEmpty())
                    << at << ": " << this->responder.messageTexts().join(u'|').toStdString();
            }
            if (step.inUse == ' ') continue;
            if (step.inUse == '-') {
                this->expectShowsNone(at + ": none in use");
                this->expectSupplySwitchReaches(nullptr, at + ": none in use");
                continue;
            }
            const auto& inUse = by.at(step.inUse);
            const std::string who = at + ": " + std::string(1, step.inUse) + " in use";
            const bool read = std::find(unread.begin(), unread.end(), step.inUse) == unread.end();
            this->expectShows(inUse, who,
                              read ? std::nullopt : std::optional(QStringLiteral("SN ")));
            const auto position = std::find(shown.begin(), shown.end(), step.inUse) - shown.begin();
            for (QAction* item : this->window->adapterItems()) {
                if (item->isChecked()) {
                    EXPECT_EQ(item->data().toInt(), position + 1) << who;
                }
            }
            this->expectSupplySwitchReaches(inUse, who);
        }
    }
};

inline std::string captionCaseName(const testing::TestParamInfo<CaptionCase>& info) {
    return info.param.name;
}

#define ADAPTER_CHOICE_CAPTION_CASES(Program, P)                                                   \
    using Program##CaptionChoice = CaptionChoice<P>;                                               \
    TEST_P(Program##CaptionChoice, TheAdapterInUseIsKnownByItselfAndThePickBackByItsCaption) {     \
        this->run();                                                                               \
    }                                                                                              \
    INSTANTIATE_TEST_SUITE_P(Program, Program##CaptionChoice, testing::ValuesIn(captionCases()),   \
                             captionCaseName)
