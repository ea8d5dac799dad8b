// The I2C expert mode against an adapter change: a continuous run whose
// adapter goes between passes while another stays, and the trigger fields;
// the cases both programs share, on this program's window.
#include "tests/support/adapter_swap_run_cases.h"
#include "tests/support/trigger_adapter_cases.h"
#include "tests/tools/expert_fixture.h"

#include "i2c/tools/universal_iii.h"

#include <QLineEdit>

namespace {

class LintaraAdapterSwap : public ExpertFixture {
  protected:
    void prepareRun() {
        editRow(1, {QStringLiteral("A0"), false, true, QStringLiteral("5A"), 10, {}});
        typeSequence({"1"});
        ASSERT_EQ(form->edtSequence->text(), "01");
    }
    std::shared_ptr<emu::Adapter> newAdapter(const std::u16string& serial) {
        auto a = std::make_shared<emu::Adapter>(0x2004, serial);
        emu::MemoryChip::make(emu::smallRam(256))->attach(*a, 0xA0, 2);
        adapters.push_back(a);
        return a;
    }
    static bool isRunFrame(const std::vector<uint8_t>& f) {
        return f == std::vector<uint8_t>{1, 0x00, 0, 1, 0xA0, 0x5A};
    }
    QPushButton* continuousButton() const { return form->btnSendContinuous; }
    std::function<void(uint32_t)>& pauseHook() { return onWait; }
    QString shownMessage() const { return shownStatus(); }
    static QString failureShown() { return statusText(255); }
    static QString outStart() { return QStringLiteral("GPIO ?"); }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Lintara, ContinuousRunAdapterSwap, LintaraAdapterSwap);
INSTANTIATE_TYPED_TEST_SUITE_P(Lintara, TriggerAdapter, LintaraAdapterSwap);
