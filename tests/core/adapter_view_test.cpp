// What the I2C program's main window shows of the active adapter: the cases
// both programs share, on this program's window.
#include "tests/support/adapter_choice_cases.h"
#include "tests/support/adapter_view_cases.h"
#include "tests/support/link_fixture.h"

#include "i2c/core/bitrate.h"
#include "platform/ui/status_bar.h"

#include <QLineEdit>
#include <QSpinBox>

#include <cmath>

namespace {

class LintaraView : public LinkFixture {
  public:
    // The queries A gets while another is plugged in beside it: the
    // refresh's and the rebuild's.
    static constexpr std::size_t kQueriesOfAOneBeside = 9;
    static constexpr std::size_t kQueriesOfATwoBeside = 9;

  protected:
    using Window = TfrmMain;
    // A at 400 kHz, 3.3 V on, Ignore Acknowledge on.
    std::shared_ptr<emu::Adapter> startOnA() {
        openWindow();
        auto a = newAdapter(u"0001");
        a->setFirmwareRevision(0x1A);
        a->setClockCounts(10, 10);
        emu::plug(a);
        settle();
        window->ShowWarning = false;
        window->mnu3VPower->trigger();
        window->mnuIgnoreAck->trigger();
        EXPECT_TRUE(a->ignoreAck());
        return a;
    }
    std::shared_ptr<emu::Adapter> newAdapter(const std::u16string& serial) {
        auto a = std::make_shared<emu::Adapter>(0x2004, serial);
        adapters.push_back(a);
        return a;
    }
    void openSettingDialog() { window->BitRate->trigger(); }
    void closeSettingDialog() { delete frmBitrate; }
    // The I2C Frequency dialog shows a's rate (none: the program's 100 kHz).
    void expectDialogShows(const emu::Adapter* a, const std::string& at) {
        ASSERT_NE(frmBitrate, nullptr) << at;
        const int sum = a ? a->sclHigh() + a->sclLow() : 0;
        const int kHz = sum ? static_cast<int>(std::nearbyint(8000.0 / sum)) : 100;
        EXPECT_EQ(frmBitrate->edtFrequency->text(), QString::number(kHz)) << at;
        EXPECT_EQ(frmBitrate->spnSCLh->value(), sum ? a->sclHigh() : 40) << at;
        EXPECT_EQ(frmBitrate->spnSCLl->value(), sum ? a->sclLow() : 40) << at;
    }
    // The rate, and Ignore Acknowledge as the firmware allows and the
    // adapter has it.
    void expectOwnState(const emu::Adapter& a, const std::string& at) {
        const int sum = a.sclHigh() + a.sclLow();
        const int kHz = sum ? static_cast<int>(std::nearbyint(8000.0 / sum)) : 100;
        EXPECT_EQ(itemText(TfrmMain::sbFrequency),
                  ui::statusHtml(QStringLiteral("clBlue"), QStringLiteral("%1 kHz").arg(kHz)))
            << at;
        EXPECT_EQ(I2CFrequency, kHz) << at;
        EXPECT_EQ(SCLH, sum ? a.sclHigh() : 40) << at;
        EXPECT_EQ(SCLL, sum ? a.sclLow() : 40) << at;
        const bool enabled = a.firmwareRevision() >= 25;
        EXPECT_EQ(window->mnuIgnoreAck->isEnabled(), enabled) << at;
        EXPECT_EQ(window->mnuIgnoreAck->isChecked(), enabled && a.ignoreAck()) << at;
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Lintara, AdapterView, LintaraView);
INSTANTIATE_TYPED_TEST_SUITE_P(Lintara, AdapterChoice, LintaraView);
ADAPTER_VIEW_PLUG_BESIDE_CASES(Lintara, LintaraView);
ADAPTER_CHOICE_CAPTION_CASES(Lintara, LintaraView);
