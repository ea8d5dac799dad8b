#pragma once
// What the agile-I/O panel tests share: the panel under test found by the
// names of its controls, a user's tick on a box, the frames split into writes
// and reads, and a chip that refuses one register.

#include "platform/widgets/hex_edit.h"
#include "platform/widgets/html_dialog.h"
#include "tests/emulator/chips/agile_expanders.h"
#include "tests/panels/panel_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QTest>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

template <typename Frame> Bytes bytes(const Frame& frame) {
    return Bytes(frame.begin(), frame.end());
}

// The chip behind it, except that it does not acknowledge the register byte
// that selects `reg` (the auto-increment flag left out): every transfer of
// that register fails with "Data not acknowledged".
class FailOnRegister : public emu::I2cSlave {
  public:
    FailOnRegister(std::shared_ptr<emu::AgileExpander> chip, uint8_t reg)
        : chip_(std::move(chip)), reg_(reg) {}
    emu::Ack start(bool read) override {
        first_ = !read;
        return chip_->start(read);
    }
    emu::Ack write(uint8_t byte) override {
        if (std::exchange(first_, false) && (byte & 0x7F) == reg_) return emu::Ack::Nack;
        return chip_->write(byte);
    }
    uint8_t read(bool acks) override { return chip_->read(acks); }
    void stop() override { chip_->stop(); }

  private:
    std::shared_ptr<emu::AgileExpander> chip_;
    uint8_t reg_;
    bool first_ = false;
};

class AgileFixture : public PanelFixture {
  protected:
    // Opens the panel by its Device-menu item; its form variable gives it.
    template <typename Form> void openPanel(const char* item, Form*& variable) {
        clickMenu(item);
        panel = variable;
        ASSERT_NE(panel, nullptr);
        adapter->clearLog();
    }
    widgets::HexEdit* edit(const char* name) const { return find<widgets::HexEdit>(name); }
    void press(const char* button) const { click(find<QAbstractButton>(button)); }
    QCheckBox* autoWrite() const { return find<QCheckBox>(autoName); }

    template <typename T = QWidget> T* find(const char* name) const {
        T* widget = child<T>(panel, name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // A click on the box itself, as a user makes it.
    static void tick(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    }
    // The frames of one command: 0x00 the writes, 0x40 the write-then-reads.
    std::vector<Bytes> framesOf(uint8_t command) const {
        std::vector<Bytes> chosen;
        for (const Bytes& f : frames())
            if (f.size() > 1 && f[1] == command) chosen.push_back(f);
        return chosen;
    }
    std::vector<Bytes> writes() const { return framesOf(0x00); }
    std::vector<Bytes> reads() const { return framesOf(0x40); }
    // The checked states of a pin group's boxes, bit 7 first, as a byte.
    uint8_t boxesOf(const char* prefix) const {
        uint8_t value = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const QByteArray name = QByteArray(prefix) + QByteArray::number(bit);
            if (auto* box = child<QCheckBox>(panel, name.constData()); box && box->isChecked())
                value |= static_cast<uint8_t>(1u << bit);
        }
        return value;
    }

    // Presses the help button and gives the body the dialog showed.
    QString help(const char* button) {
        QString body;
        responder.queueDialog(QDialog::Accepted, [&body](QDialog& d) {
            body = static_cast<widgets::HtmlDialog&>(d).html();
        });
        press(button);
        return body;
    }
    // Presses each help button of the table in turn; the titles of the
    // dialogs shown must be the table's, and the body of the last is given.
    template <std::size_t N>
    QString expectHelpTitles(const std::pair<const char*, const char*> (&topics)[N]) {
        QStringList titles;
        QString body;
        for (const auto& [button, title] : topics) {
            body = help(button);
            titles << QString::fromUtf8(title);
        }
        EXPECT_EQ(responder.dialogTitles(), titles);
        EXPECT_TRUE(responder.unexpected().isEmpty());
        return body;
    }

    QWidget* panel = nullptr;
    const char* autoName = "chbAutoWrite";
};
