#pragma once
// The I2C program's window with the user-definable device at hand, for the
// tables that run every reader or writer of the program against one row of
// faults (an odd path, a failing save) each.

#include "i2c/tools/universal_iii.h"
#include "tests/support/save_faults.h"
#include "tests/tools/user_device_fixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <tuple>

// `Row` is the table's fault: one with a cannotMake(row) found beside it,
// which skips the row where the fault cannot be made here.
template <class Row>
class LintaraFaultTable : public UserDeviceFixture,
                          public ::testing::WithParamInterface<std::tuple<const char*, Row>> {
  protected:
    void SetUp() override {
        UserDeviceFixture::SetUp();
        if (const auto why = cannotMake(std::get<1>(this->GetParam())); !why.empty())
            GTEST_SKIP() << why;
        MessagesChanged = false;
        // An ordinary user taking the superuser's place reaches the files.
        save_faults::openToOthers(dir.path());
    }
    void TearDown() override {
        save_faults::saveFaults().front().restore(target());
        responder.setDefaultAnswer(ui::Answer::No);
        MessagesChanged = false;
        UserDeviceFixture::TearDown();
    }

    // The file the row's reader or writer is given, with the extension its
    // dialog filter takes.
    QString target() const { return dir.filePath(QStringLiteral("folder/target.") + ext_); }

    // The window the last Device-menu click showed.
    QWidget* current() const {
        QMdiSubWindow* sub = window->mdiArea->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }

    // The expert mode with a table of two messages and a sequence opened from
    // a file and a row inserted, so that it has changes of its own to keep.
    TfrmMessage* openChangedExpertTable() {
        clickMenu("mnuExpert");
        TfrmMessage* form = frmMessage;
        EXPECT_NE(form, nullptr);
        if (!form) return nullptr;
        writeAll(file("table.txt"), "Expert Mode Data File\r\n"
                                    "A0,Write,Yes,0,00,10\r\n"
                                    "A0,Read,No,5,FF,FF,FF\r\n"
                                    "Sequence:01,02\r\n");
        responder.queueFile(file("table.txt"));
        form->mnuOpen->trigger();
        form->btnAddRow->click();
        EXPECT_TRUE(MessagesChanged);
        return form;
    }

    QString ext_ = QStringLiteral("txt");
};
