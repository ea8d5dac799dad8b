#pragma once
// A main window on the emulated bench with one adapter plugged in, plus what a
// user does to a panel: menu clicks, typing into edits, leaving them, clicking
// boxes and buttons, picking list items.

#include "tests/emulator/chips/io_expanders.h"
#include "tests/support/link_fixture.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QComboBox;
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

    std::shared_ptr<emu::Adapter> adapter;
};

template <typename T> T* child(QWidget* form, const char* name) {
    return form->findChild<T*>(QString::fromLatin1(name));
}
