// The SPI expert mode against an adapter change: a continuous run whose
// adapter goes between passes while another stays, and the trigger fields;
// the cases both programs share, on this program's window.
#include "tests/spi/spi_expert_fixture.h"
#include "tests/support/adapter_swap_run_cases.h"
#include "tests/support/trigger_adapter_cases.h"

#include "spi/tools/universal_iii.h"

#include <QLineEdit>

namespace {

class SerevoAdapterSwap : public SpiExpertFixture {
  protected:
    void prepareRun() {
        editMessage(1, QStringLiteral("9F"), 10);
        form->edtSequence->setText(QStringLiteral("01"));
    }
    std::shared_ptr<emu::Adapter> newAdapter(const std::u16string& serial) {
        auto a = std::make_shared<emu::Adapter>(0x2001, serial);
        a->attachSpiSlave(emu::makeSpiMemory(emu::spiFlash(2 * 1024 * 1024)));
        adapters.push_back(a);
        return a;
    }
    static bool isRunFrame(const std::vector<uint8_t>& f) {
        return f == std::vector<uint8_t>{1, 0x61, 0, 1, 0x9F};
    }
    QPushButton* continuousButton() const { return form->btnSendContinuous; }
    std::function<void(uint32_t)>& pauseHook() { return onWait; }
    QString shownMessage() const { return shown(); }
    static QString failureShown() { return statusText("clRed", "Hardware Not Detected"); }
    static QString outStart() { return QStringLiteral("GPIO4 ?"); }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Serevo, ContinuousRunAdapterSwap, SerevoAdapterSwap);
INSTANTIATE_TYPED_TEST_SUITE_P(Serevo, TriggerAdapter, SerevoAdapterSwap);
