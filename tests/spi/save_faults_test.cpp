// Every writer of the SPI program against the ways a save fails: a disk that
// fills, a read-only file, another user's file, a folder the user may not
// write, a path that is no plain file (a named pipe, a device node, a socket,
// directly and through a link). Each is refused with "Cannot write ...",
// twice in a row and again at the close's Yes, and keeps the mark, what the
// window shows and the old file or node; given back its permissions, or a
// plain file in place of the node, the same command saves. A file with an
// access list and a user attribute is saved by every writer and keeps both.
#include "common/memory/memory_panel.h"
#include "platform/ui/menu_items.h"
#include "spi/panels/memory_menu.h"
#include "spi/tools/sequence.h"
#include "spi/tools/universal_iii.h"
#include "tests/spi/serevo_fixture.h"
#include "tests/support/save_faults.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QToolButton>

#include <string>
#include <tuple>

using save_faults::SaveFault;
using save_faults::SavingWindow;

namespace {

// A table of two messages and a sequence, for the expert mode to open.
constexpr char kSpiTable[] = "SPI Data File 2\r\n"
                             "10,9F,00,00,00,Comments: ID\r\n"
                             ",FF,EF,40,18\r\n"
                             "0,06\r\n"
                             ",\r\n"
                             "Sequence:01,02\r\n";

const char* const kWriters[] = {
    "expertSaveAs",    // the expert mode's File > Save As..
    "smallEeSaveAs",   // a one-byte-address EEPROM panel, Intel HEX
    "eepromSaveAs",    // a two-byte-address EEPROM panel, .mem
    "threeByteSaveAs", // a three-byte-address EEPROM panel, .bin
};

} // namespace

class SerevoSaveFaults : public SerevoFixture,
                         public ::testing::WithParamInterface<std::tuple<const char*, SaveFault>> {
  protected:
    void SetUp() override {
        SerevoFixture::SetUp();
        if (const auto why = save_faults::cannotMake(std::get<1>(GetParam())); !why.empty())
            GTEST_SKIP() << why;
        serevo::DataChanged = false;
        openWithAdapter();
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

    QString target() const { return dir.filePath(QStringLiteral("folder/saved.") + ext_); }

    // Clicks the Device-menu item; the window it opened.
    QWidget* clickMenu(const char* item) {
        QAction* action = ui::menuAction(window->mnuDeviceMenu, QLatin1String(item));
        EXPECT_TRUE(action && action->isEnabled()) << item;
        if (!action) return nullptr;
        action->trigger();
        QMdiSubWindow* sub = window->mdiArea->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }

    SavingWindow open(const std::string& writer);

    QTemporaryDir dir;

  private:
    SavingWindow memoryPanel(const char* item, int filterIndex, const char* ext);
    QString ext_ = QStringLiteral("txt");
};

SavingWindow SerevoSaveFaults::memoryPanel(const char* item, int filterIndex, const char* ext) {
    ext_ = QLatin1String(ext);
    auto* panel = qobject_cast<MemoryPanel*>(clickMenu(item));
    EXPECT_NE(panel, nullptr) << item;
    if (!panel) return {};
    panel->mnuCheckerboard->trigger();
    // The panels keep no changed mark and ask nothing at close.
    SavingWindow w;
    w.window = panel;
    w.save = save_faults::throughDialog(responder, panel->mnuSaveAs, filterIndex);
    return w;
}

SavingWindow SerevoSaveFaults::open(const std::string& writer) {
    if (writer == "smallEeSaveAs") return memoryPanel("mnu2K", 2, "hex");
    if (writer == "eepromSaveAs") return memoryPanel("mnu8K", 3, "mem");
    if (writer == "threeByteSaveAs") return memoryPanel("mnu128k", 1, "bin");
    // The expert mode, with a table opened from a file and a row inserted.
    clickMenu("mnuExpert");
    serevo::TfrmMessage* form = serevo::frmMessage;
    EXPECT_NE(form, nullptr);
    if (!form) return {};
    QFile table(dir.filePath(QStringLiteral("table.txt")));
    EXPECT_TRUE(table.open(QIODevice::WriteOnly));
    table.write(kSpiTable);
    table.close();
    responder.queueFile(table.fileName());
    form->mnuOpen->trigger();
    form->btnAddRow->click();
    EXPECT_TRUE(serevo::DataChanged);
    return save_faults::expertMode(responder, form, form->mnuSave, form->mnuClose, form->mnuNew,
                                   form->mnuOpen, [] { return serevo::DataChanged; });
}

TEST_P(SerevoSaveFaults, AreRefusedAndKeepAll) {
    const auto& [writer, fault] = GetParam();
    save_faults::expectFailedSavesKeepAll(responder, open(writer), fault, target());
}

INSTANTIATE_TEST_SUITE_P(Writers, SerevoSaveFaults, save_faults::rows(kWriters),
                         [](const auto& info) { return save_faults::rowName(info); });

// The same writers saving over a file with an access list.
class SerevoAttributeSaves : public SerevoSaveFaults {};

TEST_P(SerevoAttributeSaves, KeepTheAclAndAttributes) {
    const auto& [writer, row] = GetParam();
    save_faults::expectSavesKeepAttributes(responder, open(writer), row, target());
}

INSTANTIATE_TEST_SUITE_P(Writers, SerevoAttributeSaves, save_faults::attributeRows(kWriters),
                         [](const auto& info) { return save_faults::rowName(info); });
