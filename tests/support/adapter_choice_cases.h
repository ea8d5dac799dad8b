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
// Written once; each program instantiates the cases with the fixture of
// adapter_view_cases.h (startOnA, newAdapter, expectOwnState, window,
// itemText, responder, settle, activeAdapter, chooseAdapter, adapters).

#include "common/adapter/adapter_link.h"
#include "platform/ui/status_html.h"
#include "tests/emulator/emulated_device.h"
#include "tests/support/adapter_bench.h"
#include "tests/support/on_adapter_a.h"
#include "tests/ui/qt_print.h"

#include <QAction>

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
    // The item of the adapter is the checked one; none checked for null.
    void expectChecked(const std::shared_ptr<emu::Adapter>& a, const std::string& at) {
        const QString caption =
            a ? QStringLiteral("SN ") + QString::fromStdU16String(a->serial()) : QString();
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
    void expectShows(const std::shared_ptr<emu::Adapter>& a, const std::string& at) {
        EXPECT_EQ(this->itemText(Window::sbHardware), html("clGreen", "Hardware Detected")) << at;
        EXPECT_EQ(this->window->mnu3VPower->isChecked(), a->supply3V3On()) << at;
        this->expectOwnState(*a, at);
        expectChecked(a, at);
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

REGISTER_TYPED_TEST_SUITE_P(AdapterChoice, APickedAdapterUnpluggedLeavesNoneInUseUntilItIsBack,
                            WithNonePickedTheNextAdapterTakesOver,
                            AnAdapterWhoseNumberDidNotComeIsNeverTakenForThePickedOne);
