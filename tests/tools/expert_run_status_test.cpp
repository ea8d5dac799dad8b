// What the expert mode's send commands leave on the status bar: the cases
// both programs share, on this program's window. Message 1 writes the
// pointer 10 and pauses, message 2 writes two bytes at 20.
#include "tests/support/expert_run_status_cases.h"
#include "tests/tools/expert_fixture.h"

#include "i2c/tools/universal_iii.h"

#include <QLabel>

namespace {

class LintaraRunStatus : public ExpertFixture {
  protected:
    void prepareMessages() {
        editRow(1, {QStringLiteral("A0"), false, true, QStringLiteral("10"), 5, {}});
        editRow(2, {QStringLiteral("A0"), false, true, QStringLiteral("2022"), 0, {}});
        typeSequence({"1", "2"});
        adapter->clearLog();
    }
    static std::vector<uint8_t> frameOf(int m) {
        return m == 1 ? std::vector<uint8_t>{1, 0, 0, 1, 0xA0, 0x10}
                      : std::vector<uint8_t>{1, 0, 0, 2, 0xA0, 0x20, 0x22};
    }
    std::vector<std::vector<uint8_t>> messageFrames() const { return frames(); }
    void selectMessage(int m) { selectRow(m); }
    QPushButton* sendOneButton() const { return form->btnSendOne; }
    QPushButton* sendAllButton() const { return form->btnSendAll; }
    QPushButton* sequenceButton() const { return form->btnSequence; }
    QPushButton* continuousButton() const { return form->btnSendContinuous; }
    std::function<void(uint32_t)>& pauseHook() { return onWait; }
    QString shownMessage() const { return shownStatus(); }
    static QString successShown() { return statusText(0); }
    QString progress() const { return form->lblSending->text(); }
    // Send All names the row it sends, the runs of the sequence the message,
    // and Send Sequence says "Done" after an early end too.
    static QString progressAfterFirstFails(expert_run_status::Command c, const QString& before) {
        using expert_run_status::Command;
        switch (c) {
        case Command::SendMessage:
            break;
        case Command::SendAll:
            return QStringLiteral("Sending Msg# 1");
        case Command::SendSequence:
            return QStringLiteral("Done");
        case Command::SendContinuously:
            return QStringLiteral("Sending Msg # 1");
        }
        return before;
    }
    static QString failureShown() { return statusText(255); }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Lintara, ExpertRunStatus, LintaraRunStatus);
