#pragma once
// What the temperature-sensor panel tests share: the C locale unless a test
// asks for another, a click on a check box where a user aims, the text a
// label or edit shows, and frames as byte vectors.
#include "tests/panels/panel_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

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
    static QString text(QWidget* form, const char* name) {
        if (auto* l = child<QLabel>(form, name)) return l->text();
        if (auto* e = child<QLineEdit>(form, name)) return e->text();
        ADD_FAILURE() << name;
        return {};
    }
};
