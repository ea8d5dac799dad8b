#pragma once
// What the temperature-sensor panel tests share: the C locale unless a test
// asks for another, a click on a check box where a user aims, the text a
// label or edit shows, and frames as byte vectors.
#include "tests/panels/panel_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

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
    static QString text(QWidget* form, const char* name) {
        if (auto* l = child<QLabel>(form, name)) return l->text();
        if (auto* e = child<QLineEdit>(form, name)) return e->text();
        ADD_FAILURE() << name;
        return {};
    }
};
