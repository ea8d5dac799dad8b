/*
 * Sets up the panel fixture and carries out a user's actions. SetUp opens the window, plugs in one
 * adapter and resets the unit state; TearDown closes every child window before the link fixture
 * tears down. The helpers drive widgets through QTest key and mouse events and Qt actions, so the
 * panels' own handlers run as they would for a user. After any close, flushDeletes has to run
 * before a test checks a form pointer or the child count.
 */
#include "tests/panels/panel_fixture.h"

#include "common/adapter/status.h"
#include "i2c/core/device_menu.h"
#include "i2c/core/menu_registry.h"
#include "i2c/panels/memory_sensor/lm75_panel.h"
#include "platform/ui/status_html.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

void PanelFixture::SetUp() {
    LinkFixture::SetUp();
    openWindow();
    adapter = plugAdapter(u"0001");
    ASSERT_NE(activeAdapter(), nullptr);
    adapter->clearLog();
    // Unit state outlives the forms; each test starts from the program's start.
    device_menu::resetUnitState();
}

void PanelFixture::TearDown() {
    // window is checked first, so a SetUp that stopped before opening the window still reaches
    // LinkFixture::TearDown.
    if (window) {
        window->mnuCloseAllClick();
        flushDeletes();
    }
    LinkFixture::TearDown();
}

void PanelFixture::clickMenu(const char* name) {
    // Finds the item by object name. A name that is not there fails here instead of causing a null
    // dereference. processEvents then runs the work the trigger queued before the test checks
    // anything.
    QAction* item = device_menu::action(window->mnuDeviceMenu, QString::fromLatin1(name));
    ASSERT_NE(item, nullptr) << name;
    item->trigger();
    QCoreApplication::processEvents();
}

QList<QAction*> PanelFixture::windowItems() const {
    return {window->WindowCascadeItem, window->WindowTileItem, window->WindowMinimizeItem,
            window->mnuClose, window->mnuCloseAll};
}

void PanelFixture::expectWindowItems(bool enabled, const std::string& when) const {
    for (const QAction* a : windowItems())
        EXPECT_EQ(a->isEnabled(), enabled) << a->text().toStdString() << " " << when;
}

QString PanelFixture::pollMessage() {
    return QStringLiteral("Please stop PCT20xx temperature polling, then try closing again.");
}

void PanelFixture::whilePolling(TLm75Panel* sensor, const std::function<void()>& steps) {
    // The QPointer becomes null if steps deletes the panel, and then the second Poll click is
    // skipped. The single-shot timer fires from inside the loop that the first Poll click starts.
    const QPointer<TLm75Panel> panel(sensor);
    // Goes with this call, should polling end before it fires.
    QTimer inLoop;
    inLoop.setSingleShot(true);
    QObject::connect(&inLoop, &QTimer::timeout, [&] {
        steps();
        if (!panel.isNull()) click(panel->btnPoll);
    });
    inLoop.start();
    click(sensor->btnPoll);
}

void PanelFixture::flushDeletes() {
    // Deferred deletes are sent explicitly, because processEvents called outside an event loop
    // does not carry out deleteLater.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QString PanelFixture::statusText(uint8_t status) {
    // Builds the same HTML the status item shows from i2cStatusText's colour and text, so tests
    // compare exact strings.
    const StatusText t = i2cStatusText(status);
    return ui::statusHtml(QString::fromUtf8(t.colour.data(), qsizetype(t.colour.size())),
                          QString::fromUtf8(t.text.data(), qsizetype(t.text.size())));
}

void PanelFixture::typeInto(QWidget* edit, const QString& keys) {
    // Selecting all first makes the typed keys replace the old text. Other widgets just get the
    // keys.
    if (auto* line = qobject_cast<QLineEdit*>(edit)) line->selectAll();
    QTest::keyClicks(edit, keys);
}

void PanelFixture::leave(QWidget* edit) {
    // A real move to the next control, as the Tab key makes it.
    QApplication::setActiveWindow(edit->window());
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(edit, Qt::Key_Tab);
}

void PanelFixture::click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void PanelFixture::tick(QWidget* box) {
    // Clicks 4 pixels in from the left at mid-height, where the check indicator is.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
}

void PanelFixture::pick(QComboBox* list, int index) {
    // Home goes to item 0, then one Down per step. Every item on the way becomes current in turn,
    // whereas choose makes a single choice.
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
}

void PanelFixture::choose(QComboBox* list, int index) {
    list->showPopup();
    QAbstractItemView* view = list->view();
    view->setCurrentIndex(list->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QCoreApplication::processEvents();
}

int PanelFixture::childCount() const {
    return static_cast<int>(window->mdiArea->subWindowList().size());
}
