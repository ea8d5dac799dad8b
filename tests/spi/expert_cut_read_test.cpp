// An expert read whose reply comes back cut: the cases both programs share,
// on this program's window. Message 1 reads 4 bytes of the flash from 0,
// message 2 the status register.
#include "tests/spi/spi_expert_fixture.h"
#include "tests/support/expert_cut_read_cases.h"

#include "spi/tools/message_grid.h"
#include "spi/tools/universal_iii.h"

#include <QLineEdit>

namespace {

class SerevoCutRead : public SpiExpertFixture {
  protected:
    void prepareRead() {
        for (std::size_t i = 0; i < 4; ++i)
            flash->set(i, static_cast<uint8_t>(0xC0 + i));
        editMessage(1, QStringLiteral("0300000000000000"), 10);
        editMessage(3, QStringLiteral("05FF"));
        form->edtSequence->setText(QStringLiteral("01"));
        click(form->btnSendAll);
        ASSERT_EQ(readData(), "FF,FF,FF,FF,C0,C1,C2,C3");
        // The chip now holds other bytes: a read that took them would show them.
        for (std::size_t i = 0; i < 4; ++i)
            flash->set(i, static_cast<uint8_t>(0xD0 + i));
        adapter->clearLog();
    }
    static uint8_t readCommand() { return 0x61; }
    static std::size_t replyBytes() { return 8; }
    static std::size_t framesPerPass() { return 1; }
    static std::size_t framesToRead() { return 1; }
    void selectRead() { selectRow(1); }
    QString readData() const { return text(2, serevo::MessageGrid::colData); }
    QPushButton* sendOneButton() const { return form->btnSendOne; }
    QPushButton* sendAllButton() const { return form->btnSendAll; }
    QPushButton* continuousButton() const { return form->btnSendContinuous; }
    std::function<void(uint32_t)>& pauseHook() { return onWait; }
    QString shownMessage() const { return shown(); }
    static QString failureShown() { return statusText("clRed", "Hardware Not Detected"); }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Serevo, ExpertCutRead, SerevoCutRead);
