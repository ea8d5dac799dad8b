#include "tests/support/notes_edit_cases.h"

#include "tests/support/expert_steps.h"

#include <QLineEdit>
#include <QString>

#include <gtest/gtest.h>

namespace {

struct Steps : ExpertSteps {
    using ExpertSteps::paste;
    using ExpertSteps::typeChars;
};

// The promise itself, not the code's constant: a file line carries no more.
constexpr int kMaxNotes = 244;

// Digits, so that a cut in the wrong place shows.
QString filler(int length) {
    return QStringLiteral("0123456789").repeated(25).left(length);
}

struct NotesCase {
    const char* name;
    QString start;
    int cursor;
    bool pasted; // else typed
    QString input;
    QString text; // what the edit then holds
    int cursorAfter;
};

} // namespace

void checkNotesEditing(QLineEdit* notes) {
    ASSERT_NE(notes, nullptr);
    const QString abcd = QStringLiteral("abcd");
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
        {"a 245th character typed", filler(244), 100, false, QStringLiteral("b"), filler(244), 100},
        {"a 245th character pasted", filler(244), 244, true, QStringLiteral("bc"), filler(244),
         244},
    };
    for (const NotesCase& c : cases) {
        SCOPED_TRACE(c.name);
        notes->setText(c.start);
        notes->setCursorPosition(c.cursor);
        ASSERT_EQ(notes->text().toStdString(), c.start.toStdString());
        if (c.pasted)
            Steps::paste(notes, c.input);
        else
            Steps::typeChars(notes, c.input);
        EXPECT_EQ(notes->text().toStdString(), c.text.toStdString());
        EXPECT_EQ(notes->cursorPosition(), c.cursorAfter);

        const bool full = c.text.size() >= kMaxNotes;
        Steps::typeChars(notes, QStringLiteral("X"));
        const QString typed = c.text.left(c.cursorAfter) + "X" + c.text.mid(c.cursorAfter);
        EXPECT_EQ(notes->text().toStdString(), (full ? c.text : typed).toStdString());
        EXPECT_EQ(notes->cursorPosition(), c.cursorAfter + (full ? 0 : 1));
    }
    notes->clear();
}

QString fillTheLongestNotes(QLineEdit* notes) {
    Steps steps;
    const QString body = QStringLiteral("Gr\u00FC\u00DFe \u20AC ").repeated(31).left(kMaxNotes - 1);
    const QString longest = body + "Z";
    // The breaks cost none of the characters that fit; what does not fit is
    // dropped, pasted or typed.
    steps.paste(notes, body.left(200) + "\r\n" + body.mid(200) + "Z\r\nq");
    EXPECT_EQ(notes->text(), longest);
    steps.typeChars(notes, QStringLiteral("Y"));
    EXPECT_EQ(notes->text(), longest);
    return longest;
}
