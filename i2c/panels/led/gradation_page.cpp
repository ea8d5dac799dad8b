/*
 * Builds a scrolling page of controls for the gradation registers 0x28 through 0x3E, each control
 * bound to a bit field of one byte in a shared register image. The constructor creates group boxes
 * with box(), which repoints a shared grid pointer, then fills each box through check(), list()
 * and spin(). Each of these records a Field and connects the control's user signal to
 * fieldChanged(). fieldChanged() merges the control's value into the image byte and hands the byte
 * to the changed_ callback. showImage() walks the same Field list the other way, from image to
 * controls.
 */
#include "i2c/panels/led/gradation_page.h"

#include "i2c/panels/led/current_driver_logic.h"
#include "platform/widgets/hex_spin_box.h"
#include "platform/widgets/html_check_box.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

namespace grad {
const char* const kHoldTimes[8] = {"0.00", "0.25", "0.50", "0.75", "1.00", "2.00", "4.00", "6.00"};
} // namespace grad

namespace {

// Gives two upper-case hex digits, zero-padded, for titles and object names: 0x3A gives "3A" and
// 0x08 gives "08".
QString hexName(uint8_t reg) {
    return QStringLiteral("%1").arg(reg, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

TGradationPage::TGradationPage(std::span<uint8_t> image,
                               std::function<void(uint8_t, uint8_t)> changed, QWidget* parent)
    : QScrollArea(parent), image_(image), changed_(std::move(changed)) {
    setObjectName(QStringLiteral("tabGradation"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    body_ = new QWidget(this);
    auto* page = new QGridLayout(body_);
    QStringList holdTimes;
    for (const char* t : grad::kHoldTimes)
        holdTimes << QString::fromLatin1(t);
    QGridLayout* grid = nullptr;
    // Each group owns four consecutive registers from kFirst + 4g. For g = 2 these are 0x30 ramp
    // rate, 0x31 step time, 0x32 hold control and 0x33 IREF, and the IREF register is built in its
    // own loop below. Each group fills one column of rows 0 to 2.
    for (int g = 0; g < 4; ++g) {
        const auto base = static_cast<uint8_t>(grad::kFirst + 4 * g);
        const QString n = QString::number(g);
        // RAMP_RATE_GRPg
        QGroupBox* ramp = box(QStringLiteral("RAMP_RATE_GRP%1 (%2h)").arg(n, hexName(base)), grid);
        const QByteArray reg = hexName(base).toLatin1();
        check(ramp, grid, 0, QByteArray("chbReg" + reg + "_bit7").constData(), base, 7,
              QStringLiteral("Ramp-up enable"), QStringLiteral("Ramp-up disable"),
              QStringLiteral("Ramp-up disabled"));
        check(ramp, grid, 1, QByteArray("chbReg" + reg + "_bit6").constData(), base, 6,
              QStringLiteral("Ramp-down enable"), QStringLiteral("Ramp-down disable"),
              QStringLiteral("Ramp-down disabled"));
        spin(ramp, grid, 2, QStringLiteral("Ramp Rate"),
             QStringLiteral("spnReg%1_RampRate").arg(hexName(base)), base, 0, 6, false);
        page->addWidget(ramp, 0, g);
        // STEP_TIME_GRPg
        const auto step = static_cast<uint8_t>(base + 1);
        QGroupBox* time = box(QStringLiteral("STEP_TIME_GRP%1 (%2h)").arg(n, hexName(step)), grid);
        // Bit 6 of STEP_TIME picks item 0 or 1 of the cycle times, and the factor below shares the
        // register in bits 0 to 5.
        list(time, grid, 0, QStringLiteral("Cycle Time"), QStringLiteral("cmbSTEP_TIME_GRP") + n,
             step, 6, 1, {QStringLiteral("0.5 ms"), QStringLiteral("8 ms")});
        spin(time, grid, 1, QStringLiteral("Factor per step"),
             QStringLiteral("spnSTEP_TIME_GRP") + n, step, 0, 6, false);
        page->addWidget(time, 1, g);
        // HOLD_CNTL_GRPg
        const auto hold = static_cast<uint8_t>(base + 2);
        QGroupBox* holds = box(QStringLiteral("HOLD_CNTL_GRP%1 (%2h)").arg(n, hexName(hold)), grid);
        const QByteArray stem = "chbHOLD_CNTL_GRP" + n.toLatin1();
        check(holds, grid, 0, QByteArray(stem + "_bit7").constData(), hold, 7,
              QStringLiteral("Hold ON enable"), QStringLiteral("Hold ON disable"),
              QStringLiteral("Hold ON disable"));
        check(holds, grid, 1, QByteArray(stem + "_bit6").constData(), hold, 6,
              QStringLiteral("Hold OFF enable"), QStringLiteral("Hold OFF disable"),
              QStringLiteral("Hold OFF disable"));
        const QString combo = QStringLiteral("cmbHOLD_CNTL_GRP%1_HOLD_").arg(n);
        // Hold ON is bits 3 to 5 and Hold OFF is bits 0 to 2, each three bits wide, so the eight
        // hold-time texts cover every value of either field.
        list(holds, grid, 2, QStringLiteral("Hold ON (sec)"), combo + QStringLiteral("ON"), hold, 3,
             3, holdTimes);
        list(holds, grid, 3, QStringLiteral("Hold OFF (sec)"), combo + QStringLiteral("OFF"), hold,
             0, 3, holdTimes);
        page->addWidget(holds, 2, g);
    }
    // GRAD_GRP_SELx: the group of each LED.
    const QStringList groups = {QStringLiteral("Group 0"), QStringLiteral("Group 1"),
                                QStringLiteral("Group 2"), QStringLiteral("Group 3")};
    for (int x = 0; x < 4; ++x) {
        const auto reg = static_cast<uint8_t>(grad::kGroupSel0 + x);
        QGroupBox* sel = box(QStringLiteral("GRAD_GRP_SEL%1 (%2h)").arg(x).arg(hexName(reg)), grid);
        // Each select register holds four LEDs at two bits each, at shift 2t. LED6 is x = 1, t =
        // 2, so it uses register 0x3B, bits 4 and 5, and its value 0 to 3 picks an entry in the
        // group list.
        for (int t = 0; t < 4; ++t) {
            const int led = 4 * x + t;
            list(sel, grid, t, QStringLiteral("LED%1").arg(led),
                 QStringLiteral("cmbGRAD_GRP_SEL%1_LED%2").arg(x).arg(led), reg, 2 * t, 2, groups);
        }
        page->addWidget(sel, 3, x);
    }
    // IREF_GRPg
    QGroupBox* iref = box(QStringLiteral("IREF_GRP"), grid);
    // The IREF registers sit at kFirst + 4g + 3, that is 0x2B, 0x2F, 0x33 and 0x37, and are edited
    // as whole bytes in hex.
    for (int g = 0; g < 4; ++g) {
        const auto reg = static_cast<uint8_t>(grad::kFirst + 4 * g + 3);
        spin(iref, grid, g, QStringLiteral("IREF_GRP%1 (%2h)").arg(g).arg(hexName(reg)),
             QStringLiteral("spnIREF_GRP%1").arg(g), reg, 0, 8, true);
    }
    page->addWidget(iref, 4, 0);
    // GRAD_CNTL: single shot or continuous, and start, per group.
    QGroupBox* control = box(QStringLiteral("GRAD_CNTL (3Eh)"), grid);
    // Group g takes two bits of GRAD_CNTL: bit 2g for single shot or continuous and bit 2g + 1 for
    // start. Group 3 therefore uses bits 6 and 7.
    for (int g = 0; g < 4; ++g) {
        const QString n = QString::number(g);
        check(control, grid, 2 * g, QByteArray("chbGRAD_CNTL_SS" + n.toLatin1()).constData(),
              grad::kControl, 2 * g, QStringLiteral("Continuous operation for group ") + n,
              QStringLiteral("Single shot operation for group ") + n,
              QStringLiteral("Single shot operation for group ") + n);
        check(control, grid, 2 * g + 1, QByteArray("chbGRAD_CNTL_GS" + n.toLatin1()).constData(),
              grad::kControl, 2 * g + 1, QStringLiteral("Gradation start for group ") + n,
              QStringLiteral("Gradation stop or done for group ") + n,
              QStringLiteral("Gradation stop or done for group ") + n);
    }
    // Row 4 holds IREF at column 0, GRAD_CNTL spanning columns 1 and 2, and the mode selects at
    // column 3. The stretch on row 5 keeps all rows packed at the top.
    page->addWidget(control, 4, 1, 1, 2);
    // GRAD_MODE_SEL0 and 1 as whole bytes.
    QGroupBox* mode = box(QStringLiteral("GRAD_MODE_SEL (x038/0x39)"), grid);
    for (int i = 0; i < 2; ++i)
        spin(mode, grid, i, QStringLiteral("GRAD_MODE_SEL%1").arg(i),
             QStringLiteral("spnGRAD_MODE_SEL%1").arg(i), uint8_t(grad::kModeSel0 + i), 0, 8, true);
    page->addWidget(mode, 4, 3);
    page->setRowStretch(5, 1);
    setWidget(body_);
}

// Creates a titled group inside body_ and points the caller's grid at the group's new layout. The
// check(), list() and spin() calls that follow then place their rows in this group, up to the next
// box() call.
QGroupBox* TGradationPage::box(const QString& title, QGridLayout*& grid) {
    auto* group = new QGroupBox(title, body_);
    grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    return group;
}

// Adds a check box for one bit (shift = bit, width 1) spanning both grid columns. It starts
// unchecked with the start caption, and showImage() later sets its state and caption from the
// image.
void TGradationPage::check(QWidget* parent, QGridLayout* grid, int row, const char* name,
                           uint8_t reg, int bit, const QString& on, const QString& off,
                           const QString& start) {
    auto* box = new widgets::HtmlCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->show(false, start);
    grid->addWidget(box, row, 0, 1, 2);
    // The lambda captures the index rather than a reference to the Field, because later push_back
    // calls may move the vector's storage. fields_[i] is looked up afresh at click time.
    const size_t i = fields_.size();
    fields_.push_back({box, reg, bit, 1, on, off});
    connect(box, &QCheckBox::clicked, this, [this, i] {
        auto* b = static_cast<widgets::HtmlCheckBox*>(fields_[i].control);
        b->setCaption(b->isChecked() ? fields_[i].on : fields_[i].off);
        fieldChanged(fields_[i]);
    });
}

void TGradationPage::list(QWidget* parent, QGridLayout* grid, int row, const QString& label,
                          const QString& name, uint8_t reg, int shift, int width,
                          const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    // The list starts at the item whose index equals the field's current image value.
    combo->setCurrentIndex(cc::fieldOf(image_[reg], shift, width));
    grid->addWidget(new QLabel(label, parent), row, 0);
    grid->addWidget(combo, row, 1);
    const size_t i = fields_.size();
    fields_.push_back({combo, reg, shift, width, {}, {}});
    // activated fires only on a user choice, so setCurrentIndex() in showImage() reports nothing.
    connect(combo, &QComboBox::activated, this, [this, i] { fieldChanged(fields_[i]); });
}

void TGradationPage::spin(QWidget* parent, QGridLayout* grid, int row, const QString& label,
                          const QString& name, uint8_t reg, int shift, int width, bool hex) {
    QSpinBox* spin = hex ? new widgets::HexSpinBox(parent) : new QSpinBox(parent);
    spin->setObjectName(name);
    // The range covers every value of the field: width 6 gives 0 to 63, and width 8 gives 0 to
    // 255. The starting value is left to showImage().
    spin->setRange(0, (1 << width) - 1);
    grid->addWidget(new QLabel(label, parent), row, 0);
    grid->addWidget(spin, row, 1);
    const size_t i = fields_.size();
    fields_.push_back({spin, reg, shift, width, {}, {}});
    // valueChanged also fires when code calls setValue(), so showImage() reaches fieldChanged()
    // for spin boxes, unlike for the other controls.
    connect(spin, &QSpinBox::valueChanged, this, [this, i] { fieldChanged(fields_[i]); });
}

// An HtmlCheckBox matches the QCheckBox test, and a HexSpinBox falls through to the QSpinBox
// branch. Any control that is neither a check box nor a combo box is treated as a spin box.
int TGradationPage::controlValue(const Field& field) const {
    if (auto* box = qobject_cast<QCheckBox*>(field.control)) return box->isChecked() ? 1 : 0;
    if (auto* combo = qobject_cast<QComboBox*>(field.control)) return combo->currentIndex();
    return static_cast<QSpinBox*>(field.control)->value();
}

void TGradationPage::fieldChanged(const Field& field) {
    // The other bits of the register keep their image value.
    const uint8_t value =
        cc::withField(image_[field.reg], field.shift, field.width, controlValue(field));
    // The image itself is not written here; the callback gets the register and the merged byte.
    // For example, a HOLD_CNTL byte of 0xC0 with Hold OFF (shift 0, width 3) set to item 5 is
    // passed on as 0xC5.
    changed_(field.reg, value);
}

void TGradationPage::showImage() {
    // Each field is read with the same shift and width used on change, and the check box gets both
    // its state and the matching caption.
    for (const Field& field : fields_) {
        const int value = cc::fieldOf(image_[field.reg], field.shift, field.width);
        if (auto* box = qobject_cast<widgets::HtmlCheckBox*>(field.control))
            box->show(value != 0, value != 0 ? field.on : field.off);
        else if (auto* combo = qobject_cast<QComboBox*>(field.control))
            combo->setCurrentIndex(value);
        else
            static_cast<QSpinBox*>(field.control)->setValue(value); // runs its change handling
    }
}
