#pragma once
// Plug orders around the adapter the user chose, one case a row: each step
// names an adapter and, after it, the adapter in use ('-' none, ' ' not
// checked at that step). A starts in use, unchosen; B is "0002"; C is
// "000299" and D "0002", both read as B's number (the programs show "SN 0002"
// for each, the library 2); E "0005" stands for any other adapter, F "0001"
// for one read as A's number.
//
// plugOrderCases() are the rows the programs (the adapter menu, a pick its
// item) and the library (SelectBySerialNumber of the adapter's number, the
// last listed with it) run alike; the programs' caption table adds its own
// (adapter_choice_cases.h).

#include <ostream>
#include <vector>

struct CaptionStep {
    enum Kind {
        Plug,
        Unplug,
        Pick,        // the user picks the adapter's own item (its number)
        SerialFails, // its serial-number request fails from now on
        SerialReads, // and answers again
        Queue,       // the refreshes wait in the queue behind the next steps...
        Hold,        // ...or are held (a transfer running)...
        HoldByBox,   // ...or held by a box open...
        Release,     // ...and run now
    } kind;
    char who;   // 'A' to 'F'; unused for Queue, Hold, HoldByBox and Release
    char inUse; // after the step
};

struct CaptionCase {
    const char* name;
    std::vector<CaptionStep> steps;
};

inline void PrintTo(const CaptionCase& c, std::ostream* os) {
    *os << c.name;
}

inline std::vector<CaptionCase> plugOrderCases() {
    using S = CaptionStep;
    return {
        // C plugged in beside the chosen B, B unplugged and back twice.
        {"TwinPluggedInBesideThePick",
         {{S::Plug, 'B', 'A'},
          {S::Pick, 'B', 'B'},
          {S::Plug, 'C', 'B'},
          {S::Unplug, 'B', '-'},
          {S::Plug, 'B', 'B'},
          {S::Unplug, 'B', '-'},
          {S::Plug, 'B', 'B'},
          {S::Unplug, 'C', 'B'}}},
        // Two adapters alike, the second of them chosen.
        {"TwinFirstThenPickTheSecond",
         {{S::Plug, 'D', 'A'},
          {S::Plug, 'B', 'A'},
          {S::Pick, 'B', 'B'},
          {S::Plug, 'E', 'B'},
          {S::Unplug, 'B', '-'},
          {S::Plug, 'B', 'B'},
          {S::Unplug, 'D', 'B'},
          {S::Plug, 'D', 'B'}}},
        // Nothing tells C from B once B is gone: C plugged in then is B
        // come back, and is known by itself from then on.
        {"TwinPluggedInAfterThePickWent",
         {{S::Plug, 'B', 'A'},
          {S::Pick, 'B', 'B'},
          {S::Unplug, 'B', '-'},
          {S::Plug, 'C', 'C'},
          {S::Plug, 'B', 'C'},
          {S::Unplug, 'C', '-'},
          {S::Unplug, 'B', '-'},
          {S::Plug, 'B', 'B'}}},
        // C listed without its number when B goes: another adapter, also
        // once its number is read.
        {"TwinListedUnreadWhenThePickWent",
         {{S::Plug, 'B', 'A'},
          {S::Pick, 'B', 'B'},
          {S::SerialFails, 'C', ' '},
          {S::Plug, 'C', 'B'},
          {S::SerialReads, 'C', ' '},
          {S::Unplug, 'B', '-'},
          {S::Plug, 'E', '-'},
          {S::Plug, 'B', 'B'}}},
        // B back, then a rebuild that cannot read its number: B stays, by
        // its new handle, twice.
        {"PickBackThenItsNumberNotRead",
         {{S::Plug, 'B', 'A'},
          {S::Pick, 'B', 'B'},
          {S::Unplug, 'B', '-'},
          {S::Plug, 'B', 'B'},
          {S::SerialFails, 'B', ' '},
          {S::Plug, 'E', 'B'},
          {S::Unplug, 'E', 'B'},
          {S::SerialReads, 'B', ' '},
          {S::Unplug, 'B', '-'},
          {S::Plug, 'B', 'B'},
          {S::SerialFails, 'B', ' '},
          {S::Plug, 'E', 'B'},
          {S::SerialReads, 'B', ' '},
          {S::Unplug, 'B', '-'},
          {S::Plug, 'B', 'B'}}},
        // The number not read before B's first unplug: B is known by its
        // number when it is back.
        {"PickNotReadBeforeItsFirstUnplug",
         {{S::Plug, 'B', 'A'},
          {S::Pick, 'B', 'B'},
          {S::SerialFails, 'B', ' '},
          {S::Plug, 'E', 'B'},
          {S::SerialReads, 'B', ' '},
          {S::Unplug, 'B', '-'},
          {S::Plug, 'B', 'B'}}},
        // B back with its number not read: not known until a later attach
        // reads it whole.
        {"PickBackWithItsNumberReadLater",
         {{S::Plug, 'B', 'A'},
          {S::Pick, 'B', 'B'},
          {S::Unplug, 'B', '-'},
          {S::SerialFails, 'B', ' '},
          {S::Plug, 'B', '-'},
          {S::SerialReads, 'B', ' '},
          {S::Plug, 'E', 'B'}}},
        // The same with another adapter unplugged while B's number is not
        // read: only B's own unplug dates its going, so B is still taken.
        {"PickBackUnreadThenAnotherUnplugged",
         {{S::Plug, 'B', 'A'},
          {S::Pick, 'B', 'B'},
          {S::Unplug, 'B', '-'},
          {S::SerialFails, 'B', ' '},
          {S::Plug, 'B', '-'},
          {S::Unplug, 'A', '-'},
          {S::SerialReads, 'B', ' '},
          {S::Plug, 'E', 'B'}}},
    };
}
