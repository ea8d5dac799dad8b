// Which panels open maximised, and which maximise again at every activation:
// one table over every form class the Device menu opens.
#include "tests/panels/panel_fixture.h"

#include "i2c/core/device_menu.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The form classes that open maximised; the rest open as ordinary windows.
const QSet<QString> kMaximised = {
    // LED blinkers and dimmers with two blink generators, the display driver,
    // the constant-current drivers.
    "TfrmPCA9532", "TfrmPCA9533", "TfrmPCA9550", "TfrmPCA9552", "TfrmPCA9553", "TfrmSAA1064",
    "TfrmPCA9955A", "TfrmPCA9956A",
    // Memories.
    "TfrmEEPROM", "TfrmSmallEE", "TfrmLargeRAM", "TfrmSmallRAM",
    // Temperature sensors.
    "TfrmLM75A", "TfrmPCT2075", "TfrmPCT2022", "TfrmSE97", "TfrmSE98", "TfrmSA56004", "TfrmNE1617",
    // The user-definable device.
    "TfrmLongI2C"};
// Of those, the ones that every activation maximises again.
const QSet<QString> kMaximisedAgain = {"TfrmNE1617", "TfrmLongI2C"};

using WindowStateTest = PanelFixture;

TEST_F(WindowStateTest, EachPanelOpensInTheStateOfItsForm) {
    QSet<QString> seen;
    for (const device_menu::Entry& e : device_menu::entries()) {
        const QString form = QString::fromLatin1(e.formClass);
        if (e.kind != device_menu::Kind::Item || form.isEmpty() || seen.contains(form) ||
            !device_menu::registered(QLatin1String(e.name)))
            continue;
        seen.insert(form);
        SCOPED_TRACE(e.name);
        clickMenu(e.name);
        QMdiSubWindow* panel = window->mdiArea->activeSubWindow();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->isMaximized(), kMaximised.contains(form)) << form.toStdString();

        // Restored by the user, then another window and this one again.
        panel->showNormal();
        QMdiSubWindow* other = window->mdiArea->addSubWindow(new QWidget);
        other->show();
        window->mdiArea->setActiveSubWindow(other);
        window->mdiArea->setActiveSubWindow(panel);
        EXPECT_EQ(panel->isMaximized(), kMaximisedAgain.contains(form)) << form.toStdString();
        other->close();
        delete other;
        window->mnuCloseAllClick();
        flushDeletes();
        ASSERT_TRUE(window->mdiArea->subWindowList().isEmpty());
    }
    // Every form of the table was opened.
    for (const QString& form : kMaximised)
        EXPECT_TRUE(seen.contains(form)) << form.toStdString();
    EXPECT_GT(seen.size(), 40);
}

} // namespace
