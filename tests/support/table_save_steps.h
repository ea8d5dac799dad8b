#pragma once
// A step both expert modes' table suites take: File > Save into a file the
// save dialog is answered with, after which the table counts as unchanged.

#include <QAction>
#include <QString>

#include <gtest/gtest.h>

template <typename P> class TableSaveSteps : public P {
  protected:
    void saveTo(const QString& file) {
        this->responder.clear();
        this->responder.queueFile(file);
        this->command("mnuSave")->trigger();
        ASSERT_EQ(this->responder.unusedAnswers(), 0);
        ASSERT_FALSE(this->changedMark());
    }
};
