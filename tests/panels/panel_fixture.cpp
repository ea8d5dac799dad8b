#include "tests/panels/panel_fixture.h"

#include "i2c/core/device_menu.h"
#include "common/adapter/status.h"
#include "platform/ui/status_html.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>

#include "i2c/panels/io/pca9536.h"
#include "i2c/panels/io/pca9554.h"
#include "i2c/panels/io/pca9555.h"
#include "i2c/panels/io/pca9556.h"

void PanelFixture::SetUp() {
    LinkFixture::SetUp();
    openWindow();
    adapter = plugAdapter(u"0001");
    ASSERT_NE(activeAdapter(), nullptr);
    adapter->clearLog();
    // Unit state outlives the forms; each test starts from the program's start.
    PCA9554Address = 0;
    PCA9555Address = 0;
    PCA9556Address = 0;
    PCA9554ReceiveBuffer = {};
    PCA9555ReceiveBuffer = {};
    PCA9536ReceiveBuffer = {};
}

void PanelFixture::TearDown() {
    if (window) {
        window->mnuCloseAllClick();
        flushDeletes();
    }
    LinkFixture::TearDown();
}

void PanelFixture::clickMenu(const char* name) {
    QAction* item = device_menu::action(window->mnuDeviceMenu, QString::fromLatin1(name));
    ASSERT_NE(item, nullptr) << name;
    item->trigger();
    QCoreApplication::processEvents();
}

void PanelFixture::flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QString PanelFixture::statusText(uint8_t status) {
    const StatusText t = i2cStatusText(status);
    return ui::statusHtml(QString::fromUtf8(t.colour.data(), qsizetype(t.colour.size())),
                          QString::fromUtf8(t.text.data(), qsizetype(t.text.size())));
}

void PanelFixture::typeInto(QWidget* edit, const QString& keys) {
    if (auto* line = qobject_cast<QLineEdit*>(edit)) line->selectAll();
    QTest::keyClicks(edit, keys);
}

void PanelFixture::leave(QWidget* edit) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
}

void PanelFixture::click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void PanelFixture::pick(QComboBox* list, int index) {
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
}

std::shared_ptr<emu::IoExpander> PanelFixture::attach(std::shared_ptr<emu::IoExpander> chip,
                                                      uint8_t address8) {
    adapter->attachSlave(static_cast<uint8_t>(address8 >> 1), chip);
    return chip;
}

int PanelFixture::childCount() const {
    return static_cast<int>(window->mdiArea->subWindowList().size());
}
