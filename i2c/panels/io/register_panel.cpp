/*
 * Holds the helpers shared by the register panels: hex parsing with an error box, address texts,
 * the Auto Write switch and completing an edit on exit. It also holds TRegisterPanel, a panel
 * built from a RegisterPanelDef table. The constructor lays out the address selector and one row
 * per register (a hex edit or a fixed label, optional bit boxes, Read and Write buttons) in group
 * boxes, optionally on tabs; finish() must run afterwards to bind the handlers. Transfers go
 * either through the host's primitives or through regio frames exchanged by transfer, as
 * def_.transfer chooses, and every write status passes through noteWriteStatus. A box click
 * rewrites the edit, and an edit change refreshes the boxes and, with Auto Write on, writes the
 * row.
 */
#include "i2c/panels/io/register_panel.h"

#include "common/adapter/transfer.h"
#include "i2c/core/panel_host.h"
#include "i2c/panels/io/register_io.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/widgets/bit_check_box.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/key_filter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <bit>

QString conversionErrorText(const QString& text) {
    // The text is shown with a "$" in front, so "G1" reads "'$G1' is not a valid integer value".
    return QStringLiteral("'$%1' is not a valid integer value").arg(text);
}

bool hexValue(const QString& text, uint8_t& value) {
    uint32_t parsed = 0;
    // Failure opens a modal error box and leaves value untouched. On success, only the low 8 bits
    // of the parsed number are kept.
    if (!widgets::parseHex(text, parsed)) {
        ui::message(conversionErrorText(text), ui::Buttons::Ok, ui::Icon::Error);
        return false;
    }
    value = static_cast<uint8_t>(parsed);
    return true;
}

QString addressText(uint8_t address) {
    return QStringLiteral("0x") + widgets::hex2(address);
}

QStringList addressRange(uint8_t first, uint8_t last) {
    QStringList texts;
    // The counter is unsigned rather than uint8_t, so a last of 0xFF ends the loop at 0x100
    // instead of wrapping. From 0x40 to 0x46, the list is 0x40, 0x42, 0x44 and 0x46.
    for (unsigned a = first; a <= last; a += 2)
        texts << addressText(static_cast<uint8_t>(a));
    return texts;
}

QCheckBox* autoWriteSwitch(QWidget* parent, const QString& name) {
    // The switch starts checked, with the caption showAutoWriteCaption gives a checked box.
    auto* box = new QCheckBox(QStringLiteral("Auto Write On"), parent);
    box->setObjectName(name);
    box->setChecked(true);
    return box;
}

void showAutoWriteCaption(QCheckBox* box) {
    box->setText(box->isChecked() ? QStringLiteral("Auto Write On")
                                  : QStringLiteral("Auto Write Off"));
}

void withAutoWriteOff(QCheckBox* box, const std::function<void()>& load) {
    // setChecked raises no clicked signal, so the caption keeps reading "On" while load runs, yet
    // any code that tests the box sees Auto Write off. The previous state is then restored.
    const bool wasAuto = box->isChecked();
    box->setChecked(false);
    load();
    box->setChecked(wasAuto);
}

void completeOnExit(widgets::HexEdit* edit, ExitRule rule) {
    const QString text = edit->text();
    // Pad turns "" into "00" and "A" into "0A" and leaves two digits as they are. The other rule
    // rewrites the parsed value as two hex digits, and leaves bad text in place after the error
    // box.
    if (rule == ExitRule::Pad) {
        if (text.isEmpty())
            edit->setText(QStringLiteral("00"));
        else if (text.size() == 1)
            edit->setText(QLatin1Char('0') + text);
        return;
    }
    uint8_t value = 0;
    if (hexValue(text, value)) edit->setText(widgets::hex2(value));
}

bool changedValue(const widgets::HexEdit* edit, uint8_t& value, bool atTwoOrMore) {
    const qsizetype length = edit->text().size();
    // A change counts only once the text is complete: exactly two characters, or two or more when
    // atTwoOrMore is set. A lone "5" returns false without an error box.
    if (atTwoOrMore ? length < 2 : length != 2) return false;
    return hexValue(edit->text(), value);
}

bool boxIntoEdit(widgets::HexEdit* edit, widgets::BitCheckBox* box, uint8_t& value) {
    if (!hexValue(edit->text(), value)) {
        // The box must not show a state the edit does not hold.
        box->setChecked(!box->isChecked());
        return false;
    }
    // The box's Tag is its bit mask. With the edit at "0F" and a checked box tagged 0x10, the
    // value becomes 0x1F and the edit shows it.
    if (box->isChecked())
        value |= static_cast<uint8_t>(box->Tag);
    else
        value &= static_cast<uint8_t>(~box->Tag);
    edit->setText(widgets::hex2(value));
    return true;
}

// def_ copies the table struct, but its spans and strings still point into the table, which must
// outlive the panel.
TRegisterPanel::TRegisterPanel(const RegisterPanelDef& def, QWidget* parent)
    : TPanelForm(parent), def_(def) {
    setWindowTitle(QString::fromUtf8(def.caption));
    auto* layout = new QVBoxLayout(this);
    addressBar_ = new QHBoxLayout;
    layout->addLayout(addressBar_);
    // The address bar is built first, so it sits above every group.
    buildAddress();
    groups_ = new QVBoxLayout;
    layout->addLayout(groups_);
    // Rows are built in table order; each group box is created by the first row that names it.
    for (const RegisterRowDef& r : def.rows)
        buildRow(r);

    auto* bottom = new QHBoxLayout;
    autoWrite_ = autoWriteSwitch(this, QString::fromUtf8(def.autoWrite));
    btnReadAll = new QPushButton(QStringLiteral("Read All"), this);
    btnReadAll->setObjectName(QStringLiteral("btnReadAll"));
    btnWriteAll = new QPushButton(QStringLiteral("Write All"), this);
    btnWriteAll->setObjectName(QStringLiteral("btnWriteAll"));
    bottom->addWidget(autoWrite_);
    bottom->addStretch();
    bottom->addWidget(btnReadAll);
    bottom->addWidget(btnWriteAll);
    layout->addLayout(bottom);
}

TRegisterPanel::~TRegisterPanel() = default;

void TRegisterPanel::buildAddress() {
    const AddressDef& a = def_.address;
    QWidget* selector = nullptr;
    // A Caption address is a fixed label whose text address() parses. Every other kind uses a
    // combo over a.list.
    if (a.from == AddressFrom::Caption) {
        lblAddress = new QLabel(QString::fromUtf8(a.caption), this);
        lblAddress->setObjectName(QStringLiteral("lblAddress"));
        lblAddress->setFrameShape(QFrame::Panel);
        lblAddress->setFrameShadow(QFrame::Sunken);
        selector = lblAddress;
    } else {
        cmbAddress = new QComboBox(this);
        cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
        for (const uint8_t address : a.list)
            cmbAddress->addItem(addressText(address));
        cmbAddress->setCurrentIndex(a.current);
        // With setOnCreate, the preselected address is copied to *a.unit at once, but only when
        // the index lies inside the list. Otherwise *a.unit is changed only when the user picks an
        // address.
        if (a.setOnCreate && a.unit && a.current >= 0 &&
            a.current < static_cast<int>(a.list.size()))
            *a.unit = a.list[static_cast<size_t>(a.current)];
        // Only the user's choice is a change; an index set from code is not.
        connect(cmbAddress, &QComboBox::activated, this, &TRegisterPanel::cmbAddressChange);
        selector = cmbAddress;
    }
    addressBar_->addWidget(new QLabel(QStringLiteral("Slave Address"), this));
    addressBar_->addWidget(selector);
    addressBar_->addStretch();
}

bool RegisterRow::writable() const {
    // A row counts as writable with its own Write button, or when its group is marked writable.
    return write != nullptr || def->groupWritable;
}

QString TRegisterPanel::captionOf(const RegisterRowDef& row, int bit, bool on) {
    // A pin check group names its pins, whatever their state.
    if (row.pinGroup)
        return QString::fromUtf8(row.labels).split(QLatin1Char(' ')).value(row.bits - 1 - bit);
    // bitCaptions is indexed by bit number. A bit with no entry there uses the row's shared on/off
    // captions.
    const BoxCaptions c = bit < static_cast<int>(row.bitCaptions.size())
                              ? row.bitCaptions[static_cast<size_t>(bit)]
                              : row.captions;
    return QString::fromUtf8(on ? c.on : c.off);
}

QWidget* TRegisterPanel::page(const QString& title) {
    // The tab widget is created when the first paged row appears, and a tab is reused whenever its
    // title matches.
    if (!pages_) {
        pages_ = new QTabWidget(this);
        groups_->addWidget(pages_);
    }
    for (int i = 0; i < pages_->count(); ++i)
        if (pages_->tabText(i) == title) return pages_->widget(i);
    auto* sheet = new QWidget(pages_);
    pages_->addTab(sheet, title);
    return sheet;
}

QGroupBox* TRegisterPanel::placeGroup(const RegisterRowDef& s) {
    const QString title = QString::fromUtf8(s.group);
    // A box is found by its title across the whole panel, so a later row that names an existing
    // group joins that box whatever its page.
    if (QGroupBox* box = group(title)) return box;
    const QString pageTitle = QString::fromUtf8(s.page);
    // Areas are keyed by page title; the empty title means the panel itself.
    GroupArea& area = areas_[pageTitle];
    QWidget* parent = pageTitle.isEmpty() ? static_cast<QWidget*>(this) : page(pageTitle);
    if (!area.grid) {
        area.grid = new QGridLayout;
        if (pageTitle.isEmpty()) {
            groups_->addLayout(area.grid);
        } else {
            auto* column = new QVBoxLayout(parent);
            column->addLayout(area.grid);
            column->addStretch();
        }
    }
    auto* box = new QGroupBox(title, parent);
    auto* rows = new QGridLayout(box);
    // Spare width goes past the buttons: the controls keep their own sizes.
    rows->setColumnStretch(6, 1);
    const int columns = std::max(1, def_.groupColumns);
    area.grid->addWidget(box, area.count / columns, area.count % columns);
    ++area.count;
    return box;
}

void TRegisterPanel::buildRow(const RegisterRowDef& s) {
    QGroupBox* box = placeGroup(s);
    auto* grid = static_cast<QGridLayout*>(box->layout());
    const int line = grid->rowCount();

    auto row = std::make_unique<RegisterRow>();
    row->def = &s;
    grid->addWidget(new QLabel(QString::fromUtf8(s.title), box), line, 0);
    if (s.staticText) {
        row->text = new QLabel(QString::fromUtf8(s.defaultText), box);
        row->text->setObjectName(QString::fromUtf8(s.edit));
        row->text->setFrameShape(QFrame::Panel);
        row->text->setFrameShadow(QFrame::Sunken);
        grid->addWidget(row->text, line, 1);
    } else {
        row->edit = new widgets::HexEdit(box);
        row->edit->setObjectName(QString::fromUtf8(s.edit));
        row->edit->setMaxLength(s.digits);
        row->edit->setText(QString::fromUtf8(s.defaultText));
        row->edit->setMaximumWidth(s.digits > 2 ? 60 : 40);
        grid->addWidget(row->edit, line, 1);
    }

    // An input row has neither a Write button nor a writable group.
    const bool input = !*s.write && !s.groupWritable;
    if (*s.boxes) {
        row->container = s.pinGroup
                             ? new QGroupBox(QStringLiteral("0x") + widgets::hex2(s.reg), box)
                             : new QWidget(box);
        if (*s.container) row->container->setObjectName(QString::fromUtf8(s.container));
        auto* bits = new QGridLayout(row->container);
        if (s.pinGroup) {
            bits->setContentsMargins(6, 2, 6, 2);
            bits->setHorizontalSpacing(2);
        } else {
            bits->setContentsMargins(0, 0, 0, 0);
        }
        const QStringList labels = QString::fromUtf8(s.labels).split(QLatin1Char(' '));
        uint32_t value = 0;
        widgets::parseHex(QString::fromUtf8(s.defaultText), value);
        // i counts positions from the left, so the most significant bit comes first. With 8 bits,
        // i = 0 is bit 7 with Tag 0x80, and its object name ends in "7".
        for (int i = 0; i < s.bits; ++i) {
            const int bit = s.bits - 1 - i;
            auto* check = new widgets::BitCheckBox(row->container);
            check->setObjectName(QString::fromUtf8(s.boxes) + QString::number(bit));
            check->Tag = 1 << bit;
            // Each box starts from the default text's bit.
            const bool on = (value & static_cast<uint32_t>(check->Tag)) != 0;
            check->show(on, captionOf(s, bit, on));
            // A pin group's boxes carry their labels; other boxes sit under them.
            if (!s.pinGroup) bits->addWidget(new QLabel(labels.value(i), row->container), 0, i);
            bits->addWidget(check, 1, i);
            row->boxes.push_back(check);
        }
        // Only a read changes an input row.
        if (input) row->container->setEnabled(false);
        grid->addWidget(row->container, line, 2);
    }
    // An input row's edit is read-only; only showRead fills it.
    if (row->edit && input) row->edit->setReadOnly(true);
    if (*s.read) {
        row->read = new QPushButton(QStringLiteral("Read"), box);
        row->read->setObjectName(QString::fromUtf8(s.read));
        grid->addWidget(row->read, line, 3);
    }
    if (*s.write) {
        row->write = new QPushButton(QStringLiteral("Write"), box);
        row->write->setObjectName(QString::fromUtf8(s.write));
        grid->addWidget(row->write, line, 4);
    }
    rows_.push_back(std::move(row));
}

QGroupBox* TRegisterPanel::group(const QString& title) const {
    // The search covers every descendant group box, including those on tabs, and returns the first
    // with that title.
    for (QGroupBox* g : findChildren<QGroupBox*>())
        if (g->title() == title) return g;
    return nullptr;
}

QVBoxLayout* TRegisterPanel::groupButtons(const QString& title) {
    QGroupBox* g = group(title);
    if (!g) return nullptr;
    auto* grid = static_cast<QGridLayout*>(g->layout());
    auto* column = new QVBoxLayout;
    // Beside the rows, which start on line 1 (an empty grid counts one line).
    grid->addLayout(column, 1, 5, std::max(1, grid->rowCount() - 1), 1);
    return column;
}

RegisterRow& TRegisterPanel::row(uint8_t reg) {
    // The first row with that register wins. qFatal does not return.
    for (auto& r : rows_)
        if (r->def->reg == reg) return *r;
    qFatal("%s has no row for register %u", def_.caption, unsigned(reg));
}

const RegisterRow& TRegisterPanel::row(uint8_t reg) const {
    // The const lookup reuses the non-const one; nothing is modified.
    return const_cast<TRegisterPanel*>(this)->row(reg);
}

QString TRegisterPanel::rowText(uint8_t reg) const {
    const RegisterRow& r = row(reg);
    // A row has either an edit or a fixed label, and the text comes from whichever it has.
    return r.edit ? r.edit->text() : r.text->text();
}

void TRegisterPanel::setRowText(uint8_t reg, const QString& text) {
    RegisterRow& r = row(reg);
    if (r.edit)
        r.edit->setText(text);
    else
        r.text->setText(text);
}

void TRegisterPanel::setRowTextQuietly(uint8_t reg, const QString& text) {
    RegisterRow& r = row(reg);
    // Only the change binding is detached, so editChange neither refreshes the boxes nor writes. A
    // label row's change binding is never bound.
    widgets::Detached quiet(r.changeBinding);
    setRowText(reg, text);
}

void TRegisterPanel::finish() {
    // Raw RegisterRow pointers are captured; they stay valid because each row lives behind its own
    // unique_ptr. Non-writable rows get only their read binding, so their boxes and edits raise
    // nothing.
    for (auto& owned : rows_) {
        RegisterRow* r = owned.get();
        if (r->read)
            r->readBinding = widgets::Binding(r->read, &QPushButton::clicked, this,
                                              [this, r] { readClick(*r); });
        if (!r->writable()) continue;
        if (r->write)
            r->writeBinding = widgets::Binding(r->write, &QPushButton::clicked, this,
                                               [this, r] { writeClick(*r); });
        for (widgets::BitCheckBox* box : r->boxes)
            r->boxBindings.emplace_back(box, &QCheckBox::clicked, this,
                                        [this, r, box] { boxClick(*r, box); });
        if (r->edit) {
            r->changeBinding = widgets::Binding(r->edit, &widgets::HexEdit::changed, this,
                                                [this, r] { editChange(*r); });
            // Only rows marked padOnExit complete their edit on leaving it.
            if (r->def->padOnExit)
                connect(r->edit, &widgets::HexEdit::exited, this, [this, r] { editExit(*r); });
        }
    }
    autoBinding_ =
        widgets::Binding(autoWrite_, &QCheckBox::clicked, this, [this] { chbAutoClick(); });
    readAllBinding_ =
        widgets::Binding(btnReadAll, &QPushButton::clicked, this, [this] { readAllClick(); });
    writeAllBinding_ =
        widgets::Binding(btnWriteAll, &QPushButton::clicked, this, [this] { writeAllClick(); });
    (new widgets::HexKeyFilter(this))->install();
    showAsChild();
}

// ---- Address

uint8_t TRegisterPanel::address() const {
    // The caption label is parsed with base 0, so "0x4E" reads as hex; unreadable text gives 0. A
    // list-based address is whatever *a.unit holds, or 0 without a unit.
    const AddressDef& a = def_.address;
    if (a.from == AddressFrom::Caption) {
        bool ok = false;
        const uint32_t value = lblAddress->text().toUInt(&ok, 0);
        return ok ? static_cast<uint8_t>(value) : 0;
    }
    return a.unit ? *a.unit : 0;
}

void TRegisterPanel::cmbAddressChange() {
    const AddressDef& a = def_.address;
    if (!a.unit) return;
    // ListText parses the shown item's text; the other kinds map the index through a.list and
    // ignore an index outside it.
    if (a.from == AddressFrom::ListText) {
        bool ok = false;
        const uint32_t value = cmbAddress->currentText().toUInt(&ok, 0);
        if (ok) *a.unit = static_cast<uint8_t>(value);
        return;
    }
    const int i = cmbAddress->currentIndex();
    if (i >= 0 && i < static_cast<int>(a.list.size())) *a.unit = a.list[static_cast<size_t>(i)];
}

// ---- Register transfers

TRegisterPanel::Read TRegisterPanel::readRegister(uint8_t reg) {
    const TransferPolicy& p = def_.transfer;
    // On the primitives route the host fills two bytes: byte 0 is the status and byte 1 the value.
    // They go into p.buffer when it has room, otherwise into a zeroed local array. Without a host,
    // nothing is written into that buffer.
    if (p.route == Route::MainPrimitives) {
        std::array<uint8_t, 2> local{};
        const std::span<uint8_t> buffer = p.buffer.size() >= 2 ? p.buffer.first(2) : local;
        if (PanelHost* host = panelHost()) host->I2CReadByte(address(), reg, buffer);
        return {buffer[0], buffer[1]};
    }
    std::array<uint8_t, 2> local{};
    // For the frame route, reply byte 1 holds the register value. The status is shown here only
    // when the policy says so and the frame went out.
    const std::span<uint8_t> reply = p.buffer.size() >= 2 ? p.buffer.first(2) : local;
    const transfer::Result t =
        transfer::exchange(regio::readFrame(address(), reg, 1), reply, p.readNotSent);
    if (p.readHelperShows && t.sent) showStatus(t.status);
    return {t.status, reply[1]};
}

TRegisterPanel::Written TRegisterPanel::writeRegister(uint8_t reg, uint8_t value) {
    const TransferPolicy& p = def_.transfer;
    if (p.route == Route::MainPrimitives) {
        PanelHost* host = panelHost();
        // Without a host the status is stHardwareNotDetected. This route always reports the write
        // as sent.
        const uint8_t status =
            host ? host->I2CWriteByte(address(), reg, value) : uint8_t(stHardwareNotDetected);
        noteWriteStatus(status);
        return {status, true};
    }
    std::array<uint8_t, 2> local{};
    // The reply goes into the shared buffer only when the policy asks for it.
    const std::span<uint8_t> reply =
        p.writeIntoBuffer && p.buffer.size() >= 2 ? p.buffer.first(2) : local;
    const transfer::Result t =
        transfer::exchange(regio::writeByteFrame(address(), reg, value), reply, p.writeNotSent, 1);
    noteWriteStatus(t.status);
    return {t.status, t.sent};
}

uint8_t TRegisterPanel::writeArray(uint8_t subaddress, uint16_t numBytes,
                                   std::span<const uint8_t> data) {
    PanelHost* host = panelHost();
    if (!host) return stHardwareNotDetected;
    // Bit 0 is cleared to give the write form of the address.
    const uint8_t aW = static_cast<uint8_t>(address() & 0xFE);
    // Sent only when the whole frame went out; a part of it is no write.
    const bool sent = host->I2CWriteArray(aW, subaddress, numBytes, data) == numBytes + 6u;
    std::array<uint8_t, 1> reply{};
    const uint8_t status = sent ? transfer::receive(reply, stHardwareNotDetected).status
                                : uint8_t(stHardwareNotDetected);
    host->ErrorMessage(status);
    noteWriteStatus(status);
    return status;
}

void TRegisterPanel::noteWriteStatus(uint8_t status) {
    // Every write status is added to command_ first. With autoWriteOffOnFailure, any status other
    // than success unchecks the switch, and since setChecked raises no click, the caption is
    // updated by hand.
    command_.add(status);
    if (!def_.transfer.autoWriteOffOnFailure || status == stTransmissionSuccessful) return;
    autoWrite_->setChecked(false);
    chbAutoClick();
}

// ---- Handlers

void TRegisterPanel::chbAutoClick() {
    showAutoWriteCaption(autoWrite_);
}

void TRegisterPanel::withAutoWriteOff(const std::function<void()>& load) {
    ::withAutoWriteOff(autoWrite_, load);
}

void TRegisterPanel::readClick(RegisterRow& r) {
    // The read binding stays detached for the whole command, and the value is shown only on
    // success.
    widgets::Detached guard(r.readBinding);
    // Showing the value may write it back: a refused write-back is what the
    // Read ends on, never the read's own success.
    runCommand([this, &r] {
        const Read read = readRegister(r.def->reg);
        if (command_.add(read.status) == stTransmissionSuccessful) showRead(r, read.value);
    });
}

void TRegisterPanel::writeClick(RegisterRow& r) {
    widgets::Detached guard(r.writeBinding);
    uint8_t value = 0;
    // Bad edit text shows the error box and writes nothing.
    if (!rowValue(r, value)) return;
    showStatus(writeRegister(r.def->reg, value).status);
}

void TRegisterPanel::readAllClick() {
    // Auto Write is off while rows are filled, so showing a value does not write it back. Rows
    // with neither a Read button nor a writable group are skipped. The first failed read stops the
    // loop, and its status is the one shown; when no read fails, success is shown.
    uint8_t last = stTransmissionSuccessful;
    withAutoWriteOff([this, &last] {
        for (auto& r : rows_) {
            if (!r->read && !r->def->groupWritable) continue;
            const Read read = readRegister(r->def->reg);
            last = read.status;
            if (last != stTransmissionSuccessful) break;
            showRead(*r, read.value);
        }
    });
    showStatus(last);
}

void TRegisterPanel::writeAllClick() {
    transfer::FirstFailure shown;
    for (auto& r : rows_) {
        if (!r->writable()) continue;
        widgets::Detached guard(r->writeBinding);
        uint8_t value = 0;
        // Bad text ends Write All at once, without an outcome message, after any earlier rows have
        // already been written.
        if (!rowValue(*r, value)) return;
        const Written w = writeRegister(r->def->reg, value);
        shown.add(w.status);
        // WhenNotSent stops only when a frame did not go out; otherwise any status other than
        // success stops the loop. The message shows the first failure.
        const bool stop = def_.transfer.writeAllStop == WriteAllStop::WhenNotSent
                              ? !w.sent
                              : w.status != stTransmissionSuccessful;
        if (stop) break;
    }
    showOutcome(shown);
}

void TRegisterPanel::showRead(RegisterRow& r, uint8_t value) {
    setRowText(r.def->reg, widgets::hex2(value));
    // On writable rows and rows without boxes, the edit's change handling (where bound) refreshes
    // the boxes. Input rows have no such handler, so their boxes are set here.
    if (r.writable() || r.boxes.empty()) return;
    // An input row's edit has no change handling: it shows the value itself.
    if (r.edit) r.edit->Tag = value;
    showInBoxes(r, value);
}

void TRegisterPanel::showInBoxes(RegisterRow& row, uint8_t value) {
    for (widgets::BitCheckBox* box : row.boxes) {
        const bool on = (value & box->Tag) != 0;
        // countr_zero turns a box's mask into its bit number: Tag 0x20 gives bit 5.
        box->show(on, captionOf(*row.def, std::countr_zero(unsigned(box->Tag)), on));
    }
}

bool TRegisterPanel::rowValue(const RegisterRow& row, uint8_t& value) {
    // The edit is read when the row has one; otherwise its fixed label is.
    return hexValue(row.edit ? row.edit->text() : row.text->text(), value);
}

void TRegisterPanel::showStatus(uint8_t status) {
    // On the primitives route, nothing is shown here.
    if (def_.transfer.route == Route::MainPrimitives) return;
    if (PanelHost* host = panelHost()) host->ErrorMessage(status);
}

void TRegisterPanel::showOutcome(const transfer::FirstFailure& outcome) {
    if (PanelHost* host = panelHost()) host->ErrorMessage(outcome.status());
}

void TRegisterPanel::boxClick(RegisterRow& row, widgets::BitCheckBox* box) {
    if (row.def->pinGroup) {
        // The group reports all its boxes: the value is what they now show.
        uint8_t value = 0;
        for (const widgets::BitCheckBox* b : row.boxes)
            if (b->isChecked()) value |= static_cast<uint8_t>(b->Tag);
        row.edit->setText(widgets::hex2(value));
        return;
    }
    // The edit's change handling shows the new value in every box, captions
    // included.
    uint8_t value = 0;
    // The edit's new text raises its change, which leads to editChange.
    boxIntoEdit(row.edit, box, value);
}

void TRegisterPanel::editChange(RegisterRow& row) {
    uint8_t value = 0;
    // Incomplete text is ignored until it reaches its full length.
    if (!changedValue(row.edit, value, def_.changeAtTwoOrMore)) return;
    const bool write = autoWrite_->isChecked();
    // writeBeforeShow decides whether the write comes before or after the boxes are refreshed. The
    // write goes through writeClick, which parses the edit again.
    if (def_.writeBeforeShow && write) writeClick(row);
    showInBoxes(row, value);
    if (!def_.writeBeforeShow && write) writeClick(row);
}

void TRegisterPanel::editExit(RegisterRow& row) {
    // This row exit always pads, whatever rule other panels use.
    completeOnExit(row.edit, ExitRule::Pad);
}
