// An expert read whose reply comes back cut: the cases both programs share,
// on this program's window. Row 1 writes the pointer 10, row 2 reads 4 bytes,
// row 3 writes elsewhere.
#include "tests/support/expert_cut_read_cases.h"
#include "tests/tools/expert_fixture.h"

#include "i2c/tools/message_grid.h"
#include "i2c/tools/universal_iii.h"

#include <QLineEdit>

namespace {

class LintaraCutRead : public ExpertFixture {
  protected:
    void prepareRead() {
        for (std::size_t i = 0; i < 4; ++i)
            ram->set(0x10 + i, static_cast<uint8_t>(0xC0 + i));
        editRow(1, {QStringLiteral("A0"), false, true, QStringLiteral("10"), 0, {}});
        editRow(2, {QStringLiteral("A0"), true, true, QStringLiteral("FFFFFFFF"), 10, {}});
        editRow(3, {QStringLiteral("A0"), false, true, QStringLiteral("2022"), 0, {}});
        typeSequence({"1", "2"});
        click(form->btnSendAll);
        ASSERT_EQ(readData(), "C0,C1,C2,C3");
        // The chip now holds other bytes: a read that took them would show them.
        for (std::size_t i = 0; i < 4; ++i)
            ram->set(0x10 + i, static_cast<uint8_t>(0xD0 + i));
        adapter->clearLog();
    }
    static uint8_t readCommand() { return 0x20; }
    static std::size_t replyBytes() { return 5; }
    static std::size_t framesPerPass() { return 2; }
    static std::size_t framesToRead() { return 2; }
    void selectRead() { selectRow(2); }
    QString readData() const { return text(2, MessageGrid::colData); }
    QPushButton* sendOneButton() const { return form->btnSendOne; }
    QPushButton* sendAllButton() const { return form->btnSendAll; }
    QPushButton* continuousButton() const { return form->btnSendContinuous; }
    std::function<void(uint32_t)>& pauseHook() { return onWait; }
    QString shownMessage() const { return shownStatus(); }
    static QString failureShown() { return statusText(255); }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Lintara, ExpertCutRead, LintaraCutRead);
