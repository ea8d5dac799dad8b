#pragma once
// A shown main-window stand-in with scripted message boxes and file dialogs,
// and the user's ways of touching a panel: clicking cells, typing.

#include "tests/memory/fake_host.h"
#include "common/memory/memory_image.h"
#include "common/memory/memory_model.h"
#include "common/memory/memory_panel.h"
#include "common/memory/memory_views.h"
#include "platform/ui/scripted_responder.h"
#include "platform/ui/status_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "tests/ui/qt_print.h"

#include <gtest/gtest.h>

#include <memory>

class PanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host = std::make_unique<FakeHost>();
        host->show();
    }
    void TearDown() override {
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    MemoryPanel* open(const MemoryPanelStyle& style) { return host->addPanel(style); }

    // Clicks the cell of an address in a grid (scrolling it into view first).
    static void clickCell(MemoryGridView* view, std::size_t address) {
        const QModelIndex index = view->gridModel()->indexOf(address);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    // Types keys where they would go: the cell editor while one is open.
    static void type(MemoryGridView* view, const QString& keys) {
        for (const QChar c : keys) {
            QWidget* target = view->cellEditor() ? static_cast<QWidget*>(view->cellEditor()) : view;
            QTest::keyClick(target, c.toLatin1());
        }
    }
    static void press(MemoryGridView* view, Qt::Key key) {
        QWidget* target = view->cellEditor() ? static_cast<QWidget*>(view->cellEditor()) : view;
        QTest::keyClick(target, key);
    }

    static QString cell(MemoryGridView* view, std::size_t address) {
        return view->gridModel()->indexOf(address).data().toString();
    }

    QString message() const { return host->bar->itemText(MemoryHost::sbMessage); }

    std::unique_ptr<FakeHost> host;
    ui::ScriptedResponder responder;
    QTemporaryDir dir;
};
