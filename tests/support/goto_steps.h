#pragma once
// Go To Byte changing owner, the same in both programs: the dialog opened by a
// larger panel with an address typed, then by a smaller one. The smaller
// one's maximum holds at once for what was typed (its message, the maximum in
// the edits, the note), the dialog stays, and OK goes where it shows. An
// address equal to the smaller one's maximum stays as typed, without a
// message.

#include "common/dialogs/goto.h"
#include "common/memory/memory_model.h"
#include "common/memory/memory_panel.h"
#include "common/memory/memory_views.h"
#include "platform/ui/scripted_responder.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

inline QString goToHex4(int value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

inline void expectTheNewOwnersMaximumHolds(ui::ScriptedResponder& responder, MemoryPanel* larger,
                                           MemoryPanel* smaller, int smallerSize) {
    const int maximum = smallerSize - 1;
    const struct {
        const char* edit;
        QString typed;
        bool over; // past the smaller one's maximum
    } rounds[] = {{"Decimal", QStringLiteral("5000"), true},
                  {"Hexadecimal", QStringLiteral("1F40"), true},
                  {"Decimal", QString::number(maximum), false},
                  {"Hexadecimal", goToHex4(maximum), false}};
    for (const auto& round : rounds) {
        const std::string name = std::string(round.edit) + " " + round.typed.toStdString();
        larger->mnuGoTo->trigger();
        TfrmGoTo* dialog = frmGoTo.data();
        ASSERT_NE(dialog, nullptr) << name;
        QLineEdit* edit = QString::fromLatin1(round.edit) == QLatin1String("Decimal")
                              ? dialog->edtDecimal
                              : dialog->edtHex;
        edit->clear();
        QTest::keyClicks(edit, round.typed);
        responder.clear();

        smaller->mnuGoTo->trigger();
        ASSERT_EQ(frmGoTo.data(), dialog) << name;
        EXPECT_EQ(dialog->owner(), smaller) << name;
        const QStringList said =
            round.over ? QStringList{QStringLiteral("Maximum address = %1").arg(maximum)}
                       : QStringList{};
        EXPECT_EQ(responder.messageTexts(), said) << name;
        EXPECT_EQ(dialog->edtDecimal->text(), QString::number(maximum)) << name;
        EXPECT_EQ(dialog->edtHex->text(), goToHex4(maximum)) << name;
        EXPECT_EQ(dialog->edtNote->text(),
                  QStringLiteral("Note: maximum address = 0x") + goToHex4(maximum))
            << name;
        EXPECT_TRUE(dialog->isVisible()) << name;

        responder.clear();
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(responder.messageTexts().isEmpty()) << name;
        EXPECT_EQ(frmGoTo.data(), nullptr) << name;
        EXPECT_EQ(MemoryGridModel::address(smaller->stgMemory->currentIndex()),
                  static_cast<std::size_t>(maximum))
            << name;
        // Back at the start for the next round.
        smaller->stgMemory->setCurrentAddress(0);
    }
}
