/*
 * Tests the dialog seam's three entry points, ui::message, the file dialogs (ui::saveFile and
 * ui::openFile) and ui::execDialog, along two paths. While a ScriptedResponder is in scope it is
 * the installed responder: it records each request, answers from queues filled beforehand, falls
 * back to a default answer, and flags requests that do not fit the script. With no responder
 * installed, the real Qt window is shown, and whenModalShown acts on it from the event loop the
 * way a user would. In both paths ui::modalDepth must read 1 while a window is open and 0
 * afterwards, and an inner responder must put back the one it replaced.
 */
#include "platform/ui/dialogs_seam.h"
#include "platform/ui/modal_scope.h"
#include "platform/ui/scripted_responder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "tests/ui/qt_print.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

using ui::Answer;
using ui::Buttons;
using ui::Icon;

// Filters are pipe-separated pairs of description and pattern; the real dialog shows only the
// descriptions and turns *.* into *, as the real save test checks.
const QString kMemFilter = QStringLiteral("Mem files (*.mem)|*.mem|All files (*.*)|*.*");
// Four types, numbered from 1 in filter-index order: bin 1, hex 2, mem 3, csv 4; the
// extension-follows-filter cases rely on this numbering.
const QString kImageFilter = QStringLiteral("bin files (*.bin)|*.bin|hex files (*.hex)|*.hex|mem "
                                            "files (*.mem)|*.mem|csv files (*.csv)|*.csv");

// Acts on the real modal window of type T from the event loop once it is open,
// the way a user would, so that tests of the real path never wait on a person.
template <class T> void whenModalShown(std::function<void(T&)> act) {
    // The timer is parented to qApp so that it outlives this call; with interval 0 it fires on
    // every pass of whichever loop is running, including the modal window's own loop.
    auto* const timer = new QTimer(qApp);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, act] {
        // dynamic_cast gives null when no modal window is open or the open one is not a T; the
        // timer keeps polling until the right one appears.
        T* const window = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (window == nullptr) return;
        // Stopping before act keeps the timer from firing again while act runs, so act runs once;
        // deleteLater frees the timer after it has returned.
        timer->stop();
        timer->deleteLater();
        act(*window);
    });
    timer->start();
}

// A small dialog of our own: a line edit and OK/Cancel.
class NameDialog : public QDialog {
  public:
    NameDialog() {
        setWindowTitle("Name");
        auto* const layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(edit);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    // Counts the times the dialog is shown, so that a test can check the scripted path shows it
    // exactly once.
    void showEvent(QShowEvent* event) override {
        ++shown;
        QDialog::showEvent(event);
    }
    QLineEdit* edit = nullptr;
    QDialogButtonBox* buttons = nullptr;
    int shown = 0;
};

// --- scripted messages ---

TEST(ScriptedMessageTest, RecordsEveryMessageInOrder) {
    ui::ScriptedResponder responder;
    // With nothing but the text given, the request records the defaults: an Ok button, no icon and
    // an empty caption.
    ui::message("No Hardware connected");
    ui::message("Save changes?", Buttons::YesNoCancel, Icon::Question, "Confirm");
    const std::vector<ui::MessageRequest> messages = responder.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "No Hardware connected");
    EXPECT_EQ(messages[0].buttons, Buttons::Ok);
    EXPECT_EQ(messages[0].icon, Icon::None);
    EXPECT_EQ(messages[0].caption, "");
    EXPECT_EQ(messages[1].text, "Save changes?");
    EXPECT_EQ(messages[1].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(messages[1].icon, Icon::Question);
    EXPECT_EQ(messages[1].caption, "Confirm");
    EXPECT_TRUE(responder.unexpected().isEmpty());
}

TEST(ScriptedMessageTest, AnswersFromQueueThenByDefault) {
    ui::ScriptedResponder responder;
    responder.queueAnswer(Answer::No);
    responder.queueAnswer(Answer::Cancel);
    EXPECT_EQ(ui::message("first", Buttons::YesNoCancel), Answer::No);
    EXPECT_EQ(ui::message("second", Buttons::YesNoCancel), Answer::Cancel);
    // The queue is empty by now, so the default answer applies: Yes, the first button of
    // YesNoCancel.
    EXPECT_EQ(ui::message("third", Buttons::YesNoCancel), Answer::Yes);
    EXPECT_EQ(responder.unusedAnswers(), 0);
}

// configured is the default answer set on the responder, with nullopt meaning none is set;
// expected is what a message with buttons must then return.
struct DefaultCase {
    std::optional<Answer> configured;
    Buttons buttons;
    Answer expected;
};

// Names each case for gtest's output, using first when no default is configured.
void PrintTo(const DefaultCase& c, std::ostream* os) {
    *os << (c.configured ? ui::toString(*c.configured).toStdString() : "first") << " for "
        << ui::toString(c.buttons).toStdString();
}

class ScriptedDefaultTest : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(ScriptedDefaultTest, DefaultAnswerFitsTheButtons) {
    ui::ScriptedResponder responder;
    responder.setDefaultAnswer(GetParam().configured);
    EXPECT_EQ(ui::message("?", GetParam().buttons), GetParam().expected);
}

// A configured default is used only when the buttons offer it; otherwise the answer is the first
// button, so No with Ok alone gives Ok.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedDefaultTest,
    ::testing::Values(DefaultCase{std::nullopt, Buttons::Ok, Answer::Ok},
                      DefaultCase{std::nullopt, Buttons::OkCancel, Answer::Ok},
                      DefaultCase{std::nullopt, Buttons::YesNo, Answer::Yes},
                      DefaultCase{std::nullopt, Buttons::YesNoCancel, Answer::Yes},
                      DefaultCase{Answer::No, Buttons::YesNo, Answer::No},
                      DefaultCase{Answer::Cancel, Buttons::OkCancel, Answer::Cancel},
                      // not offered: the first button
                      DefaultCase{Answer::No, Buttons::Ok, Answer::Ok},
                      DefaultCase{Answer::Cancel, Buttons::YesNo, Answer::Yes}));

TEST(ScriptedMessageTest, FlagsAnswersThatDoNotFitAndStrayMessages) {
    ui::ScriptedResponder responder;
    responder.queueAnswer(Answer::Yes);
    // A queued Yes does not fit a box that offers only Ok, so it is flagged once.
    ui::message("Data file too large", Buttons::Ok);
    EXPECT_EQ(responder.unexpected().size(), 1);

    // clear empties the queue and the flags, so the unscripted message that follows is judged by
    // strictness alone.
    responder.clear();
    ui::message("not scripted");
    EXPECT_TRUE(responder.unexpected().isEmpty()) << "messages may go unscripted unless strict";
    responder.setStrictMessages(true);
    ui::message("not scripted either");
    ASSERT_EQ(responder.unexpected().size(), 1);
    EXPECT_TRUE(responder.unexpected()[0].contains("not scripted either"));
}

TEST(ScriptedMessageTest, RunsInsideAModalScopeOnTheGuiThread) {
    ui::ScriptedResponder responder;
    int depthWhileOpen = -1;
    bool refreshed = false;
    // The callback runs while the scripted box counts as open, so the depth reads 1 there and the
    // refresh registered through whenModalIdle must wait.
    responder.queueAnswer(Answer::Ok, [&] {
        depthWhileOpen = ui::modalDepth();
        // A hot-plug refresh arriving while the box is open waits for it.
        ui::whenModalIdle([&] { refreshed = true; });
    });
    ui::message("No Hardware connected");
    EXPECT_EQ(depthWhileOpen, 1);
    EXPECT_FALSE(refreshed);
    // The deferred refresh arrives as a posted event, so it runs only once posted events are
    // delivered after the box has closed.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(refreshed);
    EXPECT_EQ(ui::modalDepth(), 0);
}

TEST(ScriptedMessageTest, RecordsAndAnswersFromManyThreads) {
    ui::ScriptedResponder responder;
    constexpr int kThreads = 4;
    constexpr int kEach = 50;
    // Exactly one No for each of the 4 × 50 messages, so no thread can fall back to the default
    // Yes.
    for (int i = 0; i < kThreads * kEach; ++i)
        responder.queueAnswer(Answer::No);
    std::vector<int> noCount(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &noCount] {
            for (int n = 0; n < kEach; ++n) {
                if (ui::message(QStringLiteral("%1-%2").arg(t).arg(n), Buttons::YesNo) ==
                    Answer::No)
                    ++noCount[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    const QStringList texts = responder.messageTexts();
    ASSERT_EQ(texts.size(), kThreads * kEach);
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(noCount[t], kEach);
        // Each thread's messages keep their order.
        qsizetype last = -1;
        for (int n = 0; n < kEach; ++n) {
            const qsizetype at = texts.indexOf(QStringLiteral("%1-%2").arg(t).arg(n));
            ASSERT_GT(at, last);
            last = at;
        }
    }
    EXPECT_EQ(responder.unusedAnswers(), 0);
    EXPECT_EQ(ui::modalDepth(), 0);
}

TEST(ScriptedResponderTest, PutsBackThePreviousResponder) {
    // The real path needs no responder installed, and scopes end by putting back the one they
    // replaced, down to none.
    ASSERT_EQ(ui::installedResponder(), nullptr);
    {
        ui::ScriptedResponder outer;
        {
            ui::ScriptedResponder inner;
            EXPECT_EQ(ui::installedResponder(), &inner);
            ui::message("to inner");
            EXPECT_EQ(outer.messages().size(), 0u);
        }
        EXPECT_EQ(ui::installedResponder(), &outer);
    }
    EXPECT_EQ(ui::installedResponder(), nullptr);
}

// --- real message boxes, closed by the test ---

TEST(RealMessageTest, ShowsABoxAndMapsTheButtonClicked) {
    // With no responder installed the real QMessageBox is shown; an empty caption becomes the
    // application's name.
    ASSERT_EQ(ui::installedResponder(), nullptr);
    QString shownText;
    QString shownCaption;
    int depthWhileOpen = -1;
    whenModalShown<QMessageBox>([&](QMessageBox& box) {
        shownText = box.text();
        shownCaption = box.windowTitle();
        depthWhileOpen = ui::modalDepth();
        box.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(ui::message("Would you like to save this device?", Buttons::YesNo, Icon::Question),
              Answer::No);
    EXPECT_EQ(shownText, "Would you like to save this device?");
    EXPECT_EQ(shownCaption, QApplication::applicationName());
    EXPECT_EQ(depthWhileOpen, 1);
    EXPECT_EQ(ui::modalDepth(), 0);
}

TEST(RealMessageTest, BoxClosedWithoutButtonGivesEscapeAnswer) {
    // Rejecting the box, as Esc or closing it does, gives the escape answer of its buttons: Cancel
    // for YesNoCancel.
    whenModalShown<QMessageBox>([](QMessageBox& box) { box.reject(); });
    EXPECT_EQ(ui::message("Save changes?", Buttons::YesNoCancel, Icon::Question, "Confirm"),
              Answer::Cancel);
}

TEST(RealMessageTest, FromAnotherThreadIsShownOnTheGuiThread) {
    QThread* boxThread = nullptr;
    QString shownText;
    whenModalShown<QMessageBox>([&](QMessageBox& box) {
        boxThread = QThread::currentThread();
        shownText = box.text();
        box.button(QMessageBox::Ok)->click();
    });
    // The main thread runs this loop so that the box asked for by the worker can be shown on the
    // GUI thread; the worker quits the loop with a queued call once it has its answer.
    QEventLoop loop;
    Answer answer = Answer::Cancel;
    std::thread kit([&] {
        answer = ui::message("DeviceAttach: failed allocating memory");
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // Joining after the loop ends is what makes answer safe to read here.
    kit.join();
    EXPECT_EQ(answer, Answer::Ok);
    EXPECT_EQ(shownText, "DeviceAttach: failed allocating memory");
    EXPECT_EQ(boxThread, qApp->thread());
}

// escape is the answer that closing the box gives, and first is the answer of its first button.
struct EscapeCase {
    Buttons buttons;
    Answer escape;
    Answer first;
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << ui::toString(c.buttons).toStdString();
}

class ButtonRulesTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(ButtonRulesTest, EscapeAndFirstAreOffered) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(ui::escapeAnswer(c.buttons), c.escape);
    EXPECT_EQ(ui::firstAnswer(c.buttons), c.first);
    // Both answers must be among the buttons offered, or a box could return an answer that no
    // button shows.
    EXPECT_TRUE(ui::offers(c.buttons, c.escape));
    EXPECT_TRUE(ui::offers(c.buttons, c.first));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonRulesTest,
    ::testing::Values(EscapeCase{Buttons::Ok, Answer::Ok, Answer::Ok},
                      EscapeCase{Buttons::OkCancel, Answer::Cancel, Answer::Ok},
                      EscapeCase{Buttons::YesNo, Answer::No, Answer::Yes},
                      EscapeCase{Buttons::YesNoCancel, Answer::Cancel, Answer::Yes}));

TEST(ButtonRulesTest, OffersOnlyItsButtons) {
    EXPECT_FALSE(ui::offers(Buttons::Ok, Answer::Cancel));
    EXPECT_FALSE(ui::offers(Buttons::YesNo, Answer::Ok));
    EXPECT_FALSE(ui::offers(Buttons::YesNo, Answer::Cancel));
    EXPECT_FALSE(ui::offers(Buttons::YesNoCancel, Answer::Ok));
    EXPECT_FALSE(ui::offers(Buttons::OkCancel, Answer::Yes));
}

// --- file dialogs ---

TEST(ScriptedFileDialogTest, RecordsSpecAndAppliesDefaultExtension) {
    ui::ScriptedResponder responder;
    // The second argument is the 1-based filter index the scripted choice reports.
    responder.queueFile("/tmp/image", 1);
    responder.queueFile("/tmp/image.bin", 2);
    ui::FileDialogSetup setup;
    setup.title = "Save SAA1064 Data As";
    setup.filter = kMemFilter;
    setup.defaultExt = "mem";

    const auto first = ui::saveFile(nullptr, setup);
    ASSERT_TRUE(first);
    // image has no extension, so mem is added; image.bin already has one and keeps it.
    EXPECT_EQ(first->fileName, "/tmp/image.mem");
    EXPECT_EQ(first->filterIndex, 1);
    const auto second = ui::saveFile(nullptr, setup);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->fileName, "/tmp/image.bin");
    EXPECT_EQ(second->filterIndex, 2);

    const auto requests = responder.fileDialogs();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, ui::FileDialogKind::Save);
    EXPECT_EQ(requests[0].setup.title, "Save SAA1064 Data As");
    EXPECT_EQ(requests[0].setup.filter, kMemFilter);
    EXPECT_TRUE(responder.unexpected().isEmpty());
}

TEST(ScriptedFileDialogTest, CancelAndUnscriptedGiveNothing) {
    ui::ScriptedResponder responder;
    // A queued cancel gives nothing and is not flagged; the second, unscripted call also gives
    // nothing, but it is flagged with the dialog's title.
    responder.queueFileCancel();
    ui::FileDialogSetup setup;
    setup.title = "Open EEPROM File";
    EXPECT_FALSE(ui::openFile(nullptr, setup));
    EXPECT_TRUE(responder.unexpected().isEmpty());
    EXPECT_FALSE(ui::openFile(nullptr, setup));
    ASSERT_EQ(responder.unexpected().size(), 1);
    EXPECT_TRUE(responder.unexpected()[0].contains("Open EEPROM File"));
}

TEST(ScriptedFileDialogTest, OpenOfMissingFileIsFlagged) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ui::ScriptedResponder responder;
    responder.queueFile(dir.filePath("missing.hex"));
    ui::FileDialogSetup setup;
    // With mustExist set, a missing file is still returned, but it is flagged as not fitting the
    // setup.
    setup.mustExist = true;
    EXPECT_TRUE(ui::openFile(nullptr, setup));
    EXPECT_EQ(responder.unexpected().size(), 1);
}

struct FollowCase {
    int filterIndex;
    QString chosen;
    QString expected;
};

void PrintTo(const FollowCase& c, std::ostream* os) {
    *os << c.chosen.toStdString() << " type " << c.filterIndex;
}

class ExtFollowsFilterTest : public ::testing::TestWithParam<FollowCase> {};

// With extFollowsFilter set, the chosen filter index picks the extension (1 gives bin, 2 hex, 4
// csv); a name that already has one keeps it, and index 9, past the four types, falls back to
// defaultExt.
TEST_P(ExtFollowsFilterTest, ChosenTypeGivesTheExtension) {
    ui::ScriptedResponder responder;
    responder.queueFile(GetParam().chosen, GetParam().filterIndex);
    ui::FileDialogSetup setup;
    setup.filter = kImageFilter;
    setup.defaultExt = "mem";
    setup.extFollowsFilter = true;
    const auto result = ui::saveFile(nullptr, setup);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->fileName, GetParam().expected);
    EXPECT_EQ(result->filterIndex, GetParam().filterIndex);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtFollowsFilterTest,
                         ::testing::Values(FollowCase{1, "/tmp/a", "/tmp/a.bin"},
                                           FollowCase{2, "/tmp/a", "/tmp/a.hex"},
                                           FollowCase{4, "/tmp/a", "/tmp/a.csv"},
                                           FollowCase{2, "/tmp/a.bin", "/tmp/a.bin"},
                                           FollowCase{9, "/tmp/a", "/tmp/a.mem"}));

TEST(RealFileDialogTest, SaveReturnsChosenNameWithDefaultExtension) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList shownFilters;
    QString shownTitle;
    whenModalShown<QFileDialog>([&](QFileDialog& dialog) {
        shownFilters = dialog.nameFilters();
        shownTitle = dialog.windowTitle();
        // nameFilters counts from 0, so value(1) is All files (*), and the result reports it as
        // index 2.
        dialog.selectNameFilter(dialog.nameFilters().value(1));
        dialog.selectFile(dir.filePath("image"));
        static_cast<QDialog&>(dialog).accept(); // as the Save button does
    });
    ui::FileDialogSetup setup;
    setup.title = "Save EEPROM Data As";
    setup.filter = kMemFilter;
    setup.defaultExt = "mem";
    const auto result = ui::saveFile(nullptr, setup);
    ASSERT_TRUE(result);
    // image.mem: the default extension is added even though the All files type is the one chosen.
    EXPECT_EQ(result->fileName, dir.filePath("image.mem"));
    EXPECT_EQ(result->filterIndex, 2);
    EXPECT_EQ(shownTitle, "Save EEPROM Data As");
    EXPECT_EQ(shownFilters, QStringList({"Mem files (*.mem)", "All files (*)"}));
    EXPECT_EQ(ui::modalDepth(), 0);
}

TEST(RealFileDialogTest, CancelGivesNothing) {
    // Rejecting the real dialog gives no result.
    whenModalShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    ui::FileDialogSetup setup;
    setup.filter = kMemFilter;
    EXPECT_FALSE(ui::openFile(nullptr, setup));
}

// --- our own dialogs ---

TEST(ScriptedDialogTest, ResultAfterFillingWidgets) {
    ui::ScriptedResponder responder;
    NameDialog dialog;
    const QSignalSpy accepted(&dialog, &QDialog::accepted);
    int depthWhileOpen = -1;
    // queueDialog with a result: the act fills the widgets while the depth is 1, and the dialog is
    // shown once, then accepted and hidden.
    responder.queueDialog(QDialog::Accepted, [&](QDialog& d) {
        depthWhileOpen = ui::modalDepth();
        static_cast<NameDialog&>(d).edit->setText("PCA9555");
    });
    EXPECT_EQ(ui::execDialog(&dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.edit->text(), "PCA9555");
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(depthWhileOpen, 1);
    EXPECT_EQ(responder.dialogTitles(), QStringList{"Name"});
}

TEST(ScriptedDialogTest, ResultFromTheButtonTheActClicks) {
    ui::ScriptedResponder responder;
    NameDialog dialog;
    // queueDialog without a result: the result comes from the button the act clicks, Cancel first
    // and then Ok.
    responder.queueDialog([](QDialog& d) {
        auto& named = static_cast<NameDialog&>(d);
        QTest::mouseClick(named.buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    responder.queueDialog([](QDialog& d) {
        auto& named = static_cast<NameDialog&>(d);
        QTest::mouseClick(named.buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    EXPECT_EQ(ui::execDialog(&dialog), QDialog::Rejected);
    EXPECT_EQ(ui::execDialog(&dialog), QDialog::Accepted);
    // An act that clicks nothing leaves it rejected, as closing the window would.
    responder.queueDialog([](QDialog&) {});
    EXPECT_EQ(ui::execDialog(&dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ScriptedDialogTest, UnscriptedDialogIsRejectedAndFlagged) {
    ui::ScriptedResponder responder;
    NameDialog dialog;
    // An unscripted dialog is rejected and flagged with its title; a null dialog is rejected as
    // well.
    EXPECT_EQ(ui::execDialog(&dialog), QDialog::Rejected);
    ASSERT_EQ(responder.unexpected().size(), 1);
    EXPECT_TRUE(responder.unexpected()[0].contains("Name"));
    EXPECT_EQ(ui::execDialog(nullptr), QDialog::Rejected);
}

TEST(RealDialogTest, ExecReturnsTheResultGiven) {
    NameDialog dialog;
    // Any code passed to done comes back from execDialog as it was given, here 5.
    whenModalShown<NameDialog>([](NameDialog& d) { d.done(5); });
    EXPECT_EQ(ui::execDialog(&dialog), 5);
    EXPECT_EQ(ui::modalDepth(), 0);
}

} // namespace
