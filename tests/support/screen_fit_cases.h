#pragma once
// A main window on a small screen (the test program runs on one of its own,
// 1024 x 700 or a neighbouring size): the window's frame and its status bar
// stay within the screen's available area, and every status item shows its
// text on one line, with an adapter and without, with a long message, and in
// a wider font than the program's own (a desktop's larger font, or a system
// without the narrow face the program asks for).
// Written once; each program instantiates the cases with its fixture P, which
// gives:
//   void openWithAnAdapter()        an adapter plugged in, the window shown
//   void openWithoutAnAdapter()     the window shown, no adapter plugged in
//   void unplugTheAdapter()
//   void plugAnAdapter()
//   QMainWindow* mainWindow()
//   ui::StatusBar* statusBar()
//   void showStatus(uint8_t code)   the status text of an adapter code

#include "platform/ui/status_bar.h"
#include "platform/ui/status_html.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <string>

template <typename P> class WholeOnASmallScreen : public P {
  protected:
    static QString plain(const QString& html) {
        QTextDocument doc;
        doc.setHtml(ui::renderableHtml(html));
        return doc.toPlainText();
    }

    static std::string show(const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
               std::to_string(r.width()) + "x" + std::to_string(r.height());
    }

    // What a user sees now, checked item by item; `when` names the moment.
    void expectWhole(const char* when) {
        SCOPED_TRACE(when);
        QMainWindow* window = this->mainWindow();
        ui::StatusBar* bar = this->statusBar();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 20000));
        QCoreApplication::processEvents();
        const QRect area = window->screen()->availableGeometry();
        ASSERT_LE(area.width(), 1024) << "not the small screen";
        ASSERT_LE(area.height(), 700) << "not the small screen";
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << "frame " << show(window->frameGeometry()) << " on " << show(area);
        const QRect barOnScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(area.contains(barOnScreen))
            << "status bar " << show(barOnScreen) << " on " << show(area);
        int shown = 0;
        for (int i = 0; i < bar->itemCount(); ++i) {
            const QString text = plain(bar->itemText(i));
            const QRect rect = bar->itemTextRect(i);
            if (text.isEmpty() || rect.isEmpty()) continue;
            ++shown;
            const std::string name =
                "item " + std::to_string(i) + " \"" + text.toStdString() + "\"";
            const QRect onScreen(bar->mapToGlobal(rect.topLeft()), rect.size());
            EXPECT_TRUE(area.contains(onScreen)) << name << " at " << show(onScreen);
            // A label of the bar's font, wrapped at the item's width, keeps
            // the height of one line.
            QLabel oneLine(text);
            oneLine.setFont(bar->font());
            QLabel wrapped(text);
            wrapped.setFont(bar->font());
            wrapped.setWordWrap(true);
            EXPECT_EQ(wrapped.heightForWidth(rect.width()), oneLine.sizeHint().height())
                << name << " in " << rect.width() << " pixels";
            // The same with the text as the bar lays it out.
            QTextDocument laidOut;
            laidOut.setDefaultFont(bar->font());
            laidOut.setDocumentMargin(0);
            laidOut.setHtml(ui::renderableHtml(bar->itemText(i)));
            const qreal line = laidOut.size().height();
            laidOut.setTextWidth(rect.width());
            EXPECT_EQ(laidOut.size().height(), line) << name << " in " << rect.width() << " pixels";
        }
        EXPECT_GE(shown, 4) << "the bar shows too few items to judge";
    }
};

TYPED_TEST_SUITE_P(WholeOnASmallScreen);

TYPED_TEST_P(WholeOnASmallScreen, TheFrameAndEveryStatusItemAreInViewOnOneLine) {
    this->openWithAnAdapter();
    this->expectWhole("with an adapter");
    // A long message in the message item, in white on its dark chip.
    this->showStatus(64);
    this->expectWhole("after a long message");
    // Twice in a row: gone and back again.
    for (int pass = 0; pass < 2; ++pass) {
        this->unplugTheAdapter();
        this->expectWhole("without an adapter");
        this->plugAnAdapter();
        this->expectWhole("with the adapter back");
    }
}

TYPED_TEST_P(WholeOnASmallScreen, EveryStatusItemStaysOnOneLineInAWiderFont) {
    this->openWithAnAdapter();
    ui::StatusBar* bar = this->statusBar();
    for (const int points : {10, 11}) {
        QFont wide(QStringLiteral("DejaVu Sans"), points);
        wide.setBold(true);
        bar->setFont(wide);
        this->expectWhole(points == 10 ? "at 10 points bold" : "at 11 points bold");
        this->showStatus(64);
        this->expectWhole("with a long message");
        this->unplugTheAdapter();
        this->expectWhole("without an adapter");
        this->plugAnAdapter();
    }
}

// Started without an adapter in a desktop's larger font, the bar keeps the
// texts its items start with until an adapter comes: they are measured as the
// window makes its items.
TYPED_TEST_P(WholeOnASmallScreen, TheStartUpTextsStayOnOneLineInALargerDesktopFont) {
    struct DesktopFont {
        QFont before = QApplication::font();
        ~DesktopFont() { QApplication::setFont(before); }
    } desktop;
    QFont larger(QStringLiteral("DejaVu Sans"), 11);
    larger.setBold(true);
    QApplication::setFont(larger);
    this->openWithoutAnAdapter();
    ASSERT_EQ(this->statusBar()->font().pointSize(), 11) << "the window took another font";
    this->expectWhole("started without an adapter");
}

REGISTER_TYPED_TEST_SUITE_P(WholeOnASmallScreen, TheFrameAndEveryStatusItemAreInViewOnOneLine,
                            EveryStatusItemStaysOnOneLineInAWiderFont,
                            TheStartUpTextsStayOnOneLineInALargerDesktopFont);
