// A quit request run as the main window's close, arriving while a real modal
// box runs its own event loop: refused under the box, whose answer decides and
// whose caller runs on in a window still open; the request is not kept for
// later. A quit request with no box open still closes the window.
#include "platform/ui/dialogs_seam.h"
#include "platform/ui/quit_refusal.h"
#include "tests/support/exit_steps.h"
#include "tests/support/quit_under_box.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// A main window that counts its close requests.
class MainWindow : public QWidget {
  public:
    int closes = 0;

  protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        QWidget::closeEvent(event);
    }
};

class QuitThroughWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui::installResponder(nullptr);
        window = std::make_unique<MainWindow>();
        new ui::QuitThroughWindow(window.get());
        window->show();
    }
    void TearDown() override { window.reset(); }

    std::unique_ptr<MainWindow> window;
    QTemporaryDir dir;
};

// A box, how the user answers it, and whether its caller got that answer.
struct BoxCase {
    const char* name;
    std::function<bool(QWidget* owner, const QString& file)> open; // runs the box; its answer
    std::function<void(QWidget* box, const QString& file)> answer;
};

const BoxCase kBoxes[] = {
    {"message box",
     [](QWidget*, const QString&) {
         return ui::message(QStringLiteral("Set all the values?"), ui::Buttons::YesNo) ==
                ui::Answer::Yes;
     },
     [](QWidget* box, const QString&) {
         qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
     }},
    {"Save As dialog",
     [](QWidget* owner, const QString& file) {
         ui::FileDialogSetup setup;
         setup.title = QStringLiteral("Save As");
         setup.filter = QStringLiteral("Text files (*.txt)|*.txt");
         setup.defaultExt = QStringLiteral("txt");
         const auto chosen = ui::saveFile(owner, setup);
         return chosen && chosen->fileName == file;
     },
     [](QWidget* box, const QString& file) { chooseInFileDialog(box, file); }},
    {"own dialog",
     [](QWidget* owner, const QString&) {
         QDialog dialog(owner);
         return ui::execDialog(&dialog) == QDialog::Accepted;
     },
     [](QWidget* box, const QString&) { qobject_cast<QDialog*>(box)->accept(); }},
};

TEST_F(QuitThroughWindowTest, AQuitUnderAModalBoxIsRefusedAndTheBoxDecides) {
    const QString file = dir.filePath(QStringLiteral("saved.txt"));
    for (const BoxCase& box : kBoxes) {
        for (int round = 1; round <= 2; ++round) {
            const std::string name = std::string(box.name) + ", round " + std::to_string(round);
            const QPointer<QWidget> child(new QWidget(window.get()));
            bool answered = false;
            bool windowOpenAfter = false;
            window->closes = 0;
            QuitUnderBox quit([&](QWidget* shown) { box.answer(shown, file); });
            EXPECT_TRUE(loopGoesOnAfter([&] {
                answered = box.open(window.get(), file);
                // Where the box's caller runs on.
                windowOpenAfter = window->isVisible() && !child.isNull();
            })) << name;
            EXPECT_TRUE(quit.shown()) << name;
            EXPECT_TRUE(quit.outlivedTheQuit()) << name;
            EXPECT_FALSE(quit.openedAnother()) << name;
            EXPECT_TRUE(answered) << name;
            EXPECT_TRUE(windowOpenAfter) << name;
            EXPECT_EQ(window->closes, 0) << name << ": the quit closed the window";
            // Refused, not kept: the program goes on after the box too.
            EXPECT_TRUE(window->isVisible()) << name;
            EXPECT_FALSE(child.isNull()) << name;
            delete child.data();
        }
    }
}

TEST_F(QuitThroughWindowTest, AQuitWithNoBoxOpenClosesTheWindow) {
    EXPECT_TRUE(loopEndsAfter([] { QCoreApplication::quit(); }));
    EXPECT_EQ(window->closes, 1);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
