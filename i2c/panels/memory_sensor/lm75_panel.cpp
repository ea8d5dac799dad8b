/*
 * Builds an LM75-family sensor panel from an Lm75PanelDef. The panel has group boxes for the
 * address, Auto Write, Read/Write All, the temperature, the configuration lists, the Thyst and TOS
 * limits and an optional idle-time register. Register values and edited flags live in the caller's
 * Lm75Unit, so they outlast the form, and link_ does every bus transfer on the unit's address and
 * receive buffer. Each Read button reads one register and shows it. A change made in the panel
 * updates the unit and, with Auto Write on, writes that register at once. Read All, Write All and
 * polling run these single reads and writes in order.
 */
#include "i2c/panels/memory_sensor/lm75_panel.h"

#include "common/adapter/adapter_watch.h"
#include "common/adapter/status.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/widgets/hex_edit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr uint8_t kWordNotSent = stNoHardwareConnected; // 170
constexpr uint8_t kByteNotSent = stHardwareNotDetected; // 255
// Shown by askToClose when a polling panel is asked to close while its poll loop runs.
const QString kPollMessage =
    QStringLiteral("Please stop PCT20xx temperature polling, then try closing again.");

// The key preview of a typed value: Enter converts, any other typed key marks
// the text as edited since its last conversion.
class KeyWatch : public QObject {
  public:
    // Parented to the edit, so it is deleted with the edit, and it filters that edit's events.
    KeyWatch(QObject* edit, std::function<void()> enter, std::function<void()> other)
        : QObject(edit), enter_(std::move(enter)), other_(std::move(other)) {
        edit->installEventFilter(this);
    }

  protected:
    // Only key presses are looked at. Enter and Return run enter_ and are eaten, since the handler
    // returns true, so the edit never receives them. Every other key still reaches the edit.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            enter_();
            return true;
        }
        // Typed characters and Backspace; Tab and Escape type nothing here.
        const QString text = key->text();
        // Backspace and printable characters mark the text edited. A paste arrives without a key,
        // which is why buildLimit and buildIdle also listen to textEdited.
        if (key->key() == Qt::Key_Backspace || (!text.isEmpty() && text.at(0).isPrint())) other_();
        return false;
    }

  private:
    std::function<void()> enter_;
    std::function<void()> other_;
};

// Shows a number the panel computed, however long: the edit's length limit
// holds for typing only.
void showNumber(QLineEdit* edit, const QString& text) {
    // QLineEdit cuts a text to its max length, so the limit is first raised to the text's length.
    // For example, typedLength 4 and the text "20000" give max length 5, and the whole number
    // shows.
    edit->setMaxLength(
        std::max(edit->property("typedLength").toInt(), static_cast<int>(text.size())));
    edit->setText(text);
}

// The value is a count of half degrees, shown with divisor 2 and one decimal. The default Thyst of
// 150 goes with its default hex text 0x4B00, where 0x4B is 75.
QString degrees(int halfDegrees) {
    return sensor::fixed(halfDegrees, 2, 1);
}

// The text the float edit shows when the focus leaves it: its number with one
// decimal, within -55.0..127.0, an empty text as 0.0; nullopt when the text is
// no number (a lone sign or separator), which the edit leaves as typed.
std::optional<QString> floatEditExit(const QString& text) {
    double v = 0.0;
    if (!text.trimmed().isEmpty()) {
        const std::optional<double> typed = sensor::typedNumber(text);
        if (!typed) return std::nullopt;
        v = *typed;
    }
    // Clamped, then rounded to whole tenths. For example, "130" becomes 127.0, which is 1270
    // tenths and shows as "127.0", and "-3.14" becomes llround(-31.4) = -31 tenths, which shows as
    // "-3.1".
    v = std::clamp(v, -55.0, 127.0);
    const auto tenths = static_cast<int64_t>(std::llround(v * 10.0));
    return sensor::fixed(tenths, 10, 1);
}

// An edit of typed numbers: `length` limits what is typed, not what the panel
// shows (a Tidle byte of 200 shows 20000).
widgets::HexEdit* numberEdit(QWidget* parent, const char* name, const QString& text, int length,
                             bool decimals) {
    auto* edit = new widgets::HexEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // The validator allows an optional minus and digits, plus, with decimals, one '.' or ','
    // followed by more digits. So "", "-" and "1." are all accepted while typing, and
    // floatEditExit or idleCalculate must cope with them.
    const QString pattern =
        decimals ? QStringLiteral("-?[0-9]*([.,][0-9]*)?") : QStringLiteral("-?[0-9]*");
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    // After each typed change the limit is length or the typed text's size, whichever is larger.
    // Example: with length 4, deleting one character from a shown "20000" leaves "2000" and sets
    // the limit back to 4, so nothing more can be added.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, length](const QString& typed) {
        edit->setMaxLength(std::max(length, static_cast<int>(typed.size())));
    });
    // showNumber reads this property back, so the typing limit comes back after a computed number
    // has raised it.
    edit->setProperty("typedLength", length);
    showNumber(edit, text);
    return edit;
}

constexpr const char* kShutdown[] = {"Normal", "Shut-down"};
constexpr const char* kOSMode[] = {"Comparator", "Interrupt"};
constexpr const char* kPolarity[] = {"Low", "High"};
constexpr const char* kFault[] = {"1", "2", "4", "6"};
// Each choice is an and-mask followed by an or-value on the config value. Shut-down "Normal"
// clears bit 0 through 0xFE, and "Shut-down" keeps every bit through 0xFFFF and sets 0x01.
constexpr ConfigChoice kShutdownSet[] = {{0xFE, 0}, {0xFFFF, 0x01}};
constexpr ConfigChoice kOSModeSet[] = {{0xFD, 0}, {0xFFFF, 0x02}};
constexpr ConfigChoice kPolaritySet[] = {{0xFB, 0}, {0xFFFF, 0x04}};
// 0xE7 clears bits 3 and 4, then the choice sets them to 0, 1, 2 or 3. For example, choosing "4"
// (index 2) on a config of 0x01 gives (0x01 & 0xE7) | 0x10 = 0x11.
constexpr ConfigChoice kFaultSet[] = {{0xE7, 0x00}, {0xE7, 0x08}, {0xE7, 0x10}, {0xE7, 0x18}};
// Each field's list index comes from (config >> shift) & mask. OS Fault Queue uses shift 3 and
// mask 3, so a config of 0x18 selects index 3, "6". The one-bit fields use shifts 0, 1 and 2.
constexpr ConfigFieldDef kLm75Fields[] = {
    {"cmbShutdown", "Shut-down", kShutdown, 0, 1, kShutdownSet},
    {"cmbOSMode", "OS Mode", kOSMode, 1, 1, kOSModeSet},
    {"cmbPolarity", "OS Polarity", kPolarity, 2, 1, kPolaritySet},
    {"cmbOSFault", "OS Fault Queue", kFault, 3, 3, kFaultSet},
};

} // namespace

// Exposed as a span so panel definitions elsewhere, such as the LM75A one, can use this field
// table as their config.
const std::span<const ConfigFieldDef> kLm75Config = kLm75Fields;

TLm75Panel::TLm75Panel(const Lm75PanelDef& def, Lm75Unit& unit, QWidget* parent)
    : TPanelForm(parent), def_(def), unit_(unit), link_(unit.Address, unit.ReceiveBuffer) {
    setWindowTitle(QString::fromUtf8(def.caption));
    // FormCreate: the defaults; the edited flags and the poll state are kept.
    unit_.Address = def.defaultAddress;
    unit_.ConfigValue = def.configDefault;
    // Half-degree counts: 150 and 160 go with the hex texts 0x4B00 and 0x5000 that buildLimit
    // shows at first. Tidle 1 goes with 0x01 and "100" ms in buildIdle.
    unit_.ThystValue = 150;
    unit_.TOSValue = 160;
    unit_.TidleValue = 1;

    auto* grid = new QGridLayout(this);

    // The list starts at index 0, whatever def.defaultAddress is; a pick runs cmbAddressChange.
    cmbAddress = sensor::addressList(this, def.addresses, 0, [this](int) { cmbAddressChange(); });
    grid->addWidget(cmbAddress->parentWidget(), 0, 0);

    auto* autoGroup = sensor::groupBox(this, "grbAutoWrite", QStringLiteral("Automatic Write"));
    chbAutoWrite = new QCheckBox(autoGroup);
    chbAutoWrite->setObjectName(QStringLiteral("chbAutoWrite"));
    chbAutoWrite->setChecked(def.autoWriteOn);
    // Run once by hand so the check box's text fits def.autoWriteOn before any click.
    chbAutoWriteClick();
    (new QHBoxLayout(autoGroup))->addWidget(chbAutoWrite);
    connect(chbAutoWrite, &QCheckBox::clicked, this, &TLm75Panel::chbAutoWriteClick);
    grid->addWidget(autoGroup, 0, 1);

    auto* all = sensor::groupBox(this, "grbRWAll", QStringLiteral("Read and Write All Registers"));
    btnReadAll = sensor::button(all, "btnReadAll", QStringLiteral("Read All"));
    btnWriteAll = sensor::button(all, "btnWriteAll", QStringLiteral("Write All"));
    auto* allLayout = new QHBoxLayout(all);
    allLayout->addWidget(btnReadAll);
    allLayout->addWidget(btnWriteAll);
    connect(btnReadAll, &QPushButton::clicked, this, &TLm75Panel::btnReadAllClick);
    // The Write All connection is kept in writeAllBinding_, which btnWriteAllClick hands to
    // widgets::Detached when def.guardWriteAll is set.
    writeAllBinding_ =
        widgets::Binding(btnWriteAll, &QPushButton::clicked, this, [this] { btnWriteAllClick(); });
    grid->addWidget(all, 0, 2);

    buildTemp(grid);
    buildConfig(grid);
    // Set before buildLimit, whose lambdas capture these members by reference. Each limit points
    // at its value and edited flag in unit_, and registers 2 and 3 are Thyst and TOS.
    thyst_ = {2, &unit_.ThystValue, &unit_.ThystEdited};
    tos_ = {3, &unit_.TOSValue, &unit_.TOSEdited};
    buildLimit(grid, thyst_, 0, "grbThyst", "Hysteresis register (Thyst)", "Thyst", "0x4B00");
    buildLimit(grid, tos_, 1, "grbTOS", "Overtemp shut-down threshold (TOS)", "TOS", "0x5000");
    if (def.idle) buildIdle(grid);
    // Row 4 takes the spare height, so rows 0 to 3 keep their natural size.
    grid->setRowStretch(4, 1);
    showAsChild(true);
}

void TLm75Panel::buildTemp(QGridLayout* grid) {
    auto* g = sensor::groupBox(this, "grbTemp", QStringLiteral("Temperature"));
    auto* l = new QGridLayout(g);
    btnReadTemp = sensor::button(g, "btnReadTemp", QString::fromUtf8(def_.readTempCaption));
    // The returned status is dropped here; Read All and the poll loop use it.
    connect(btnReadTemp, &QPushButton::clicked, this, [this] { ReadTemp(); });
    l->addWidget(btnReadTemp, 0, 0);
    // The Poll button exists only when def_.poll is set. It is checkable and red while checked,
    // and its click runs the blocking poll loop.
    if (def_.poll) {
        btnPoll = sensor::button(g, "btnPoll", QStringLiteral("Poll"));
        btnPoll->setCheckable(true);
        btnPoll->setStyleSheet(
            QStringLiteral("QPushButton:checked { color: white; background: red; }"));
        connect(btnPoll, &QPushButton::clicked, this, &TLm75Panel::btnPollClick);
        l->addWidget(btnPoll, 1, 0);
    }
    l->addWidget(new QLabel(QStringLiteral("Temp Register"), g), 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Temperature"), g), 0, 2);
    txtTempHex = sensor::valueText(g, "txtTempHex", QStringLiteral("0xXXXX"));
    txtTemp = sensor::valueText(g, "txtTemp", QStringLiteral("XX °C"));
    l->addWidget(txtTempHex, 1, 1);
    l->addWidget(txtTemp, 1, 2);
    grid->addWidget(g, 1, 0, 1, 2);
}

void TLm75Panel::buildConfig(QGridLayout* grid) {
    auto* g = sensor::groupBox(this, "grbConfig", QStringLiteral("Configuration Register"));
    auto* l = new QGridLayout(g);
    auto* read = sensor::button(g, "btnReadConfig", QStringLiteral("Read"));
    auto* write = sensor::button(g, "btnWriteConfig", QStringLiteral("Write"));
    connect(read, &QPushButton::clicked, this, [this] { ReadConfig(); });
    connect(write, &QPushButton::clicked, this, [this] { WriteConfig(); });
    l->addWidget(new QLabel(QStringLiteral("Configuration"), g), 0, 0);
    txtConfig = sensor::valueText(g, "txtConfig", QString());
    l->addWidget(txtConfig, 0, 1);
    int row = 1;
    // Lists follow def_.config order and configLists_ keeps the same order, because ReadConfig
    // finds each field's list by the same index i.
    for (const ConfigFieldDef& field : def_.config) {
        l->addWidget(new QLabel(QString::fromUtf8(field.label), g), row, 0);
        QComboBox* list = sensor::list(g, field.list, field.items);
        // The modulo keeps the index inside the list. For example, a field value of 3 on a
        // two-item list selects item 1.
        list->setCurrentIndex(
            static_cast<int>((def_.configDefault >> field.shift) & field.fieldMask) %
            static_cast<int>(field.items.size()));
        // A list without choices only shows a value: picking an item changes nothing in the unit.
        if (!field.choices.empty())
            connect(list, &QComboBox::activated, this,
                    [this, &field](int index) { configChange(field, index); });
        l->addWidget(list, row++, 1);
        configLists_.push_back(list);
    }
    if (def_.alertBox) {
        chbAL = new QCheckBox(QStringLiteral("ALERT (AL)"), g);
        chbAL->setObjectName(QStringLiteral("chbAL"));
        chbAL->setEnabled(false);
        // The read-only ALERT box shows bit 5 (0x20) of the config value.
        chbAL->setChecked(def_.configDefault & 0x20);
        l->addWidget(chbAL, row++, 1);
    }
    l->addWidget(read, row, 0);
    l->addWidget(write, row, 1);
    showConfig();
    // The configuration group fills column 2 from row 1 down to row 3, next to the temperature and
    // limit groups.
    grid->addWidget(g, 1, 2, 3, 1);
}

void TLm75Panel::buildLimit(QGridLayout* grid, Limit& limit, int column, const char* group,
                            const char* title, const char* name, const char* hex) {
    const QString n = QLatin1String(name);
    auto* g = sensor::groupBox(this, group, QString::fromUtf8(title));
    auto* l = new QGridLayout(g);
    // Names follow the register name, such as spnThyst, btnReadThyst and txtThystHex for "Thyst".
    const sensor::UpDown spin = sensor::upDown(g, qPrintable(QStringLiteral("spn") + n));
    connect(spin.up, &QToolButton::clicked, this, [this, &limit] { limitStep(limit, +1); });
    connect(spin.down, &QToolButton::clicked, this, [this, &limit] { limitStep(limit, -1); });
    auto* read =
        sensor::button(g, qPrintable(QStringLiteral("btnRead") + n), QStringLiteral("Read"));
    auto* write =
        sensor::button(g, qPrintable(QStringLiteral("btnWrite") + n), QStringLiteral("Write"));
    connect(read, &QPushButton::clicked, this, [this, &limit] { readLimit(limit); });
    connect(write, &QPushButton::clicked, this, [this, &limit] { writeLimit(limit); });
    limit.hex = sensor::valueText(g, qPrintable(QStringLiteral("txt") + n + QStringLiteral("Hex")),
                                  QLatin1String(hex));
    l->addWidget(new QLabel(n + QStringLiteral(" Register"), g), 0, 1);
    l->addWidget(limit.hex, 1, 1);
    // With typed limits the temperature is an edit converted on Enter or on leaving it. Without
    // them it is a plain text that only the spin buttons and Read change.
    if (def_.typedLimits) {
        l->addWidget(new QLabel(n + QStringLiteral(" (°C)"), g), 0, 2);
        limit.edit =
            numberEdit(g, qPrintable(QStringLiteral("edt") + n), degrees(*limit.value), 7, true);
        new KeyWatch(
            limit.edit, [this, &limit] { limitCalculate(limit); },
            [&limit] { *limit.edited = true; });
        // A paste changes the text without a typed key.
        connect(limit.edit, &QLineEdit::textEdited, this, [&limit] { *limit.edited = true; });
        connect(limit.edit, &widgets::HexEdit::exited, this, [this, &limit] {
            // For example, leaving with "130" shows "127.0", and leaving with "-" keeps "-" as
            // typed; limitCalculate then reports it if the text was edited.
            if (const std::optional<QString> shown = floatEditExit(limit.edit->text()))
                showNumber(limit.edit, *shown);
            limitCalculate(limit); // a text that is no number is refused there
        });
        l->addWidget(limit.edit, 1, 2);
    } else {
        l->addWidget(new QLabel(n + QStringLiteral(" Temperature"), g), 0, 2);
        limit.text = sensor::valueText(g, qPrintable(QStringLiteral("txt") + n),
                                       degrees(*limit.value) + QStringLiteral("°C"));
        l->addWidget(limit.text, 1, 2);
    }
    l->addWidget(spin.box, 0, 0, 2, 1);
    l->addWidget(read, 0, 3);
    l->addWidget(write, 1, 3);
    grid->addWidget(g, 2, column);
}

void TLm75Panel::buildIdle(QGridLayout* grid) {
    auto* g = sensor::groupBox(this, "grbTidle", QStringLiteral("Idle Time Register (Tidle)"));
    auto* l = new QGridLayout(g);
    const sensor::UpDown spin = sensor::upDown(g, "spnTidle");
    connect(spin.up, &QToolButton::clicked, this, [this] { idleStep(+1); });
    connect(spin.down, &QToolButton::clicked, this, [this] { idleStep(-1); });
    auto* read = sensor::button(g, "btnReadIDLE", QStringLiteral("Read"));
    auto* write = sensor::button(g, "btnWriteTIDLE", QStringLiteral("Write"));
    connect(read, &QPushButton::clicked, this, [this] { ReadTIDLE(); });
    connect(write, &QPushButton::clicked, this, [this] { WriteTIDLE(); });
    txtTidleHex_ = sensor::valueText(g, "txtTidleHex", QStringLiteral("0x01"));
    // Typing is limited to 4 characters, enough for 3100, the largest idle time kept. A chip byte
    // of 200 still shows in full as 20000.
    edtTidle_ = numberEdit(g, "edtTidle", QStringLiteral("100"), 4, false);
    new KeyWatch(
        edtTidle_, [this] { idleCalculate(false); }, [this] { unit_.TidleEdited = true; });
    connect(edtTidle_, &QLineEdit::textEdited, this, [this] { unit_.TidleEdited = true; });
    // Leaving applies the edit's range rule; Enter, through KeyWatch, converts without it.
    connect(edtTidle_, &widgets::HexEdit::exited, this, [this] { idleCalculate(true); });
    l->addWidget(spin.box, 0, 0, 2, 1);
    l->addWidget(new QLabel(QStringLiteral("Tidle Register"), g), 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Idle Time (ms)"), g), 0, 2);
    l->addWidget(txtTidleHex_, 1, 1);
    l->addWidget(edtTidle_, 1, 2);
    l->addWidget(read, 0, 3);
    l->addWidget(write, 1, 3);
    grid->addWidget(g, 3, 0, 1, 2);
}

bool TLm75Panel::autoWrite() const {
    return chbAutoWrite->isChecked();
}

// Only the config register 1 may be a byte, when def_.wordConfig is off; every other register is
// read as a word.
uint8_t TLm75Panel::readReg(uint8_t reg) {
    return def_.wordConfig || reg != 1 ? link_.readWord(reg, kWordNotSent)
                                       : link_.readByte(reg, kByteNotSent);
}

uint8_t TLm75Panel::writeReg(uint8_t reg, uint16_t value) {
    // In the byte case only the low byte of value is sent.
    return def_.wordConfig || reg != 1
               ? link_.writeWord(reg, value, kWordNotSent)
               : link_.writeByte(reg, static_cast<uint8_t>(value), kByteNotSent);
}

uint8_t TLm75Panel::ReadTemp() {
    // Register 0 is always read as a word. On failure the texts keep their old values, and the
    // status goes back to the caller.
    const uint8_t status = link_.readWord(0, kWordNotSent);
    if (status != stTransmissionSuccessful) return status;
    const uint16_t word = link_.word();
    txtTempHex->setText(sensor::hexText(word, 4));
    // The Eleven format shows eighths of a degree with three decimals. The other format shows
    // sixteenths with four, with config bit 4 (0x10) passed to the conversion.
    const QString value =
        def_.format == TempFormat::Eleven
            ? sensor::fixed(sensor::lm75Eighths(word), 8, 3)
            : sensor::fixed(sensor::pct2202Sixteenths(word, unit_.ConfigValue & 0x10), 16, 4);
    txtTemp->setText(value + QStringLiteral("°C"));
    return status;
}

uint8_t TLm75Panel::ReadConfig() {
    const uint8_t status = readReg(1);
    if (status != stTransmissionSuccessful) return status;
    // A word config comes from word() and a byte config from data(1); either way it is stored in
    // the 16-bit ConfigValue.
    unit_.ConfigValue = def_.wordConfig ? link_.word() : link_.data(1);
    showConfig();
    for (size_t i = 0; i < def_.config.size(); ++i) {
        const ConfigFieldDef& field = def_.config[i];
        // Lists with choices follow the read value without the modulo that buildConfig uses.
        if (field.choices.empty()) continue; // a fixed list shows what it has
        configLists_[i]->setCurrentIndex((unit_.ConfigValue >> field.shift) & field.fieldMask);
    }
    if (chbAL) chbAL->setChecked(unit_.ConfigValue & 0x20);
    return status;
}

void TLm75Panel::showConfig() {
    txtConfig->setText(sensor::hexText(unit_.ConfigValue, def_.wordConfig ? 4 : 2));
}

void TLm75Panel::configChange(const ConfigFieldDef& field, int index) {
    // An index outside the choices, such as -1, changes nothing. For example, a config of 0x01 set
    // to Shut-down "Normal" becomes (0x01 & 0xFE) | 0 = 0x00, which is shown and, with Auto Write
    // on, written.
    if (index < 0 || index >= static_cast<int>(field.choices.size())) return;
    const ConfigChoice& c = field.choices[static_cast<size_t>(index)];
    unit_.ConfigValue = static_cast<uint16_t>((unit_.ConfigValue & c.andMask) | c.orValue);
    showConfig();
    if (autoWrite()) WriteConfig();
}

uint8_t TLm75Panel::WriteConfig() {
    return writeReg(1, unit_.ConfigValue);
}

uint8_t TLm75Panel::readLimit(Limit& limit) {
    // The limit registers are always words. The hex text shows the raw word, and the stored value
    // becomes its half-degree count.
    const uint8_t status = link_.readWord(limit.reg, kWordNotSent);
    if (status != stTransmissionSuccessful) return status;
    limit.hex->setText(sensor::hexText(link_.word(), 4));
    *limit.value = static_cast<int16_t>(sensor::halfDegrees(link_.word()));
    showLimit(limit);
    return status;
}

void TLm75Panel::showLimit(Limit& limit) {
    if (limit.edit)
        showNumber(limit.edit, degrees(*limit.value));
    else
        limit.text->setText(degrees(*limit.value) + QStringLiteral("°C"));
}

uint8_t TLm75Panel::writeLimit(Limit& limit) {
    // The stored half-degree count is turned back into a register word, and nothing is shown.
    return link_.writeWord(limit.reg, sensor::limitWord(*limit.value), kWordNotSent);
}

void TLm75Panel::limitCalculate(Limit& limit) {
    // Nothing happens unless the text changed since the last conversion, so Enter or leaving an
    // untouched edit writes nothing. If the number is bad, the message shows and the flag stays
    // set, so the next Enter or exit tries again.
    if (!*limit.edited) return;
    const QString text = limit.edit->text();
    const std::optional<int> count = sensor::typedHalfDegrees(text);
    if (!count) {
        ui::message(QStringLiteral("'%1' is not a valid floating point value").arg(text),
                    ui::Buttons::Ok, ui::Icon::Error);
        return;
    }
    *limit.value = static_cast<int16_t>(*count);
    limit.hex->setText(sensor::hexText(sensor::limitWord(*count), 4));
    showLimit(limit);
    // The flag clears only after a good conversion, and after the Auto Write whatever its status.
    if (autoWrite()) writeLimit(limit);
    *limit.edited = false;
}

void TLm75Panel::limitStep(Limit& limit, int step) {
    const int next = *limit.value + step;
    // The range is -256..255 half degrees, that is -128.0 to 127.5 °C. A step past either end is
    // ignored, and the edited flag is left as it is.
    if (next < -256 || next > 255) return;
    *limit.value = static_cast<int16_t>(next);
    showLimit(limit);
    limit.hex->setText(sensor::hexText(sensor::limitWord(next), 4));
    if (autoWrite()) writeLimit(limit);
}

void TLm75Panel::showIdle() {
    // The edit shows the register times 100 ms. For example, 5 shows "500", and the hex text shows
    // 5 in two digits.
    showNumber(edtTidle_, QString::number(unit_.TidleValue * 100));
    txtTidleHex_->setText(sensor::hexText(unit_.TidleValue, 2));
}

uint8_t TLm75Panel::ReadTIDLE() {
    // The idle register 4 is a single byte.
    const uint8_t status = link_.readByte(4, kByteNotSent);
    if (status != stTransmissionSuccessful) return status;
    unit_.TidleValue = link_.data(1);
    showIdle();
    return status;
}

uint8_t TLm75Panel::WriteTIDLE() {
    return link_.writeByte(4, unit_.TidleValue, kByteNotSent);
}

void TLm75Panel::idleCalculate(bool leaving) {
    // For example, leaving with "4567" shows "3100" and stores 31, and leaving with an empty text
    // shows "0". Pressing Enter on "4567" leaves the text as it is but still stores 31.
    QString text = edtTidle_->text().trimmed();
    bool ok = false;
    int n = text.toInt(&ok);
    if (leaving && (ok || text.isEmpty())) {
        // The numeric edit's own rule when the focus leaves it: empty is 0,
        // the value within 0..3100. A text that is no number stays as typed.
        n = ok ? std::clamp(n, 0, 3100) : 0;
        ok = true;
        text = QString::number(n);
        showNumber(edtTidle_, text);
    }
    // Without an edit, leaving only tidies the text; nothing is stored or written.
    if (!unit_.TidleEdited) return;
    if (!ok) {
        ui::message(QStringLiteral("'%1' is not a valid integer value").arg(text), ui::Buttons::Ok,
                    ui::Icon::Error);
        return;
    }
    // The register holds 0..31: a negative entry is 0, like the spin's floor.
    unit_.TidleValue = static_cast<uint8_t>(std::clamp(n, 0, 3100) / 100);
    showIdle();
    if (autoWrite()) WriteTIDLE();
    unit_.TidleEdited = false;
}

void TLm75Panel::idleStep(int step) {
    // Down whenever above 0, up while below 31: a byte read above 31 steps down.
    if ((step < 0 && unit_.TidleValue == 0) || (step > 0 && unit_.TidleValue >= 31)) return;
    // Each step changes the idle time by 100 ms.
    unit_.TidleValue = static_cast<uint8_t>(unit_.TidleValue + step);
    showIdle();
    if (autoWrite()) WriteTIDLE();
}

void TLm75Panel::btnReadAllClick() {
    // Temperature, config, Thyst and TOS are read in that order, and the first non-zero status
    // ends the rest. With configTwice, the config is read again at the end.
    if (ReadTemp() != 0) return;
    if (ReadConfig() != 0) return;
    if (ReadThyst() != 0) return;
    if (ReadTOS() != 0) return;
    if (def_.configTwice) ReadConfig();
}

void TLm75Panel::btnWriteAllClick() {
    std::optional<widgets::Detached> guard;
    // When set, the guard holds writeAllBinding_ until the function returns, on every path.
    if (def_.guardWriteAll) guard.emplace(writeAllBinding_);
    // Config, Thyst and TOS are written in that order and stop at the first failure. configTwice
    // writes the config once more.
    if (WriteConfig() != 0) return;
    if (WriteThyst() != 0) return;
    if (WriteTOS() != 0) return;
    if (def_.configTwice) WriteConfig();
}

void TLm75Panel::btnPollClick() {
    // The loop lets the program's events run between reads; the panel may go
    // in one of them, so it is looked at through a guard.
    QPointer<TLm75Panel> self(this);
    // A reference to the Lm75Unit, which outlives the form, so PollActive can still be cleared
    // after the panel has gone.
    Lm75Unit& unit = unit_;
    btnPoll->setText(QStringLiteral("Stop Poll"));
    unit.PollActive = true;
    // Polling never goes on with another adapter's chip: the events between
    // reads may unplug this one and make another the active one.
    const adapter::AdapterWatch watch;
    // A second click unchecks the button and runs this handler again inside processEvents. That
    // nested run skips its loop and sets the text back to "Poll", and the outer loop then ends.
    while (self && btnPoll->isChecked()) {
        if (watch.replaced()) {
            btnPoll->setChecked(false);
            adapter::tellAdapterReplaced();
            break;
        }
        // A failed read unchecks the button, so the loop ends after this pass's processEvents.
        if (ReadTemp() != stTransmissionSuccessful) btnPoll->setChecked(false);
        QCoreApplication::processEvents();
    }
    // Cleared even when the panel has gone; the button text is reset only while the panel is still
    // there.
    unit.PollActive = false;
    if (self) btnPoll->setText(QStringLiteral("Poll"));
}

void TLm75Panel::cmbAddressChange() {
    const int i = cmbAddress->currentIndex();
    // An index outside the address list, such as -1, leaves unit_.Address as it was.
    if (i >= 0 && i < static_cast<int>(def_.addresses.size()))
        unit_.Address = def_.addresses[static_cast<size_t>(i)];
}

void TLm75Panel::chbAutoWriteClick() {
    chbAutoWrite->setText(chbAutoWrite->isChecked() ? QStringLiteral("Auto Write On")
                                                    : QStringLiteral("Auto Write Off"));
}

bool TLm75Panel::askToClose() {
    // Closing is refused only on a polling panel while its loop runs; the message asks to stop
    // polling first.
    if (!def_.poll || !unit_.PollActive) return true;
    ui::message(kPollMessage);
    return false;
}

void TLm75Panel::closeEvent(QCloseEvent* event) {
    // The event is accepted only when settledToClose returns true; otherwise it is left as
    // settledToClose left it.
    if (!settledToClose(event)) return;
    event->accept();
}
