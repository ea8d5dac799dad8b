#pragma once
// A main window on the emulated bench with one adapter plugged in, plus what a
// user does to a panel: menu clicks, typing into edits, leaving them, clicking
// boxes and buttons, picking list items.

#include "tests/emulator/chips/io_expanders.h"
#include "tests/support/link_fixture.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class TLm75Panel;
class QWidget;

class PanelFixture : public LinkFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Clicks a Device-menu item by its name.
    void clickMenu(const char* name);
    // Runs the deferred deletions of closed windows.
    static void flushDeletes();
    // What the message item shows for this status.
    static QString statusText(uint8_t status);
    QString shownStatus() const { return itemText(0); }

    // Selects the edit's whole text and types the characters.
    static void typeInto(QWidget* edit, const QString& keys);
    static void leave(QWidget* edit);
    static void click(QWidget* button);
    // Clicks a check box on its indicator: a box stretched across its cell
    // takes no click beside its caption.
    static void tick(QWidget* box);
    // Picks a list item with the keyboard, as a user would.
    static void pick(QComboBox* list, int index);
    // Opens the list and chooses the item: one choice, however far it lies.
    static void choose(QComboBox* list, int index);

    // Puts an emulated slave on the bus at its 8-bit (write) address.
    template <typename Chip>
    std::shared_ptr<Chip> attach(std::shared_ptr<Chip> chip, uint8_t address8) {
        adapter->attachSlave(static_cast<uint8_t>(address8 >> 1), chip);
        return chip;
    }
    std::vector<std::vector<uint8_t>> frames() const { return adapter->frames(); }
    int childCount() const;
    // Close, Close All, Cascade, Tile and Minimize All: on while a window is
    // open, off when none is left.
    QList<QAction*> windowItems() const;
    void expectWindowItems(bool enabled, const std::string& when = {}) const;

    // What a sensor panel that polls says when it is asked to close.
    static QString pollMessage();
    // Runs `steps` inside the sensor panel's polling loop, started with its
    // Poll button; then stops polling, unless `steps` closed the panel (its
    // loop ends with it).
    static void whilePolling(TLm75Panel* sensor, const std::function<void()>& steps);

    std::shared_ptr<emu::Adapter> adapter;
};

// NACKs every data byte written to one register of the chip behind it (the
// register byte masked before the comparison, so an auto-increment flag
// does not hide it).
class NackOnRegister : public emu::I2cSlave {
  public:
    NackOnRegister(std::shared_ptr<emu::I2cSlave> chip, uint8_t reg, uint8_t mask)
        : chip_(std::move(chip)), reg_(reg), mask_(mask) {}
    emu::Ack start(bool read) override {
        first_ = !read;
        return chip_->start(read);
    }
    emu::Ack write(uint8_t byte) override {
        if (first_) {
            first_ = false;
            pointer_ = byte & mask_;
        } else if (pointer_ == reg_) {
            return emu::Ack::Nack;
        }
        return chip_->write(byte);
    }
    uint8_t read(bool acks) override { return chip_->read(acks); }
    void stop() override { chip_->stop(); }

  private:
    std::shared_ptr<emu::I2cSlave> chip_;
    uint8_t reg_;
    uint8_t mask_;
    bool first_ = false;
    uint8_t pointer_ = 0;
};

template <typename T> T* child(QWidget* form, const char* name) {
    return form->findChild<T*>(QString::fromLatin1(name));
}
