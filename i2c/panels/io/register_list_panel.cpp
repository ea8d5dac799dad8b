/*
 * Builds a register-list panel from a table. An address combo sits at the top, then one grid line
 * per group holding its title, one or two hex edits, one check box per bit, and Read/Write
 * buttons, then a spare grid and the Auto Write switch with Read All and Write All. The
 * constructor only lays out widgets and shows the defaults; finish() must run afterwards before
 * any control reacts, and it routes every event to the subclass's handler for that kind of
 * control. Each ListGroup is owned through groups_, and its bindings hold a raw pointer to it. The
 * slave address is read either from the combo's text or from its index through the table.
 */
#include "i2c/panels/io/register_list_panel.h"

#include "i2c/core/panel_host.h"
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

// def_ copies the table struct, but its spans and strings still point into the table, so the table
// must outlive the panel.
TRegisterListPanel::TRegisterListPanel(const RegisterListDef& def, QWidget* parent)
    : TPanelForm(parent), def_(def) {
    setWindowTitle(QString::fromUtf8(def.caption));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    cmbAddress = new QComboBox(this);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    // The items are listed in table order and index 0 is selected. addressFromTable relies on item
    // i being def.addresses[i].
    for (const uint8_t a : def.addresses)
        cmbAddress->addItem(addressText(a));
    cmbAddress->setCurrentIndex(0);
    top->addWidget(new QLabel(QStringLiteral("Slave Address"), this));
    top->addWidget(cmbAddress);
    top->addStretch();
    layout->addLayout(top);

    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    int line = 0;
    // Each group gets its own grid line, in table order.
    for (const ListGroupDef& d : def.groups)
        build(d, grid, line++);
    layout->addWidget(box);

    // Left empty here; a chip panel can fill it through extras().
    extras_ = new QGridLayout;
    layout->addLayout(extras_);
    auto* bottom = new QHBoxLayout;
    chbAuto = autoWriteSwitch(this, QStringLiteral("chbAuto"));
    btnReadAll = new QPushButton(QStringLiteral("Read All"), this);
    btnReadAll->setObjectName(QStringLiteral("btnReadAll"));
    btnWriteAll = new QPushButton(QStringLiteral("Write All"), this);
    btnWriteAll->setObjectName(QStringLiteral("btnWriteAll"));
    bottom->addWidget(chbAuto);
    bottom->addStretch();
    bottom->addWidget(btnReadAll);
    bottom->addWidget(btnWriteAll);
    layout->addLayout(bottom);
}

TRegisterListPanel::~TRegisterListPanel() = default;

void TRegisterListPanel::build(const ListGroupDef& d, QGridLayout* grid, int line) {
    auto g = std::make_unique<ListGroup>();
    g->def = &d;
    // When a box caption is set, the label reads "box: title", for example "Port: Input".
    // Otherwise it shows the title alone.
    auto* title = new QLabel(QString::fromUtf8(*d.box ? d.box : d.title), this);
    if (*d.box)
        title->setText(QString::fromUtf8(d.box) + QStringLiteral(": ") +
                       QString::fromUtf8(d.title));
    grid->addWidget(title, line, 0);
    // An input group: only a read changes it.
    auto* holder = new QWidget(this);
    auto* edits = new QVBoxLayout(holder);
    edits->setContentsMargins(0, 0, 0, 0);
    edits->setSpacing(1);
    const char* names[2] = {d.edit0, d.edit1};
    const char* defaults[2] = {d.default0, d.default1};
    // Port 1 above port 0, as the items run from port 1's bit 7.
    for (int port = *d.edit1 ? 1 : 0; port >= 0; --port) {
        auto* edit = new widgets::HexEdit(holder);
        edit->setObjectName(QString::fromUtf8(names[port]));
        edit->setMaxLength(2);
        edit->setMaximumWidth(36);
        edit->setText(QString::fromUtf8(defaults[port]));
        edit->Tag = d.tag;
        edits->addWidget(edit);
        g->edits[port] = edit;
    }
    grid->addWidget(holder, line, 1);

    g->checkGroup = new QWidget(this);
    g->checkGroup->setObjectName(QString::fromUtf8(d.group));
    g->checkGroup->setProperty("Tag", d.tag);
    auto* items = new QGridLayout(g->checkGroup);
    items->setContentsMargins(0, 0, 0, 0);
    items->setVerticalSpacing(0);
    const QStringList captions = QString::fromUtf8(d.items).split(QLatin1Char(' '));
    // perLine is the item count divided by rows, rounded up. Eight captions in 3 rows give 3 per
    // line, laid out as lines of 3, 3 and 2; item i goes to line i / perLine, column i % perLine.
    const int perLine = static_cast<int>((captions.size() + d.rows - 1) / d.rows);
    for (int i = 0; i < captions.size(); ++i) {
        auto* item = new QCheckBox(captions[i], g->checkGroup);
        items->addWidget(item, i / perLine, i % perLine);
        g->items.push_back(item);
    }
    // Items keep their size, so a click on an item lands on its box or text.
    items->setColumnStretch(perLine, 1);
    grid->addWidget(g->checkGroup, line, 2);
    // A group is writable exactly when it names a Write button. In a read-only group the edits and
    // items are disabled, and g->write stays null, which finish() uses to skip the write handlers.
    const bool writable = *d.write != 0;
    if (!writable) holder->setEnabled(false), g->checkGroup->setEnabled(false);

    g->read = new QPushButton(QStringLiteral("Read"), this);
    g->read->setObjectName(QString::fromUtf8(d.read));
    g->read->setProperty("Tag", d.tag);
    grid->addWidget(g->read, line, 3);
    if (writable) {
        g->write = new QPushButton(QStringLiteral("Write"), this);
        g->write->setObjectName(QString::fromUtf8(d.write));
        g->write->setProperty("Tag", d.tag);
        grid->addWidget(g->write, line, 4);
    }
    // With four items, the low two bits of each port are shown: port 1 in items 0 and 1, port 0 in
    // items 2 and 3. Defaults "02" and "01" give (1 << 2) | 2 = 6, so items 1 and 2 are checked.
    // Any other item count shows port 1 in bits 8 to 15 above port 0.
    uint32_t v0 = 0, v1 = 0;
    widgets::parseHex(QString::fromUtf8(d.default0), v0);
    widgets::parseHex(QString::fromUtf8(d.default1), v1);
    const auto k = g->items.size();
    showValue(*g, k == 4 ? ((v1 & 3) << 2) | (v0 & 3) : (v1 << 8) | v0);
    groups_.push_back(std::move(g));
}

// The lambdas capture raw ListGroup pointers. These stay valid because each group lives behind its
// own unique_ptr, whose object does not move when groups_ grows.
void TRegisterListPanel::finish() {
    for (auto& owned : groups_) {
        ListGroup* g = owned.get();
        g->readBinding = widgets::Binding(g->read, &QPushButton::clicked, this,
                                          [this, g] { btnRegReadClick(*g); });
        for (int port = 0; port < 2; ++port) {
            widgets::HexEdit* edit = g->edits[port];
            // A single-register group has no port-1 edit.
            if (!edit) continue;
            g->changes[port] = widgets::Binding(edit, &widgets::HexEdit::changed, this,
                                                [this, g, port] { edtRegChange(*g, port); });
            // The exit handler is a plain connection, so setQuiet, which detaches only the change
            // binding, does not silence it. It exists only on writable groups.
            if (g->write)
                connect(edit, &widgets::HexEdit::exited, this,
                        [this, g, port] { edtRegExit(*g, port); });
        }
        if (!g->write) continue;
        g->writeBinding = widgets::Binding(g->write, &QPushButton::clicked, this,
                                           [this, g] { btnRegWriteClick(*g); });
        // Item clicks are bound only for writable groups, whose items are enabled.
        for (QCheckBox* item : g->items)
            g->itemClicks.emplace_back(item, &QCheckBox::clicked, this,
                                       [this, g] { chbRegisterClick(*g); });
    }
    autoBinding_ = widgets::Binding(chbAuto, &QCheckBox::clicked, this, [this] { chbAutoClick(); });
    connect(btnReadAll, &QPushButton::clicked, this, [this] { btnReadAllClick(); });
    connect(btnWriteAll, &QPushButton::clicked, this, [this] { btnWriteAllClick(); });
    (new widgets::HexKeyFilter(this))->install();
    showAsChild();
}

// This is a linear search by Tag; if two groups share a Tag, the first one wins. qFatal does not
// return.
ListGroup& TRegisterListPanel::group(int tag) {
    for (auto& g : groups_)
        if (g->tag() == tag) return *g;
    qFatal("%s has no group %d", def_.caption, tag);
}

// The first item is the most significant bit. With eight items, items 0 and 7 checked give 0x80 |
// 0x01 = 0x81.
uint32_t TRegisterListPanel::itemsValue(const ListGroup& g) {
    uint32_t value = 0;
    const size_t k = g.items.size();
    for (size_t i = 0; i < k; ++i)
        if (g.items[i]->isChecked()) value |= 1u << (k - 1 - i);
    return value;
}

// This is the inverse of itemsValue. Bits at or above k are ignored, so 0x1FF on eight items
// checks every item.
void TRegisterListPanel::showValue(ListGroup& g, uint32_t value) {
    const size_t k = g.items.size();
    for (size_t i = 0; i < k; ++i)
        g.items[i]->setChecked((value >> (k - 1 - i)) & 1);
}

void TRegisterListPanel::chbAutoClick() {
    showAutoWriteCaption(chbAuto);
}

bool TRegisterListPanel::autoWrite() const {
    return chbAuto->isChecked();
}

// The leading :: reaches the free helper, which this member's name would otherwise hide.
void TRegisterListPanel::withAutoWriteOff(const std::function<void()>& load) {
    ::withAutoWriteOff(chbAuto, load);
}

// The port must have an edit; port 1 of a single-register group is null.
void TRegisterListPanel::setQuiet(ListGroup& g, int port, const QString& text) {
    widgets::Detached quiet(g.changes[port]);
    g.edits[port]->setText(text);
}

// hexValue keeps only the low 8 bits of the parsed number.
bool TRegisterListPanel::editValue(const ListGroup& g, int port, uint8_t& value) {
    return hexValue(g.edits[port]->text(), value);
}

void TRegisterListPanel::edtRegExit(ListGroup& g, int port) {
    // def_.exit decides the completion. Pad only fills the text out to two digits; any other rule
    // re-parses the text and rewrites it as two hex digits, showing the error box on bad text.
    completeOnExit(g.edits[port], def_.exit);
}

uint8_t TRegisterListPanel::addressFromText() const {
    uint32_t value = 0;
    // mid(2, 2) skips the "0x" that addressText puts in front, so "0x4E" gives "4E", which is
    // 0x4E.
    widgets::parseHex(cmbAddress->currentText().mid(2, 2), value);
    return static_cast<uint8_t>(value);
}

uint8_t TRegisterListPanel::addressFromTable() const {
    const int i = cmbAddress->currentIndex();
    // An index outside the table, such as -1 from an empty combo, falls back to the first address.
    if (i < 0 || i >= static_cast<int>(def_.addresses.size())) return def_.addresses.front();
    return def_.addresses[static_cast<size_t>(i)];
}

void TRegisterListPanel::showStatus(uint8_t status) {
    // Without a host, nothing is shown.
    if (PanelHost* host = panelHost()) host->ErrorMessage(status);
}
