#pragma once
// A quit request while a real modal box of the expert mode runs its own event
// loop (the Save As dialog of File > Save, the error box of a Send All), the
// same in both programs: refused under the box, the box's answer decides as
// it does without a quit, and the main window, the expert window and the
// program stay. Written once; each program instantiates the cases with its
// editor program P (tests/support/editor_table_cases.h lists what it gives),
// whose fixture also has `form` (the expert window), `adapter` and
// unplugAdapter().

#include "tests/support/exit_steps.h"
#include "tests/support/quit_under_box.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>

template <typename P> class ModalQuit : public P {
  protected:
    // What must hold after each round.
    void expectStayed(const std::string& name) {
        EXPECT_TRUE(this->mainWindow()->isVisible()) << name;
        ASSERT_TRUE(this->expertOpen()) << name;
        EXPECT_TRUE(this->expertWindow()->isVisible()) << name;
    }
};

TYPED_TEST_SUITE_P(ModalQuit);

// Cancel in the Save As dialog keeps the table changed and unsaved; a name
// chosen saves into it. Each twice, a quit request arriving under the dialog.
TYPED_TEST_P(ModalQuit, AQuitUnderTheSaveDialogIsRefused) {
    const struct {
        const char* name;
        const char* file; // chosen in the dialog; none for Cancel
    } rounds[] = {{"Cancel 1", nullptr},
                  {"Cancel 2", nullptr},
                  {"Save 1", "first.txt"},
                  {"Save 2", "second.txt"}};
    int changes = 0;
    for (const auto& round : rounds) {
        const std::string name = round.name;
        const QString notes = QStringLiteral("quit %1").arg(++changes);
        this->setNotes(2, notes);
        ASSERT_TRUE(this->changedMark()) << name;
        const QString file = round.file ? this->path(QLatin1String(round.file)) : QString();
        const RealBoxes real;
        QuitUnderBox quit([&file](QWidget* box) {
            auto* dialog = qobject_cast<QFileDialog*>(box);
            ASSERT_NE(dialog, nullptr);
            if (file.isEmpty()) {
                dialog->reject();
                return;
            }
            chooseInFileDialog(dialog, file);
        });
        EXPECT_TRUE(loopGoesOnAfter([this] { this->command("mnuSave")->trigger(); })) << name;
        this->flushDeletes();
        EXPECT_TRUE(quit.shown()) << name;
        EXPECT_TRUE(quit.outlivedTheQuit()) << name;
        EXPECT_FALSE(quit.openedAnother()) << name;
        this->expectStayed(name);
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(this->notesOf(2), notes) << name;
        if (file.isEmpty()) {
            EXPECT_TRUE(this->changedMark()) << name;
            continue;
        }
        EXPECT_FALSE(this->changedMark()) << name;
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(saved.readAll().contains(("Comments: " + notes).toUtf8())) << name;
    }
}

// The adapter gone, Send All shows the transport's error box; OK in it ends
// the send as without a quit. Twice.
TYPED_TEST_P(ModalQuit, AQuitUnderASendsErrorBoxIsRefused) {
    this->setNotes(1, QStringLiteral("first"));
    this->unplugAdapter(this->adapter);
    for (int round = 1; round <= 2; ++round) {
        const std::string name = "round " + std::to_string(round);
        const RealBoxes real;
        QString shownText;
        QuitUnderBox quit([&shownText](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(message, nullptr);
            shownText = message->text();
            message->button(QMessageBox::Ok)->click();
        });
        EXPECT_TRUE(loopGoesOnAfter([this] { this->form->btnSendAll->click(); })) << name;
        this->flushDeletes();
        EXPECT_TRUE(quit.shown()) << name;
        EXPECT_TRUE(quit.outlivedTheQuit()) << name;
        EXPECT_FALSE(quit.openedAnother()) << name;
        EXPECT_FALSE(shownText.isEmpty()) << name;
        this->expectStayed(name);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

REGISTER_TYPED_TEST_SUITE_P(ModalQuit, AQuitUnderTheSaveDialogIsRefused,
                            AQuitUnderASendsErrorBoxIsRefused);
