// The current panel and its menus where the keyboard focus is real: a panel
// stays at the front through its own transfers, the panel that comes to the
// front when the current one closes shows its own menus, and another window
// taking the keyboard changes nothing. On a real X server without a window
// manager (run under xvfb-run); skipped elsewhere.
#include "tests/panels/panel_fixture.h"
#include "tests/support/menu_bar_probe.h"
#include "tests/support/window_wait.h"
#include "tests/support/x11_window.h"

#include "i2c/tools/long_i2c.h"
#include "i2c/tools/spin.h"
#include "i2c/tools/universal_iii.h"
#include "platform/ui/panel_menus.h"
#include "platform/widgets/hex_spin_box.h"
#include "tests/emulator/register_file_slave.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Frame = std::vector<uint8_t>;

class MenuFocusTest : public PanelFixture {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs the xcb platform (run under xvfb-run)";
        PanelFixture::SetUp();
        activateMain();
    }
    // Gives the main window the keyboard, as a click on it does. (A tool
    // window of its own being active counts as the main window being active
    // to QWidget::isActiveWindow, so the application is asked.)
    void activateMain() { activate(window.get()); }
    static void activate(QWidget* w) {
        w->activateWindow();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }, window_wait::kMs));
    }
    QMdiSubWindow* current() const { return window->mdiArea->currentSubWindow(); }
    QMdiSubWindow* open(const char* item) {
        clickMenu(item);
        return current();
    }
    QMenu* firstMenu() const { return menu_probe::firstMenu(*window); }
    static QMenu* fileOf(const QMdiSubWindow* child) {
        const ui::PanelMenus* menus = ui::PanelMenus::of(child->widget());
        return menus ? menus->fileMenu() : nullptr;
    }
    // Alt+F, typed into the main window: the File menu that opens.
    QMenu* altF() {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(to, Qt::Key_F, Qt::AltModifier);
        QMenu* opened = nullptr;
        for (QMenu* m : {window->File1, firstMenu()})
            if (m && m->isVisible()) opened = m;
        if (opened) opened->hide();
        return opened;
    }
};

// A press on the spin box's down arrow, as the user clicks it.
void clickDownArrow(QAbstractSpinBox* spin) {
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_SpinBoxDown;
    option.frame = spin->hasFrame();
    option.buttonSymbols = spin->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect arrow =
        spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, spin);
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, arrow.center());
}

TEST_F(MenuFocusTest, TheUserDeviceStaysCurrentThroughItsRegisterEditorsWrite) {
    emu::RegisterFileLayout layout;
    layout.powerOn.assign(256, 0);
    attach(std::make_shared<emu::RegisterFileSlave>(layout), 0xA0);
    open("mnuPCA9634");
    QMdiSubWindow* const deviceChild = open("UserDefinableDevice");
    TfrmLongI2C* const device = frmLongI2C;
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(deviceChild->widget(), device);
    QTest::mouseClick(device->btnSpin, Qt::LeftButton);
    TfrmSpin* const spin = frmSpin;
    ASSERT_NE(spin, nullptr);
    // The new window gets the keyboard, as a window manager gives it.
    activate(spin);
    ASSERT_EQ(window->focusWidget(), device->btnSpin);

    adapter->clearLog();
    clickDownArrow(spin->spnRegister);
    ASSERT_EQ(frames(), (std::vector<Frame>{{0x01, 0x00, 0x00, 0x02, 0xA0, 0x00, 0xFE}}));
    // Once the write is over the device window is on again and the main
    // window's focus is where the user left it.
    EXPECT_TRUE(device->isEnabled());
    EXPECT_EQ(window->focusWidget(), device->btnSpin);
    EXPECT_EQ(current(), deviceChild);

    // Back in the main window: the device window is the panel at the front.
    activateMain();
    EXPECT_EQ(current(), deviceChild);
    EXPECT_EQ(window->mdiArea->activeSubWindow(), deviceChild);
    EXPECT_EQ(QApplication::focusWidget(), device->btnSpin);
    EXPECT_EQ(firstMenu(), device->mnuLongI2C);
    EXPECT_EQ(altF(), device->mnuLongI2C);
}

TEST_F(MenuFocusTest, ThePanelThatComesToTheFrontShowsItsOwnMenus) {
    for (const bool mainActive : {true, false}) {
        SCOPED_TRACE(mainActive ? "the main window active" : "another window active");
        QMdiSubWindow* const led = open("mnuPCA9634");
        QMdiSubWindow* const plain = open("mnuPCA9555"); // no menus of its own
        QMdiSubWindow* const expert = open("mnuExpert");
        ASSERT_NE(fileOf(led), nullptr);
        ASSERT_EQ(firstMenu(), frmMessage->File1);
        QWidget other;
        if (!mainActive) {
            other.show();
            activate(&other);
        }

        // Closed by the user: the panel that comes to the front shows its menus.
        const struct {
            const char* step;
            QMdiSubWindow* closing;
            QMdiSubWindow* front;
        } steps[] = {{"the expert mode closes", expert, led},
                     {"the LED panel closes", led, plain},
                     {"the last panel closes", plain, nullptr}};
        for (const auto& s : steps) {
            SCOPED_TRACE(s.step);
            ASSERT_EQ(current(), s.closing);
            s.closing->close();
            flushDeletes();
            ASSERT_EQ(current(), s.front);
            QMenu* const file = s.front ? fileOf(s.front) : nullptr;
            EXPECT_EQ(firstMenu(), file ? file : window->File1);
            EXPECT_FALSE(menu_probe::visibleTitles(*window).contains("&Edit"));
            if (mainActive) {
                EXPECT_EQ(altF(), file ? file : window->File1);
            }
        }
        activateMain();
    }
}

TEST_F(MenuFocusTest, AnotherWindowTakingTheKeyboardLeavesThePanelsMenus) {
    QMdiSubWindow* const led = open("mnuPCA9634");
    QMenu* const file = fileOf(led);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(firstMenu(), file);

    const struct {
        const char* kind;
        std::function<std::unique_ptr<QWidget>()> show;
    } others[] = {
        {"a message box of the program",
         [this] {
             auto box = std::make_unique<QMessageBox>(
                 QMessageBox::Information, QStringLiteral("Note"), QStringLiteral("Done"),
                 QMessageBox::Ok, window.get());
             box->show();
             activate(box.get());
             return box;
         }},
        {"another window of the program",
         [] {
             auto other = std::make_unique<QWidget>();
             other->show();
             activate(other.get());
             return other;
         }},
        {"another program",
         []() -> std::unique_ptr<QWidget> {
             x11_test::focusAnotherProgram();
             EXPECT_TRUE(
                 QTest::qWaitFor([] { return !QApplication::activeWindow(); }, window_wait::kMs));
             return nullptr;
         }},
    };
    for (const auto& o : others) {
        SCOPED_TRACE(o.kind);
        const std::unique_ptr<QWidget> other = o.show();
        EXPECT_EQ(current(), led);
        EXPECT_EQ(firstMenu(), file);

        if (other)
            other->close();
        else
            x11_test::focusBack(window.get());
        activateMain();
        EXPECT_EQ(current(), led);
        EXPECT_EQ(firstMenu(), file);
        EXPECT_EQ(altF(), file);
    }
}

// ---- The keyboard handed back when a window of the program closes

// A dialog of a window that is not the main window hands the keyboard back
// to that window, as a message of a register editor does to the editor.
TEST_F(MenuFocusTest, AClosingDialogHandsTheKeyboardToTheWindowItBelongsTo) {
    QWidget tool(window.get(), Qt::Tool);
    tool.setWindowTitle(QStringLiteral("0x00"));
    tool.resize(160, 80);
    tool.show();
    activate(&tool);

    QMessageBox box(QMessageBox::Information, QStringLiteral("Note"), QStringLiteral("Done"),
                    QMessageBox::Ok, &tool);
    box.show();
    activate(&box);
    box.hide();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QWidget* active = QApplication::activeWindow();
            return active && active != &box;
        },
        window_wait::kMs));
    EXPECT_EQ(QApplication::activeWindow(), &tool);
}

} // namespace
