#pragma once
// The SPI program's window with an adapter and its Device menu, for the
// tables that run every reader or writer of the program against one row of
// faults (an odd path, a failing save) each.

#include "platform/ui/menu_items.h"
#include "spi/panels/memory_menu.h"
#include "spi/tools/sequence.h"
#include "spi/tools/universal_iii.h"
#include "tests/spi/serevo_fixture.h"
#include "tests/support/save_faults.h"

#include <QAction>
#include <QFile>
#include <QToolButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

// `Row` is the table's fault: one with a cannotMake(row) found beside it,
// which skips the row where the fault cannot be made here.
template <class Row>
class SerevoFaultTable : public SerevoFixture,
                         public ::testing::WithParamInterface<std::tuple<const char*, Row>> {
  protected:
    void SetUp() override {
        SerevoFixture::SetUp();
        if (const auto why = cannotMake(std::get<1>(this->GetParam())); !why.empty())
            GTEST_SKIP() << why;
        serevo::DataChanged = false;
        adapter = openWithAdapter();
        serevo::bindExpertMenu(*window);
        serevo::bindMemoryMenu(*window);
        ASSERT_TRUE(dir.isValid());
        // An ordinary user taking the superuser's place reaches the files.
        save_faults::openToOthers(dir.path());
    }
    void TearDown() override {
        save_faults::saveFaults().front().restore(target());
        responder.setDefaultAnswer(ui::Answer::No);
        serevo::DataChanged = false;
        if (window) window->mdiArea->closeAllSubWindows();
        flushDeletes();
        delete serevo::frmSequenceEditor;
        SerevoFixture::TearDown();
    }

    // The file the row's reader or writer is given, with the extension its
    // dialog filter takes.
    QString target() const { return dir.filePath(QStringLiteral("folder/target.") + ext_); }

    // Clicks the Device-menu item; the window it opened.
    QWidget* clickMenu(const char* item) {
        QAction* action = ui::menuAction(window->mnuDeviceMenu, QLatin1String(item));
        EXPECT_TRUE(action && action->isEnabled()) << item;
        if (!action) return nullptr;
        action->trigger();
        QMdiSubWindow* sub = window->mdiArea->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }

    // The expert mode with a table of two messages and a sequence opened from
    // a file and a row inserted, so that it has changes of its own to keep.
    serevo::TfrmMessage* openChangedExpertTable() {
        clickMenu("mnuExpert");
        serevo::TfrmMessage* form = serevo::frmMessage;
        EXPECT_NE(form, nullptr);
        if (!form) return nullptr;
        QFile table(dir.filePath(QStringLiteral("table.txt")));
        EXPECT_TRUE(table.open(QIODevice::WriteOnly));
        table.write("SPI Data File 2\r\n"
                    "10,9F,00,00,00,Comments: ID\r\n"
                    ",FF,EF,40,18\r\n"
                    "0,06\r\n"
                    ",\r\n"
                    "Sequence:01,02\r\n");
        table.close();
        responder.queueFile(table.fileName());
        form->mnuOpen->trigger();
        form->btnAddRow->click();
        EXPECT_TRUE(serevo::DataChanged);
        return form;
    }

    std::shared_ptr<emu::Adapter> adapter;
    QTemporaryDir dir;
    QString ext_ = QStringLiteral("txt");
};
