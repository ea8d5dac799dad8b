// The adapter a client chose, through plug orders on the real USB path: the
// plug-order table the programs run too (tests/support/plug_order_cases.h),
// and the library's own failed selections. Each case runs in a process of its
// own under umockdev-wrapper (without it every test is skipped).

#include "tests/library/dovrel_fixture.h"
#include "tests/support/plug_order_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using dovrel_test::eventually;
using dovrel_test::Fake;
using dovrel_test::kListingRoom;

class DovrelChoice : public dovrel_test::DovrelFakes {
  protected:
    // Whose the client's next call is: it reaches `target` alone and answers
    // its revision, or none (null) and answers 255.
    void expectCallReaches(const Fake* target, const std::string& at) {
        for (const auto& fake : fakes)
            fake->adapter.clearLog();
        EXPECT_EQ(api().GetFirmwareRevision(),
                  target ? target->adapter.firmwareRevision() : uint8_t{255})
            << at;
        for (const auto& fake : fakes)
            EXPECT_EQ(fake->adapter.frames().size(), fake.get() == target ? 1u : 0u)
                << at << ": frames of the adapter of revision "
                << int(fake->adapter.firmwareRevision());
    }
};

class DovrelPlugOrder : public DovrelChoice, public testing::WithParamInterface<CaptionCase> {};

// A picks nothing and is active from the load; a pick is the selection of the
// adapter's number, which the rows pick as the last adapter listed with it.
TEST_P(DovrelPlugOrder, OnlyTheChosenAdapterComesBack) {
    struct Adapter {
        char name;
        std::u16string serial;
        int32_t number;
        uint8_t revision;
    };
    const Adapter all[] = {{'A', u"0001", 1, 0x11},   {'B', u"0002", 2, 0x22},
                           {'C', u"000299", 2, 0x33}, {'D', u"0002", 2, 0x44},
                           {'E', u"0005", 5, 0x55},   {'F', u"0001", 1, 0x66}};
    std::map<char, Fake*> by;
    std::map<char, int32_t> number;
    for (const Adapter& a : all) {
        by[a.name] = &add(0x2004, a.serial, a.revision);
        number[a.name] = a.number;
    }
    ASSERT_TRUE(by['A']->bridge.plug());
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    api().ShowDLLErrorMessages(0);
    std::size_t listed = 1;
    const auto listing = [&] {
        return eventually([&] { return api().GetNumberOfDevices() == int32_t(listed); },
                          kListingRoom);
    };
    int n = 0;
    for (const CaptionStep& step : GetParam().steps) {
        const std::string at = "step " + std::to_string(++n);
        Fake* const x = step.who == ' ' ? nullptr : by.at(step.who);
        switch (step.kind) {
        case CaptionStep::Plug:
            ASSERT_TRUE(x->bridge.plug()) << at;
            ++listed;
            ASSERT_TRUE(listing()) << at;
            break;
        case CaptionStep::Unplug:
            x->bridge.unplug();
            --listed;
            ASSERT_TRUE(listing()) << at;
            break;
        case CaptionStep::Pick:
            ASSERT_EQ(api().SelectBySerialNumber(number.at(step.who)), 1) << at;
            break;
        case CaptionStep::SerialFails:
            x->adapter.setStringRequestsFail(true);
            break;
        case CaptionStep::SerialReads:
            x->adapter.setStringRequestsFail(false);
            break;
        default:
            FAIL() << at << ": no step of the library's";
        }
        if (step.inUse == ' ') continue;
        expectCallReaches(step.inUse == '-' ? nullptr : by.at(step.inUse),
                          at + ": " + std::string(1, step.inUse) + " in use");
    }
    api().ShutdownProcedure();
    library.unload();
}

INSTANTIATE_TEST_SUITE_P(Orders, DovrelPlugOrder, testing::ValuesIn(plugOrderCases()),
                         [](const testing::TestParamInfo<CaptionCase>& info) {
                             return std::string(info.param.name);
                         });

using DovrelFailedSelection = DovrelChoice;

// 17 chosen; a second adapter numbered 0017 listed without its number; a
// selection of 99 fails, and the calls keep going to 17. 17 unplugged: none
// takes its calls, the twin not even once its number is read at the next
// attach; 17 plugged back has them again.
TEST_F(DovrelFailedSelection, TheChosenAdapterStaysDatedAtItsUnplug) {
    const ChosenAndTwin s = addChosenAndTwin();
    Fake& chosen = s.chosen;
    ASSERT_NO_FATAL_FAILURE(listTheTwinUnread(s));
    EXPECT_EQ(api().SelectBySerialNumber(99), 0);
    expectCallReaches(&chosen, "99 not found");

    chosen.bridge.unplug();
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 1; }, kListingRoom));
    expectCallReaches(nullptr, "17 unplugged");
    ASSERT_TRUE(s.other.bridge.plug());
    ASSERT_TRUE(listsInTime({17, 42}));
    expectCallReaches(nullptr, "the twin's number read");
    ASSERT_TRUE(chosen.bridge.plug());
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 3; }, kListingRoom));
    expectCallReaches(&chosen, "17 back");
    api().ShutdownProcedure();
    library.unload();
}

// 17 chosen and unplugged; 42 plugged in without its number before 17 went,
// or after; the client's selection of 42 fails (its number not read) and
// chooses the number: 42 takes the calls once its number is read at the next
// attach, whatever the earlier order; the adapter plugged in then does not.
class DovrelSelectionAfresh : public DovrelChoice {
  protected:
    void run(bool askedBeforeTheChosenWent) {
        Fake& chosen = add(0x2004, u"0017", 0x17);
        Fake& asked = add(0x2001, u"0042", 0x42);
        Fake& next = add(0x2001, u"0063", 0x63);
        ASSERT_NO_FATAL_FAILURE(loadAndSelect(chosen, 17));
        asked.adapter.setStringRequestsFail(true);
        if (askedBeforeTheChosenWent) {
            ASSERT_TRUE(asked.bridge.plug());
            ASSERT_TRUE(listsInTime({17, -1}));
            chosen.bridge.unplug();
        } else {
            chosen.bridge.unplug();
            ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 0; }, kListingRoom));
            ASSERT_TRUE(asked.bridge.plug());
        }
        ASSERT_TRUE(listsInTime({-1}));
        expectCallReaches(nullptr, "17 gone, 42 unread");
        EXPECT_EQ(api().SelectBySerialNumber(42), 0);
        expectCallReaches(nullptr, "42 asked for");
        asked.adapter.setStringRequestsFail(false);
        ASSERT_TRUE(next.bridge.plug());
        ASSERT_TRUE(listsInTime({42, 63}));
        expectCallReaches(&asked, "42's number read");
        ASSERT_TRUE(chosen.bridge.plug());
        ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 3; }, kListingRoom));
        expectCallReaches(&asked, "17 back");
        api().ShutdownProcedure();
        library.unload();
    }
};

TEST_F(DovrelSelectionAfresh, TheAdapterAskedForPluggedInBeforeTheChosenOneWent) {
    run(true);
}

TEST_F(DovrelSelectionAfresh, TheAdapterAskedForPluggedInAfterTheChosenOneWent) {
    run(false);
}

} // namespace
