// What the expert mode's send commands leave on the status bar: the cases
// both programs share, on this program's window. Message 1 reads the flash's
// status register and pauses, message 2 reads its ID.
#include "tests/spi/spi_expert_fixture.h"
#include "tests/support/expert_run_status_cases.h"

#include "spi/tools/universal_iii.h"

#include <QLabel>
#include <QLineEdit>

namespace {

class SerevoRunStatus : public SpiExpertFixture {
  protected:
    void prepareMessages() {
        editMessage(1, QStringLiteral("0500"), 5);
        editMessage(3, QStringLiteral("9F000000"));
        // Empty cells drop the items a new window starts with.
        typeSequence({"1", "2", "", "", "", "", "", "", "", ""});
        ASSERT_EQ(form->edtSequence->text(), "01,02");
        adapter->clearLog();
    }
    static Bytes frameOf(int m) {
        return m == 1 ? Bytes{1, 0x61, 0, 2, 0x05, 0x00} : Bytes{1, 0x61, 0, 4, 0x9F, 0, 0, 0};
    }
    std::vector<Bytes> messageFrames() const { return transfers(); }
    void selectMessage(int m) { selectRow(2 * m - 1); }
    QPushButton* sendOneButton() const { return form->btnSendOne; }
    QPushButton* sendAllButton() const { return form->btnSendAll; }
    QPushButton* sequenceButton() const { return form->btnSequence; }
    QPushButton* continuousButton() const { return form->btnSendContinuous; }
    std::function<void(uint32_t)>& pauseHook() { return onWait; }
    QString shownMessage() const { return shown(); }
    static QString successShown() { return statusText("clGreen", "Transmission successful"); }
    QString progress() const { return form->lblSending->text(); }
    // A run names a message only once it went through; Send Message writes none.
    static QString progressAfterFirstFails(expert_run_status::Command c, const QString& before) {
        return c == expert_run_status::Command::SendMessage ? before : QString();
    }
    static QString failureShown() { return statusText("clRed", "Hardware Not Detected"); }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Serevo, ExpertRunStatus, SerevoRunStatus);
