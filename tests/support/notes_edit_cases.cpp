/*
 * Checks a notes line edit against its 244-character limit and its filter, through every way text
 * can arrive. Each case sets a start text and cursor, puts input in by keys, an input method, the
 * clipboard, a drop or the selection, and compares the text and cursor. A typed X then checks that
 * the edit still takes keys unless it is full. Further checks cover the undo and redo steps the
 * filtered edits leave and the answers drops get. The two helpers at the end drive an edit the
 * caller owns and return the text they expect.
 */
#include "tests/support/notes_edit_cases.h"

#include "tests/support/expert_steps.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The ways text reaches the edit.
enum class Way { Keys, InputMethod, CtrlV, MenuPaste, Drop, MiddleButton, SelectionKeys };

// Names each way for SCOPED_TRACE, so a failure shows which way of input broke.
const char* nameOf(Way way) {
    switch (way) {
    case Way::Keys:
        return "typed";
    case Way::InputMethod:
        return "committed by an input method";
    case Way::CtrlV:
        return "pasted with Ctrl+V";
    case Way::MenuPaste:
        return "pasted from the context menu";
    case Way::Drop:
        return "dropped";
    case Way::MiddleButton:
        return "pasted from the selection with the middle button";
    case Way::SelectionKeys:
        return "pasted from the selection with Ctrl+Shift+Insert";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

// Derives from ExpertSteps to reach its protected helpers; the using declarations make them
// callable from the free functions below.
struct Steps : ExpertSteps {
    static void put(QLineEdit* notes, Way way, const QString& input) {
        switch (way) {
        case Way::Keys:
            typeChars(notes, input);
            break;
        case Way::InputMethod:
            commitChars(notes, input);
            break;
        case Way::CtrlV:
            paste(notes, input);
            break;
        case Way::MenuPaste:
            pasteFromMenu(notes, input);
            break;
        case Way::Drop:
            drop(notes, input);
            break;
        case Way::MiddleButton:
            middleClickPaste(notes, input);
            break;
        case Way::SelectionKeys:
            pasteSelection(notes, input);
            break;
        }
    }
    using ExpertSteps::commitChars;
    using ExpertSteps::moveDrop;
    using ExpertSteps::paste;
    using ExpertSteps::redo;
    using ExpertSteps::typeChars;
    using ExpertSteps::undo;
};

// Typed cases run with plain keys and with an input method commit.
const std::vector<Way> kTyped = {Way::Keys, Way::InputMethod};

// A drop or a middle click puts the cursor where the mouse is and replaces no
// selection. The selection clipboard is there only on some systems.
std::vector<Way> pasteWays(bool overSelection) {
    // Without a selection clipboard the ways are Ctrl+V, the menu paste and a drop; with one, both
    // selection ways are added, five in all.
    const bool selection = QApplication::clipboard()->supportsSelection();
    std::vector<Way> ways = {Way::CtrlV, Way::MenuPaste};
    if (selection) ways.push_back(Way::SelectionKeys);
    if (!overSelection) ways.push_back(Way::Drop);
    if (!overSelection && selection) ways.push_back(Way::MiddleButton);
    return ways;
}

// The promise itself, not the code's constant: a file line carries no more.
constexpr int kMaxNotes = 244;

// Digits, so that a cut in the wrong place shows.
QString filler(int length) {
    // Gives 250 digits at most, so a longer request still yields 250.
    return QStringLiteral("0123456789").repeated(25).left(length);
}

struct NotesCase {
    const char* name;
    QString start;
    int cursor;
    bool pasted; // else typed
    QString input;
    QString text; // what the edit then holds
    // The cursor expected after the input, counted in characters from the start.
    int cursorAfter;
};

} // namespace

void checkNotesEditing(QLineEdit* notes) {
    ASSERT_NE(notes, nullptr);
    const QString abcd = QStringLiteral("abcd");
    // Worked case: filler(10) with the cursor at 4 takes a paste of 300 é only up to 244 - 10 =
    // 234, leaving the cursor at 4 + 234 = 238. Likewise filler(240) at 2 drops the breaks from
    // "\nab\r\ncde" and has room for just "abcd", so the cursor ends at 6.
    const NotesCase cases[] = {
        {"a character without a code typed mid-text", abcd, 2, false, QStringLiteral("\u03A9"),
         abcd, 2},
        {"a character of the code page typed mid-text", abcd, 2, false, QStringLiteral("\u20AC"),
         QStringLiteral("ab\u20ACcd"), 3},
        {"a line break pasted mid-text", abcd, 2, true, QStringLiteral("1\r\n2"),
         QStringLiteral("ab12cd"), 4},
        {"only a line break pasted mid-text", abcd, 2, true, QStringLiteral("\r\n"), abcd, 2},
        {"breaks and a character without a code pasted first", abcd, 0, true,
         QStringLiteral("\n\u03A91\r"), QStringLiteral("1abcd"), 1},
        {"a line break pasted near the maximum", QString(), 0, true,
         filler(240) + QStringLiteral("\r\nbcd"), filler(240) + QStringLiteral("bcd"), 243},
        {"a paste with a break cut at the maximum", QString(), 0, true,
         filler(243) + QStringLiteral("\r\nbc"), filler(243) + QStringLiteral("b"), 244},
        {"a paste with breaks into a long text keeps the text behind", filler(240), 2, true,
         QStringLiteral("\nab\r\ncde"), filler(2) + QStringLiteral("abcd") + filler(240).mid(2), 6},
        {"an over-long paste mid-text keeps the text behind", filler(10), 4, true,
         QStringLiteral("\u00E9").repeated(300),
         filler(4) + QStringLiteral("\u00E9").repeated(234) + filler(10).mid(4), 238},
        {"a 245th character typed", filler(244), 100, false, QStringLiteral("b"), filler(244), 100},
        {"a 245th character pasted", filler(244), 244, true, QStringLiteral("bc"), filler(244),
         244},
    };
    for (const NotesCase& c : cases) {
        for (const Way way : c.pasted ? pasteWays(false) : kTyped) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(way));
            // Each way starts from the case's own text and cursor, so one way's result never feeds
            // the next.
            notes->setText(c.start);
            notes->setCursorPosition(c.cursor);
            // The start must arrive whole, or the expectations below would compare against the
            // wrong text.
            ASSERT_EQ(notes->text().toStdString(), c.start.toStdString());
            Steps::put(notes, way, c.input);
            EXPECT_EQ(notes->text().toStdString(), c.text.toStdString());
            EXPECT_EQ(notes->cursorPosition(), c.cursorAfter);

            // A 244-character result refuses the X and keeps the cursor; a 243-character one takes
            // it at the cursor and moves the cursor by 1.
            const bool full = c.text.size() >= kMaxNotes;
            Steps::typeChars(notes, QStringLiteral("X"));
            const QString typed = c.text.left(c.cursorAfter) + "X" + c.text.mid(c.cursorAfter);
            EXPECT_EQ(notes->text().toStdString(), (full ? c.text : typed).toStdString());
            EXPECT_EQ(notes->cursorPosition(), c.cursorAfter + (full ? 0 : 1));
        }
    }
    // One key typing several characters (a compose sequence) keeps those of the code page.
    notes->setText(abcd);
    notes->setCursorPosition(2);
    // "abcd" with the cursor at 2 keeps 1 and 2 and drops Ω, giving "ab12cd" with the cursor at 4.
    QTest::sendKeyEvent(QTest::Click, notes, Qt::Key_unknown, QStringLiteral("1\u03A92"),
                        Qt::NoModifier);
    EXPECT_EQ(notes->text(), "ab12cd");
    EXPECT_EQ(notes->cursorPosition(), 4);

    // A way in that the filter does not see is refused whole: QLineEdit's own paste.
    notes->setText(abcd);
    QApplication::clipboard()->setText(QStringLiteral("1\r\n2"));
    notes->paste();
    EXPECT_EQ(notes->text(), abcd);
    QApplication::clipboard()->setText(QStringLiteral("1\u03A92"));
    notes->paste();
    EXPECT_EQ(notes->text(), abcd);
    // Leaves the edit empty for whatever the caller checks next.
    notes->clear();
}

namespace {

struct UndoStep {
    bool paste; // else typed
    QString input;
    QString text; // what the edit then holds
};

struct UndoCase {
    const char* name;
    QString start;
    // With a length of 0, only the cursor is placed at selectFrom.
    int selectFrom; // the cursor, when selectLength is 0
    int selectLength;
    std::vector<UndoStep> steps;
};

} // namespace

void checkNotesUndo(QLineEdit* notes) {
    ASSERT_NE(notes, nullptr);
    const QString note = QStringLiteral("first note");
    const QString grown = filler(242) + QStringLiteral("ab");
    // In the fourth case "irst" is selected; "\r\nΩ" leaves nothing to insert, so the text and
    // selection stay, and "€Ωé" then replaces "irst" with "€é", giving "f€é note".
    const UndoCase cases[] = {
        {"keys typed up to the maximum and one more",
         filler(242),
         242,
         0,
         {{false, QStringLiteral("ab"), grown}, {false, QStringLiteral("c"), grown}}},
        {"a selected note replaced by an over-long paste",
         note,
         0,
         static_cast<int>(note.size()),
         {{true, filler(250), filler(244)}, {false, QStringLiteral("c"), filler(244)}}},
        {"a selected note replaced by an over-long paste with a line break",
         note,
         0,
         static_cast<int>(note.size()),
         {{true, filler(243) + QStringLiteral("\r\nab"), filler(243) + QStringLiteral("a")}}},
        {"a paste of nothing it takes over a selection, then part of a note replaced",
         note,
         1,
         4,
         {{true, QStringLiteral("\r\n\u03A9"), note},
          {true, QStringLiteral("\u20AC\u03A9\u00E9"), QStringLiteral("f\u20AC\u00E9 note")}}},
        {"typing, a paste whose line break was dropped, typing",
         QStringLiteral("ab"),
         2,
         0,
         {{false, QStringLiteral("cd"), QStringLiteral("abcd")},
          {true, QStringLiteral("\r\n"), QStringLiteral("abcd")},
          {true, QStringLiteral("1\r\n2"), QStringLiteral("abcd12")},
          {false, QStringLiteral("ef"), QStringLiteral("abcd12ef")}}},
        {"a paste cut at the maximum, then a key",
         filler(200),
         200,
         0,
         {{true, QStringLiteral("\r\n") + QStringLiteral("b").repeated(50),
           filler(200) + QStringLiteral("b").repeated(44)},
          {false, QStringLiteral("c"), filler(200) + QStringLiteral("b").repeated(44)}}},
    };
    for (const UndoCase& c : cases) {
        const bool pastes = std::any_of(c.steps.begin(), c.steps.end(),
                                        [](const UndoStep& step) { return step.paste; });
        const std::vector<Way> ways =
            pastes ? pasteWays(c.selectLength > 0) : std::vector<Way>{Way::Keys};
        for (const Way way : ways) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(way));
            notes->setText(c.start);
            notes->setSelection(c.selectFrom, c.selectLength);
            if (c.selectLength == 0) notes->setCursorPosition(c.selectFrom);
            // Each step that changes the text is one undo step.
            std::vector<QString> states = {c.start};
            for (const UndoStep& step : c.steps) {
                Steps::put(notes, step.paste ? way : Way::Keys, step.input);
                ASSERT_EQ(notes->text().toStdString(), step.text.toStdString());
                // A refused step makes no undo step, so "ab", "cd", "\r\n", "1\r\n2", "ef" record
                // ab, abcd, abcd12, abcd12ef, and three undos lead back.
                if (step.text != states.back()) states.push_back(step.text);
            }
            for (auto s = states.rbegin() + 1; s != states.rend(); ++s) {
                Steps::undo(notes);
                EXPECT_EQ(notes->text().toStdString(), s->toStdString());
            }
            // One undo beyond the recorded steps must leave the start unchanged.
            Steps::undo(notes);
            EXPECT_EQ(notes->text().toStdString(), c.start.toStdString());
            // A character that is dropped changes nothing, the steps to redo included.
            Steps::typeChars(notes, QStringLiteral("\u03A9"));
            Steps::commitChars(notes, QStringLiteral("\u03A9"));
            EXPECT_EQ(notes->text().toStdString(), c.start.toStdString());
            for (auto s = states.begin() + 1; s != states.end(); ++s) {
                Steps::redo(notes);
                EXPECT_EQ(notes->text().toStdString(), s->toStdString());
            }
            // One redo beyond the last step keeps the last text.
            Steps::redo(notes);
            EXPECT_EQ(notes->text().toStdString(), states.back().toStdString());
        }
    }
    notes->clear();
}

void checkNotesDrops(QLineEdit* notes) {
    ASSERT_NE(notes, nullptr);
    // A full edit refuses the move drop: no action, no change, and no undo step either.
    notes->setText(filler(kMaxNotes));
    notes->setCursorPosition(100);
    DropAnswer answer = Steps::moveDrop(notes, QStringLiteral("ab"));
    EXPECT_FALSE(answer.accepted);
    EXPECT_EQ(answer.action, Qt::IgnoreAction);
    EXPECT_EQ(notes->text(), filler(kMaxNotes));
    EXPECT_EQ(notes->cursorPosition(), 100);
    EXPECT_FALSE(notes->isUndoAvailable());

    notes->setText(filler(kMaxNotes - 1));
    notes->setCursorPosition(kMaxNotes - 1);
    // With room for one character only "a" of "ab" lands, and the drop is answered as a copy, not
    // the proposed move.
    answer = Steps::moveDrop(notes, QStringLiteral("ab"));
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.action, Qt::CopyAction);
    EXPECT_EQ(notes->text(), filler(kMaxNotes - 1) + "a");

    notes->setText(QString());
    Steps::typeChars(notes, QStringLiteral("ab"));
    // Room for all of it: the move is accepted, and the typing and the drop are separate undo
    // steps.
    answer = Steps::moveDrop(notes, QStringLiteral("X"));
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.action, Qt::MoveAction);
    EXPECT_EQ(notes->text(), "abX");
    Steps::undo(notes);
    EXPECT_EQ(notes->text(), "ab");
    Steps::undo(notes);
    EXPECT_EQ(notes->text(), "");
    Steps::redo(notes);
    EXPECT_EQ(notes->text(), "ab");
    Steps::redo(notes);
    EXPECT_EQ(notes->text(), "abX");
    notes->clear();
}

QString replaceTheNoteAndUndo(QLineEdit* notes) {
    const QString note = notes->text();
    EXPECT_FALSE(note.isEmpty());
    // Ctrl+A selects the whole note, so the paste replaces it.
    QTest::keyClick(notes, Qt::Key_A, Qt::ControlModifier);
    // The text is 180 characters, a break and 100 more; with the break dropped, 280 characters are
    // cut to 244.
    Steps::paste(notes, QStringLiteral("replaced ").repeated(20) + QStringLiteral("\r\n") +
                            QStringLiteral("more ").repeated(20));
    EXPECT_EQ(notes->text().size(), kMaxNotes);
    EXPECT_TRUE(notes->text().startsWith(QStringLiteral("replaced replaced")));
    Steps::undo(notes);
    EXPECT_EQ(notes->text(), note);
    // Returned so the caller can check the restored note elsewhere.
    return note;
}

QString fillTheLongestNotes(QLineEdit* notes) {
    Steps steps;
    // "Grüße € " is 8 characters; 31 copies give 248, cut to 243, and "Z" makes 244.
    const QString body = QStringLiteral("Gr\u00FC\u00DFe \u20AC ").repeated(31).left(kMaxNotes - 1);
    const QString longest = body + "Z";
    // The breaks cost none of the characters that fit; what does not fit is
    // dropped, pasted or typed.
    steps.paste(notes, body.left(200) + "\r\n" + body.mid(200) + "Z\r\nq");
    EXPECT_EQ(notes->text(), longest);
    // A full edit refuses the typed Y as well.
    steps.typeChars(notes, QStringLiteral("Y"));
    EXPECT_EQ(notes->text(), longest);
    return longest;
}
