/*
 * Panel for four chips on one form. PCA8550 and PCA9559 have data bytes set bit by bit, PCA9561
 * has four EEPROM bytes and a mode list, and PCA9560 has two EEPROM bytes and a mode list. The
 * addresses, both data bytes and the two-byte receive buffer are file-level globals. The
 * constructor sets their defaults and the address lists write into them. Each read through the
 * chipio calls here leaves its value in PCA8550ReceiveBuffer[1], where the handlers take it.
 * WriteOneByte, WriteByte and ReadByte show every status, and the PCA9560 Read All and Write All
 * build their own frames.
 */
#include "i2c/panels/io/pca8550.h"

#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "i2c/core/menu_registry.h"
#include "i2c/panels/io/chip_group.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/io/register_panel.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/key_filter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Eight-bit addresses shared by all handlers; the address lists keep the three list-chosen ones
// current.
uint8_t PCA8550Address = 0, PCA9559Address = 0, PCA9560Address = 0, PCA9561Address = 0;
uint8_t PCA8550Data = 0, PCA9559Data = 0;
// Each chipio transfer here takes this buffer as its reply, so after a successful read byte 1
// holds the value.
std::array<uint8_t, 2> PCA8550ReceiveBuffer{};
TfrmPCA8550* frmPCA8550 = nullptr;

namespace {

// Sub-address that the Read Mux buttons pass to ReadByte, where the EEPROM buttons pass 0 to 3.
constexpr uint8_t kMuxIn = 0xFF;

struct DataGroupDef {
    const char* caption;
    // The position in bits is the bit number: entry k gets Tag 1 << k, so PCA8550's five entries
    // span 0x1F and PCA9559's six span 0x3F.
    std::vector<std::pair<const char*, const char*>> bits; // caption, name; bit 0 first
    const char* data;
    const char* autoWrite;
    const char* read;
    const char* write;
};

const DataGroupDef kDataGroups[] = {
    {"PCA8550",
     {{"Mux Data A", "chbMuxDataA"},
      {"Mux Data B", "chbMuxDataB"},
      {"Mux Data C", "chbMuxDataC"},
      {"Mux Data D", "chbMuxDataD"},
      {"Non-muxed data", "chbLatchA"}},
     "edt8550Data",
     "chb8550AutoWrite",
     "btn8550Read",
     "btnPCA8550Write"},
    {"PCA9559",
     {{"Mux Data A", "chbPCA9559_A"},
      {"Mux Data B", "chbPCA9559_B"},
      {"Mux Data C", "chbPCA9559_C"},
      {"Mux Data D", "chbPCA9559_D"},
      {"Mux Data E", "chbPCA9559_E"},
      {"Non-muxed data", "chbPCA9559_F"}},
     "edt9559Data",
     "chb9559AutoWrite",
     "AdvGlowButton2",
     "AdvGlowButton1"},
};

struct Mode {
    const char* caption;
    uint8_t command;
};
// Each command byte becomes its item's data and is sent as it is by that box's Write button.
const Mode kPca9561Modes[] = {
    {"MUX_IN or non-volatile Register 0", 0xF1}, {"MUX_IN or non-volatile Register 1", 0xF5},
    {"MUX_IN or non-volatile Register 2", 0xF9}, {"MUX_IN or non-volatile Register 3", 0xFD},
    {"MUX_SELECT overridden.  MUX_IN", 0xF2},    {"MUX_SELECT overridden. Register 0", 0xF0},
    {"MUX_SELECT overridden. Register 1", 0xF4}, {"MUX_SELECT overridden. Register 2", 0xF8},
    {"MUX_SELECT overridden. Register 3", 0xFC},
};
const Mode kPca9560Modes[] = {
    {"MUX_OUT from EEPROM 0", 0xF8},
    {"MUX_OUT from EEPROM 1", 0xFC},
    {"MUX_OUT from MUX_IN", 0xFE},
    {"MUX_OUT from MUX_SELECT", 0xFF},
};

// Group 0 is PCA8550 and any other group is PCA9559. dataByte returns the global itself, so
// callers change it in place.
uint8_t& dataByte(int group) {
    return group == 0 ? PCA8550Data : PCA9559Data;
}
uint8_t dataAddress(int group) {
    return group == 0 ? PCA8550Address : PCA9559Address;
}

// The lambda zeroes the four addresses, both data bytes and the receive buffer.
const device_menu::Registration kMenu{device_menu::once(frmPCA8550),
                                      {{.item = "mnuPCA8550"},
                                       {.item = "mnuPCA9559"},
                                       {.item = "mnuPCA9560"},
                                       {.item = "mnuPCA9561"}},
                                      [] {
                                          PCA8550Address = PCA9559Address = PCA9560Address =
                                              PCA9561Address = 0;
                                          PCA8550Data = PCA9559Data = 0;
                                          PCA8550ReceiveBuffer = {};
                                      }};

QComboBox* modeList(QWidget* parent, const char* name, std::span<const Mode> modes) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromUtf8(name));
    for (const Mode& m : modes)
        list->addItem(QString::fromUtf8(m.caption), m.command);
    list->setCurrentIndex(0);
    return list;
}

widgets::HexEdit* eepromEdit(QWidget* parent, const QString& name) {
    auto* edit = new widgets::HexEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(2);
    edit->setMaximumWidth(36);
    edit->setText(QStringLiteral("FF"));
    return edit;
}

} // namespace

TfrmPCA8550::TfrmPCA8550(QWidget* parent) : TPanelForm(parent) {
    bindFormVariable(frmPCA8550);
    setWindowTitle(QStringLiteral("PCA8550 / PCA9559 / PCA9560 / PCA9561 Non-volatile Registers"));
    // Each creation starts from the chips' default addresses and empty data.
    PCA8550Address = 0x9C;
    // Set before the lists are bound at the end, so each list opens on 0x98, index 0.
    PCA9559Address = PCA9560Address = PCA9561Address = 0x98;
    PCA8550Data = PCA9559Data = 0;

    auto* grid = new QGridLayout(this);
    for (int gi = 0; gi < 2; ++gi) {
        const DataGroupDef& d = kDataGroups[gi];
        DataGroup& g = dataGroups[size_t(gi)];
        auto* box = new QGroupBox(QString::fromUtf8(d.caption), this);
        auto* column = new QVBoxLayout(box);
        auto* top = new QHBoxLayout;
        top->addWidget(new QLabel(QStringLiteral("Address"), box));
        // PCA8550's address is fixed and shown as text; only PCA9559 gets a list, from 0x98 with
        // four entries.
        if (gi == 0) {
            auto* fixed = new QLabel(QStringLiteral("9C"), box);
            fixed->setFrameShape(QFrame::Panel);
            fixed->setFrameShadow(QFrame::Sunken);
            top->addWidget(fixed);
        } else {
            cmbPCA9559Address =
                chipui::addressList(box, QStringLiteral("cmbPCA9559Address"), 0x98, 4);
            top->addWidget(cmbPCA9559Address);
        }
        top->addStretch();
        column->addLayout(top);
        // The bits in two columns, the highest first.
        auto* bits = new QGridLayout;
        int place = 0;
        // bit counts down from the highest and place counts up from 0. For PCA8550, bit 4 goes to
        // row 0 column 0 and bit 3 to row 0 column 1. Bit 0 sits alone in row 2.
        for (size_t bit = d.bits.size(); bit-- > 0; ++place) {
            QCheckBox* check = chipui::lamp(box, QString::fromUtf8(d.bits[bit].second),
                                            QString::fromUtf8(d.bits[bit].first));
            check->setProperty("Tag", 1 << bit);
            bits->addWidget(check, place / 2, place % 2);
        }
        column->addLayout(bits);
        // Looked up again by name to fill g.bits in bit-0-first order; the names within one group
        // must differ, or findChild may return another box.
        for (size_t bit = 0; bit < d.bits.size(); ++bit) {
            auto* check = box->findChild<QCheckBox*>(QString::fromUtf8(d.bits[bit].second));
            g.bits.push_back(check);
            g.clicks.emplace_back(check, &QCheckBox::clicked, this,
                                  [this, gi, check] { dataClick(gi, check); });
        }
        auto* dataRow = new QHBoxLayout;
        dataRow->addWidget(new QLabel(QStringLiteral("Data Byte"), box));
        g.data = chipui::hexDisplay(box, QString::fromUtf8(d.data));
        dataRow->addWidget(g.data);
        column->addLayout(dataRow);
        g.autoWrite = chipui::autoWriteBox(box, QString::fromUtf8(d.autoWrite));
        column->addWidget(g.autoWrite);
        auto* buttons = new QHBoxLayout;
        // Tag gi marks the data group, and the connections capture gi as well.
        g.read = chipui::button(box, QString::fromUtf8(d.read), QStringLiteral("Read"), gi);
        g.write = chipui::button(box, QString::fromUtf8(d.write), QStringLiteral("Write"), gi);
        connect(g.read, &QPushButton::clicked, this, [this, gi] { dataRead(gi); });
        connect(g.write, &QPushButton::clicked, this, [this, gi] { dataWrite(gi); });
        buttons->addWidget(g.read);
        buttons->addWidget(g.write);
        column->addLayout(buttons);
        column->addStretch();
        grid->addWidget(box, 0, gi);
    }

    // PCA9561
    auto* b9561 = new QGroupBox(QStringLiteral("PCA9561"), this);
    auto* g9561 = new QGridLayout(b9561);
    g9561->addWidget(new QLabel(QStringLiteral("Address"), b9561), 0, 0);
    cmbPCA9561Address = chipui::addressList(b9561, QStringLiteral("cmbPCA9561Address"), 0x98, 4);
    g9561->addWidget(cmbPCA9561Address, 0, 1);
    for (int n = 0; n < 4; ++n) {
        g9561->addWidget(new QLabel(QStringLiteral("EEPROM Byte %1").arg(n), b9561), n + 1, 0);
        edtEE[size_t(n)] = eepromEdit(b9561, QStringLiteral("edtEE%1").arg(n));
        g9561->addWidget(edtEE[size_t(n)], n + 1, 1);
        auto* w =
            chipui::button(b9561, QStringLiteral("btnEEPROM%1").arg(n), QStringLiteral("Write"), n);
        auto* r = chipui::button(b9561, QStringLiteral("btnReadEEPROM%1").arg(n),
                                 QStringLiteral("Read"), n);
        g9561->addWidget(w, n + 1, 2);
        g9561->addWidget(r, n + 1, 3);
        // Writes only when the edit holds a hex byte; otherwise nothing is sent and no status is
        // shown.
        connect(w, &QPushButton::clicked, this, [this, n] {
            uint8_t value = 0;
            if (hexValue(edtEE[size_t(n)]->text(), value))
                WriteByte(PCA9561Address, static_cast<uint8_t>(n), value);
        });
        // On success the edit takes PCA8550ReceiveBuffer[1]; on failure it keeps its text.
        connect(r, &QPushButton::clicked, this, [this, n] {
            if (ReadByte(PCA9561Address, static_cast<uint8_t>(n)) == stTransmissionSuccessful)
                edtEE[size_t(n)]->setText(chipui::hex2(PCA8550ReceiveBuffer[1]));
        });
    }
    g9561->addWidget(new QLabel(QStringLiteral("Mux In"), b9561), 5, 0);
    edtMuxIn = chipui::hexDisplay(b9561, QStringLiteral("edtMuxIn"));
    g9561->addWidget(edtMuxIn, 5, 1);
    auto* muxIn = chipui::button(b9561, QStringLiteral("btnMuxIn"), QStringLiteral("Read Mux"), 0);
    g9561->addWidget(muxIn, 5, 2, 1, 2);
    connect(muxIn, &QPushButton::clicked, this, [this] {
        // kMuxIn as sub-address brings the mux input byte into the same buffer slot.
        if (ReadByte(PCA9561Address, kMuxIn) == stTransmissionSuccessful)
            edtMuxIn->setText(chipui::hex2(PCA8550ReceiveBuffer[1]));
    });
    cmbSpecial = modeList(b9561, "cmbSpecial", kPca9561Modes);
    g9561->addWidget(cmbSpecial, 6, 0, 1, 2);
    g9561->addWidget(new QLabel(QStringLiteral("is sourced to MUX_OUT"), b9561), 7, 0, 1, 2);
    auto* w9561 =
        chipui::button(b9561, QStringLiteral("btnPCA9561Write"), QStringLiteral("Write"), 0);
    g9561->addWidget(w9561, 6, 2, 1, 2);
    // Sends the chosen item's command as the frame's only data byte, for example 0xF2 for the
    // fifth item.
    connect(w9561, &QPushButton::clicked, this, [this] {
        WriteOneByte(PCA9561Address, static_cast<uint8_t>(cmbSpecial->currentData().toUInt()));
    });
    grid->addWidget(b9561, 1, 0);

    // PCA9560
    auto* b9560 = new QGroupBox(QStringLiteral("PCA9560"), this);
    auto* g9560 = new QGridLayout(b9560);
    g9560->addWidget(new QLabel(QStringLiteral("Address"), b9560), 0, 0);
    cmbPCA9560Address = chipui::addressList(b9560, QStringLiteral("cmbPCA9560Address"), 0x98, 4);
    g9560->addWidget(cmbPCA9560Address, 0, 1);
    for (int n = 0; n < 2; ++n) {
        g9560->addWidget(new QLabel(QStringLiteral("EEPROM Byte %1").arg(n), b9560), n + 1, 0);
        edt9560EE[size_t(n)] = eepromEdit(b9560, QStringLiteral("edt9560EE%1").arg(n));
        g9560->addWidget(edt9560EE[size_t(n)], n + 1, 1);
        auto* w = chipui::button(b9560, QStringLiteral("btn9560WEE%1").arg(n),
                                 QStringLiteral("Write EE%1").arg(n), n);
        auto* r = chipui::button(b9560, QStringLiteral("btn9560REE%1").arg(n),
                                 QStringLiteral("Read EE%1").arg(n), n);
        g9560->addWidget(w, n + 1, 2);
        g9560->addWidget(r, n + 1, 3);
        connect(w, &QPushButton::clicked, this, [this, n] {
            uint8_t value = 0;
            if (hexValue(edt9560EE[size_t(n)]->text(), value))
                WriteByte(PCA9560Address, static_cast<uint8_t>(n), value);
        });
        connect(r, &QPushButton::clicked, this, [this, n] {
            if (ReadByte(PCA9560Address, static_cast<uint8_t>(n)) == stTransmissionSuccessful)
                edt9560EE[size_t(n)]->setText(chipui::hex2(PCA8550ReceiveBuffer[1]));
        });
    }
    auto* readAll =
        chipui::button(b9560, QStringLiteral("btnReadPCA9560"), QStringLiteral("Read All"), 0);
    auto* writeAll =
        chipui::button(b9560, QStringLiteral("btnWritePCA9560"), QStringLiteral("Write All"), 0);
    g9560->addWidget(readAll, 3, 2);
    g9560->addWidget(writeAll, 3, 3);
    connect(readAll, &QPushButton::clicked, this, &TfrmPCA8550::btnReadPCA9560Click);
    connect(writeAll, &QPushButton::clicked, this, &TfrmPCA8550::btnWritePCA9560Click);
    g9560->addWidget(new QLabel(QStringLiteral("Mux In"), b9560), 4, 0);
    edtPCA9560 = chipui::hexDisplay(b9560, QStringLiteral("edtPCA9560"));
    g9560->addWidget(edtPCA9560, 4, 1);
    auto* mux9560 =
        chipui::button(b9560, QStringLiteral("btnPCA9560Mux"), QStringLiteral("Read Mux"), 0);
    g9560->addWidget(mux9560, 4, 2, 1, 2);
    connect(mux9560, &QPushButton::clicked, this, [this] {
        if (ReadByte(PCA9560Address, kMuxIn) == stTransmissionSuccessful)
            edtPCA9560->setText(chipui::hex2(PCA8550ReceiveBuffer[1]));
    });
    cmbPCa9560Special = modeList(b9560, "cmbPCa9560Special", kPca9560Modes);
    g9560->addWidget(cmbPCa9560Special, 5, 0, 1, 2);
    auto* w9560 =
        chipui::button(b9560, QStringLiteral("btnPCA9560Write"), QStringLiteral("Write"), 0);
    g9560->addWidget(w9560, 5, 2, 1, 2);
    connect(w9560, &QPushButton::clicked, this, [this] {
        WriteOneByte(PCA9560Address,
                     static_cast<uint8_t>(cmbPCa9560Special->currentData().toUInt()));
    });
    grid->addWidget(b9560, 1, 1);

    // The address lists: index i gives 0x98 + 2 i for the list's chip.
    const std::pair<QComboBox*, uint8_t*> lists[] = {{cmbPCA9559Address, &PCA9559Address},
                                                     {cmbPCA9561Address, &PCA9561Address},
                                                     {cmbPCA9560Address, &PCA9560Address}};
    // Bound last, after every list exists and the defaults are set; each list opens at (0x98 -
    // 0x98) / 2 = 0.
    for (const auto& [list, address] : lists)
        chipui::bindAddress(list, address, 0x98);
    (new widgets::HexKeyFilter(this))->install();
    showAsChild();
}

// Each wrapper passes the shared buffer, shows the status whatever it is, and returns it so
// callers can test for stTransmissionSuccessful.
uint8_t TfrmPCA8550::WriteOneByte(uint8_t Address, uint8_t CommandByte) {
    const uint8_t status = chipio::writeOnly(Address, CommandByte, PCA8550ReceiveBuffer);
    chipio::showStatus(status);
    return status;
}

uint8_t TfrmPCA8550::WriteByte(uint8_t Address, uint8_t SubAddress, uint8_t DataByte) {
    const uint8_t status =
        chipio::writeRegister(Address, SubAddress, DataByte, PCA8550ReceiveBuffer);
    chipio::showStatus(status);
    return status;
}

uint8_t TfrmPCA8550::ReadByte(uint8_t Address, uint8_t SubAddress) {
    const uint8_t status = chipio::readRegister(Address, SubAddress, PCA8550ReceiveBuffer).status;
    chipio::showStatus(status);
    return status;
}

void TfrmPCA8550::dataClick(int group, QCheckBox* box) {
    uint8_t& byte = dataByte(group);
    const int mask = box->property("Tag").toInt();
    // Tag is the bit's mask: from 0x05, checking bit 1 gives 0x07, and then unchecking bit 0 gives
    // 0x06.
    byte = box->isChecked() ? uint8_t(byte | mask) : uint8_t(byte & ~mask);
    DataGroup& g = dataGroups[size_t(group)];
    g.data->setText(chipui::hex2(byte));
    // The display changes before the write, so it shows the new byte even when the write fails.
    if (g.autoWrite->isChecked()) WriteOneByte(dataAddress(group), byte);
}

void TfrmPCA8550::dataRead(int group) {
    DataGroup& g = dataGroups[size_t(group)];
    // Reads the chip's one byte with no register. On failure the boxes, display and stored byte
    // keep their values, but the status is still shown.
    const chipio::Reply r = chipio::readOnly(dataAddress(group), PCA8550ReceiveBuffer);
    if (r.status == stTransmissionSuccessful) {
        for (QCheckBox* box : g.bits)
            box->setChecked((r.value & box->property("Tag").toInt()) != 0);
        g.data->setText(chipui::hex2(r.value));
        dataByte(group) = r.value;
    }
    chipio::showStatus(r.status);
}

void TfrmPCA8550::dataWrite(int group) {
    // Clears bit 0 of the address; 0x9C and the listed addresses are even, so they go out
    // unchanged.
    WriteOneByte(static_cast<uint8_t>(dataAddress(group) & 0xFE), dataByte(group));
}

void TfrmPCA8550::btnReadPCA9560Click() {
    // The two bytes read from register 0 on are taken from reply[1] and reply[2].
    std::array<uint8_t, 3> reply{};
    const auto frame = regio::readFrame(PCA9560Address, 0, 2);
    const uint8_t status = transfer::exchange(frame, reply, stNoHardwareConnected).status;
    if (status == stTransmissionSuccessful) {
        edt9560EE[0]->setText(chipui::hex2(reply[1]));
        edt9560EE[1]->setText(chipui::hex2(reply[2]));
    }
    chipio::showStatus(status);
}

void TfrmPCA8550::btnWritePCA9560Click() {
    uint8_t v0 = 0, v1 = 0;
    // If either edit is not a hex byte, nothing is sent and no status is shown.
    if (!hexValue(edt9560EE[0]->text(), v0) || !hexValue(edt9560EE[1]->text(), v1)) return;
    std::array<uint8_t, 2> reply{};
    // A single frame writes both bytes starting at register 0.
    const auto frame = regio::writeWordFrame(PCA9560Address, 0, v0, v1);
    chipio::showStatus(transfer::exchange(frame, reply, stNoHardwareConnected, 1).status);
}
