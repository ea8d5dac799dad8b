// The state Qt's file dialogs keep in the user's configuration folder, from
// the dialogs the programs show for real: the print dialog's own file dialog
// (its "..." beside the output file) opens at once when that file is no plain
// file, which is kept as it was and named once; and once the file may be
// written again, the next dialog writes it.
#include "platform/ui/dialog_state_file.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/ui/print_seam.h"
#include "tests/support/odd_settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Closes every modal window once open, as Esc does, after clicking the print
// dialog's "..." once; the titles of the file dialogs closed.
class CloseEveryModal {
  public:
    CloseEveryModal() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { closeOne(); });
        timer_.start();
    }
    QStringList fileDialogs;
    bool browsed = false;

  private:
    void closeOne() {
        QWidget* const modal = QApplication::activeModalWidget();
        if (auto* const files = qobject_cast<QFileDialog*>(modal)) {
            fileDialogs << files->windowTitle();
            files->reject();
        } else if (auto* const print = qobject_cast<QPrintDialog*>(modal)) {
            auto* const browse = print->findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
            if (browsed || browse == nullptr) {
                print->reject();
                return;
            }
            browsed = true;
            // Clicked from the loop: the file dialog it shows runs a loop of
            // its own, in which this timer must fire again.
            QTimer::singleShot(0, browse, &QAbstractButton::click);
        }
    }
    QTimer timer_;
};

class PrintDialogOddState : public testing::TestWithParam<odd_settings::Row> {};

TEST_P(PrintDialogOddState, ItsFileDialogOpensAtOnceAndTheFileIsKept) {
    if (const std::string why = odd_paths::cannotMake(GetParam().odd); !why.empty())
        GTEST_SKIP() << why;
    odd_settings::OddSettings odd(QCoreApplication::applicationName(), GetParam(),
                                  odd_settings::dialogSettings());
    const CloseEveryModal closer;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    EXPECT_FALSE(ui::printDialog(nullptr, printer));
    EXPECT_TRUE(closer.browsed) << "no \"...\" in the print dialog";
    EXPECT_EQ(closer.fileDialogs, QStringList{QStringLiteral("Print To File ...")});
    odd.expectKept();
    odd.expectNamedOnce();
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrintDialogOddState, testing::ValuesIn(odd_settings::rows()),
                         [](const auto& info) { return odd_settings::rowName(info); });

TEST(FileDialogState, WrittenByTheNextDialogOnceItsLockIsAPlainFileAgain) {
    const QTemporaryDir folder;
    const QByteArray oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    const QString state = ui::DialogStateFile::fileName();
    const QString lock = state + QStringLiteral(".lock");
    ASSERT_TRUE(QDir().mkdir(lock));

    const CloseEveryModal closer;
    ui::FileDialogSetup setup;
    setup.title = QStringLiteral("Open EEPROM File");
    EXPECT_EQ(ui::openFile(nullptr, setup), std::nullopt);
    EXPECT_FALSE(QFile::exists(state)) << "written past its lock";

    ASSERT_TRUE(QDir().rmdir(lock));
    EXPECT_EQ(ui::openFile(nullptr, setup), std::nullopt);
    QFile written(state);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the second dialog wrote no state";
    EXPECT_TRUE(written.readAll().contains("[FileDialog]"));
    EXPECT_EQ(closer.fileDialogs, QStringList(2, setup.title));

    qputenv("XDG_CONFIG_HOME", oldConfigHome);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QFile::decodeName(oldConfigHome));
}

} // namespace
