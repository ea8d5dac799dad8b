/*
 * Fixture routines that run the main window on an emulated I2C bus. SetUp opens the window, plugs
 * one adapter and installs a delay scope. Through that scope every panel wait is recorded in waits
 * and turned into virtual bus time. Tests open panels through the Device menu, drive them with
 * real mouse and key events, and compare panel images with chip bytes through the copy helpers.
 * TearDown closes all panels before the delay scope is dropped.
 */
#include "tests/panels_memory/memory_fixture.h"

#include "i2c/core/device_menu.h"
#include "common/memory/memory_image.h"
#include "common/adapter/status.h"
#include "platform/ui/status_html.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

void MemoryFixture::SetUp() {
    LinkFixture::SetUp();
    openWindow();
    adapter = plugAdapter(u"0001");
    ASSERT_NE(activeAdapter(), nullptr);
    adapter->clearLog();
    // Each wait is logged and then applied to the bus clock, so a 10 ms wait appends 10 to waits
    // and elapses 10,000,000 ns.
    delay = std::make_unique<ui::DelayScope>([this](uint32_t ms) {
        waits.push_back(ms);
        elapseMs(ms);
    });
}

void MemoryFixture::TearDown() {
    // Panels with edits go without the "Save changes?" question getting in the way.
    responder.setDefaultAnswer(ui::Answer::No);
    if (window) {
        window->mnuCloseAllClick();
        flushDeletes();
    }
    delay.reset();
    LinkFixture::TearDown();
}

TMemoryChipPanel* MemoryFixture::open(const char* item) {
    QAction* action = device_menu::action(window->mnuDeviceMenu, QString::fromLatin1(item));
    // A missing or disabled item is recorded as a non-fatal failure and returns null, so callers
    // check the result with ASSERT_NE.
    if (!action || !action->isEnabled()) {
        ADD_FAILURE() << "no enabled item " << item;
        return nullptr;
    }
    action->trigger();
    // Processing events lets the triggered action create and activate its subwindow before the
    // active one is read.
    QCoreApplication::processEvents();
    QMdiSubWindow* sub = window->mdiArea->activeSubWindow();
    return sub ? qobject_cast<TMemoryChipPanel*>(sub->widget()) : nullptr;
}

void MemoryFixture::click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void MemoryFixture::pick(QComboBox* list, int index) {
    // An editable box takes the keys as text: choose from its drop-down list.
    if (list->isEditable()) {
        list->setCurrentIndex(index);
        return;
    }
    // Home resets to entry 0, so the Down presses equal the index: index 3 is Home then three
    // Downs.
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
}

void MemoryFixture::flushDeletes() {
    // processEvents alone does not run deleteLater requests, so DeferredDelete events are sent
    // explicitly to destroy closed panels before the checks that follow.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

std::shared_ptr<emu::MemoryChip> MemoryFixture::attach(const emu::MemoryChipSpec& spec,
                                                       uint8_t base8, uint8_t step8) {
    auto chip = emu::MemoryChip::make(spec);
    chip->attach(*adapter, base8, step8);
    return chip;
}

void MemoryFixture::elapseMs(uint32_t ms) {
    // Widening to 64 bits before multiplying by 1,000,000 keeps the product exact; in 32 bits
    // anything above 4294 ms would wrap.
    adapter->withBus([ms](emu::I2cBus& bus) { bus.elapse(uint64_t(ms) * 1'000'000u); });
}

void MemoryFixture::setImage(TMemoryChipPanel* panel, const std::vector<uint8_t>& bytes) {
    panel->image()->replace(std::vector<uint8_t>(bytes));
}

std::vector<uint8_t> MemoryFixture::pattern(std::size_t size, unsigned seed) {
    std::vector<uint8_t> bytes(size);
    // This is a linear congruential sequence with wrapping 32-bit arithmetic, and each byte is
    // bits 16 to 23. For seed 0, x starts at 1, the first step gives 1103527590, and the byte is
    // 0xC6.
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return bytes;
}

std::vector<uint8_t> MemoryFixture::imageOf(TMemoryChipPanel* panel) {
    const auto bytes = panel->committedImage();
    return {bytes.begin(), bytes.end()};
}

std::vector<uint8_t> MemoryFixture::bytesOf(const emu::MemoryChip& chip) {
    return {chip.bytes().begin(), chip.bytes().end()};
}

QString MemoryFixture::statusText(uint8_t status) const {
    // The colour and text are converted with explicit sizes, so they need no terminator.
    const StatusText t = i2cStatusText(status);
    return ui::statusHtml(QString::fromUtf8(t.colour.data(), qsizetype(t.colour.size())),
                          QString::fromUtf8(t.text.data(), qsizetype(t.text.size())));
}
