// The definition dialog's OK on a real X server without a window manager,
// where no window becomes active by itself: a click on OK then takes no
// focus from a cell editor, so the editor gives its cell nothing on its own.
#include "tests/tools/user_device_fixture.h"

#include "i2c/tools/define.h"

#include <QAction>

#include <string>

namespace {

// What is still in a cell editor of the definition dialog when OK is
// clicked is typed input: a description, and a value of one digit, which
// the value rule completes. Twice in a row.
TEST_F(UserDeviceFixture, OKTakesACellStillBeingEdited) {
    ASSERT_NE(openDevice(), nullptr);
    const struct {
        const char* name;
        int column;
        QString keys;
    } cells[] = {
        {"a description", TfrmDefine::kDescription, QStringLiteral("Brightness")},
        {"a value", TfrmDefine::kValue, QStringLiteral("7")},
    };
    for (const auto& cell : cells) {
        for (int pass = 1; pass <= 2; ++pass) {
            const std::string name = std::string(cell.name) + ", pass " + std::to_string(pass);
            RegisterDescriptions[5] = QStringLiteral("Undefined Register");
            device->setCellText(5, QStringLiteral("FF"));
            DeviceChanged = false;
            device->mnuEditCurrentDevice->trigger();
            ASSERT_NE(frmDefine, nullptr) << name;
            flushDeletes();
            frmDefine->stgDefinition->setCurrentCell(5, cell.column);
            ASSERT_NE(typeWithoutLeaving(frmDefine->stgDefinition, cell.keys), nullptr) << name;
            click(frmDefine->btnReadCAT);
            flushDeletes();
            EXPECT_EQ(frmDefine, nullptr) << name;
            if (cell.column == TfrmDefine::kDescription) {
                EXPECT_EQ(RegisterDescriptions[5], QStringLiteral("Brightness")) << name;
                EXPECT_EQ(device->cellText(5), QStringLiteral("FF")) << name;
            } else {
                EXPECT_EQ(RegisterDescriptions[5], QStringLiteral("Undefined Register")) << name;
                EXPECT_EQ(device->cellText(5), QStringLiteral("07")) << name;
            }
            EXPECT_TRUE(DeviceChanged) << name;
        }
    }
}

} // namespace
