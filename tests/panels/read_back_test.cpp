// Spin edits whose chip may hold more than the user can set (the PCA9626's
// CHASE, the constant-current drivers' OFFSET), read in sequence above their
// range, inside it and above again: what reaches the wire during the read,
// what the spin shows and what the next Write All sends.

#include "tests/panels/panel_fixture.h"

#include "i2c/panels/io/register_io.h"
#include "i2c/panels/led/current_driver_panel.h"
#include "i2c/panels/led/led_driver_panel.h"
#include "i2c/panels/led/pca9626.h"
#include "i2c/panels/led/pca9955a.h"
#include "i2c/panels/led/pca9956a.h"
#include "tests/emulator/chips/current_led_drivers.h"
#include "tests/emulator/chips/pwm_led_drivers.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace {

using Bytes = std::vector<uint8_t>;

// What a case drives on its panel.
struct Controls {
    QSpinBox* spin = nullptr;
    QCheckBox* autoWrite = nullptr;
    QPushButton* readAll = nullptr;
    QPushButton* writeAll = nullptr;
    // The panel's register image, where it keeps one.
    std::function<std::optional<uint8_t>(uint8_t)> image;
};

template <typename Panel> Controls currentControls(Panel* p) {
    return {p->spnOffset, p->chbAutoWrite, p->btnReadAll, p->btnWriteAll,
            [p](uint8_t reg) -> std::optional<uint8_t> { return p->registers()[reg]; }};
}

struct ReadBackCase {
    const char* name;
    const char* item;
    std::function<std::shared_ptr<emu::RegisterFileSlave>()> chip;
    uint8_t address;
    uint8_t reg;
    int userMax;
    std::array<int, 3> reads; // above the range, inside it, above again
    // Applying a read runs Auto Write (the PCA9956A holds it off).
    bool writesBack;
    std::function<Controls()> controls;
};

const ReadBackCase kCases[] = {
    {"Pca9626Chase",
     "mnuPCA9626",
     [] { return emu::makePca9626(); },
     0xC0,
     0x1C,
     96,
     {100, 0x32, 0xFF},
     true,
     [] {
         TLedDriverPanel* p = frmPCA9626;
         return Controls{p->spnChase, p->chbAutoWrite, p->btnReadAll, p->btnWriteAll,
                         [](uint8_t) { return std::optional<uint8_t>(); }};
     }},
    {"Pca9955aOffset",
     "mnuPCA9955A",
     [] { return emu::makePca9955a(); },
     0x02,
     0x3F,
     15,
     {20, 5, 20},
     true,
     [] { return currentControls(frmPCA9955A); }},
    {"Pca9956aOffset",
     "mnuPCA9956A",
     [] { return emu::makePca9956a(); },
     0x02,
     0x3A,
     11,
     {20, 5, 20},
     false,
     [] { return currentControls(frmPCA9956A); }},
};

class ReadBackTest : public PanelFixture,
                     public ::testing::WithParamInterface<std::tuple<int, bool>> {
  protected:
    const ReadBackCase& c() const { return kCases[std::get<0>(GetParam())]; }
    bool autoWrite() const { return std::get<1>(GetParam()); }

    // The values written to the register one at a time.
    Bytes singleWrites() const {
        Bytes values;
        const auto head = regio::writeByteFrame(c().address, c().reg, 0);
        for (const Bytes& f : frames())
            if (f.size() == head.size() && std::equal(head.begin(), head.end() - 1, f.begin()))
                values.push_back(f.back());
        return values;
    }
    // The register's byte in the block frame that writes it; none when no
    // block reached it.
    std::optional<uint8_t> blockValue() const {
        for (const Bytes& f : frames()) {
            if (f.size() < 8 || f[1] != 0x00 || f[4] != c().address) continue;
            const int count = (f[2] << 8) | f[3];
            const int first = f[5] & 0x7F;
            // The last byte of the frame is the spare one the chip never takes.
            if (c().reg >= first && c().reg < first + count - 1)
                return f[size_t(6 + c().reg - first)];
        }
        return std::nullopt;
    }
};

TEST_P(ReadBackTest, AReadShowsExactlyTheValueTheChipHoldsAndWritesBackOnlyThat) {
    const ReadBackCase& tc = c();
    std::shared_ptr<emu::RegisterFileSlave> chip = attach(tc.chip(), tc.address);
    clickMenu(tc.item);
    const Controls w = tc.controls();
    ASSERT_NE(w.spin, nullptr);
    EXPECT_EQ(w.spin->maximum(), tc.userMax);
    if (!autoWrite()) click(w.autoWrite);
    ASSERT_EQ(w.autoWrite->isChecked(), autoWrite());
    int shown = w.spin->value();
    for (const int value : tc.reads) {
        SCOPED_TRACE(value);
        chip->set(tc.reg, uint8_t(value));
        adapter->clearLog();
        click(w.readAll);
        // A control the read changed writes back what was read, once; an
        // unchanged one, a held-off Auto Write or Auto Write off send nothing.
        const bool writes = autoWrite() && tc.writesBack && value != shown;
        EXPECT_EQ(singleWrites(), writes ? Bytes{uint8_t(value)} : Bytes{});
        EXPECT_EQ(chip->stored(tc.reg), value);
        EXPECT_EQ(w.spin->value(), value);
        EXPECT_EQ(w.spin->text(), QString::number(value));
        // The range grows to show the value and is the user's again inside it.
        EXPECT_EQ(w.spin->maximum(), std::max(value, tc.userMax));
        EXPECT_EQ(w.autoWrite->isChecked(), autoWrite());
        if (const std::optional<uint8_t> kept = w.image(tc.reg)) {
            EXPECT_EQ(*kept, value);
        }
        adapter->clearLog();
        click(w.writeAll);
        EXPECT_EQ(blockValue(), std::optional<uint8_t>(uint8_t(value)));
        EXPECT_EQ(chip->stored(tc.reg), value);
        shown = value;
    }
    // Stepping down from a value above the range keeps the range that shows
    // it until the value is inside the user's range again; each step writes
    // the value shown.
    adapter->clearLog();
    QTest::keyClick(w.spin, Qt::Key_Down);
    EXPECT_EQ(w.spin->value(), shown - 1);
    EXPECT_EQ(w.spin->maximum(), shown);
    w.spin->setValue(tc.userMax);
    EXPECT_EQ(w.spin->maximum(), tc.userMax);
    if (autoWrite())
        EXPECT_EQ(singleWrites(), (Bytes{uint8_t(shown - 1), uint8_t(tc.userMax)}));
    else
        EXPECT_TRUE(singleWrites().empty());
}

INSTANTIATE_TEST_SUITE_P(Panels, ReadBackTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(kCases))),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<ReadBackTest::ParamType>& info) {
                             return std::string(kCases[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) ? "AutoWriteOn" : "AutoWriteOff");
                         });

} // namespace
