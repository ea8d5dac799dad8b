#pragma once
// The memory panels' copy edits as a user fills them in, the same in both
// programs: a number typed into each edit and shown padded once the user
// leaves it.

#include "common/memory/memory_panel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>

struct CopyEditCase {
    const char* item;
    const char* shown; // a typed 5 after leaving the edit, in each copy edit
};

inline void PrintTo(const CopyEditCase& c, std::ostream* os) {
    *os << c.item;
}

// Types 5 into each copy edit (opening its section of the navigation bar
// first, where the panel has one), leaves it for the Copy button and checks
// what it shows: the edit grows to hold those digits, and no further.
inline void expectTypedFiveShown(MemoryPanel* panel, const char* shown) {
    for (QLineEdit* edit : {panel->edtCopyStart, panel->edtCopyEnd, panel->edtTargetStart}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        const int length = edit->maxLength();
        if (QToolBox* sections = panel->navBar) {
            for (int i = 0; i < sections->count(); ++i)
                if (sections->widget(i)->isAncestorOf(edit)) sections->setCurrentIndex(i);
            QApplication::processEvents();
        }
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, "5");
        ASSERT_EQ(edit->text(), "5");
        // Leaving for another control of the panel.
        panel->btnCopy->setFocus();
        ASSERT_FALSE(edit->hasFocus());
        EXPECT_EQ(edit->text(), QLatin1String(shown));
        EXPECT_EQ(edit->maxLength(), std::max(length, static_cast<int>(std::strlen(shown))));
    }
}
