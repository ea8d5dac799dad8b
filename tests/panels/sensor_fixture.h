#pragma once
// What the temperature-sensor panel tests share: the C locale unless a test
// asks for another, a click on a check box where a user aims, the text a
// label or edit shows, and frames as byte vectors.
#include "tests/panels/panel_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

using Frame = std::vector<uint8_t>;
template <typename A> Frame f(const A& a) {
    return Frame(a.begin(), a.end());
}

class SensorFixture : public PanelFixture {
  protected:
    void SetUp() override {
        PanelFixture::SetUp();
        QLocale::setDefault(QLocale::c());
    }
    static void tick(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    // A register bit a panel names: the box that shows it after the read
    // button's read, and its captions when set and when clear.
    struct NamedBit {
        uint8_t reg;
        const char* read;
        int bit;
        const char* box;
        const char* set;
        const char* clear;
    };
    // Each bit alone, then none: its box checked with its set caption, then
    // unchecked with its clear one.
    template <typename Chip>
    static void checkNamedBits(QWidget* form, Chip& chip, std::span<const NamedBit> bits) {
        for (const NamedBit& b : bits) {
            SCOPED_TRACE(b.box);
            auto* box = child<QCheckBox>(form, b.box);
            auto* read = child<QPushButton>(form, b.read);
            ASSERT_NE(box, nullptr);
            ASSERT_NE(read, nullptr);
            for (const bool on : {true, false}) {
                chip.set(b.reg, on ? uint16_t(1u << b.bit) : uint16_t(0));
                click(read);
                EXPECT_EQ(box->isChecked(), on);
                EXPECT_EQ(box->text(), QString::fromUtf8(on ? b.set : b.clear));
            }
        }
    }
    // Opens a panel from its menu item and picks each entry of its address
    // list in turn: the list holds `addresses`, in order, each entry showing
    // its address ("0x" and upper-case hex); `atEntry` then checks the panel
    // at that entry (its index and address).
    void eachAddressEntry(
        const char* item, QWidget* (*form)(), const std::vector<uint8_t>& addresses,
        const std::function<void(QWidget* form, std::size_t i, uint8_t address)>& atEntry) {
        SCOPED_TRACE(item);
        clickMenu(item);
        QWidget* const panel = form();
        ASSERT_NE(panel, nullptr);
        auto* list = child<QComboBox>(panel, "cmbAddress");
        ASSERT_EQ(list->count(), static_cast<int>(addresses.size()));
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            const uint8_t address = addresses[i];
            SCOPED_TRACE(testing::Message() << i << " 0x" << std::hex << int(address));
            pick(list, static_cast<int>(i));
            EXPECT_EQ(list->currentText(),
                      QStringLiteral("0x") + QString::number(address, 16).toUpper());
            atEntry(panel, i, address);
        }
    }
    static QString text(QWidget* form, const char* name) {
        if (auto* l = child<QLabel>(form, name)) return l->text();
        if (auto* e = child<QLineEdit>(form, name)) return e->text();
        ADD_FAILURE() << name;
        return {};
    }
};
