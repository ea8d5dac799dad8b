/*
 * Turns an I²C clock frequency in kHz into the adapter's high and low SCL counts and back, and
 * runs the dialog that edits them. The frequency edit and the two spin boxes stay in step through
 * shown_: only the focused control is connected to its change handler, which rewrites the others.
 * OK sends shown_ through UsbWrite. If every byte went out, it copies shown_ into SCLH, SCLL,
 * I2CFrequency and the main status bar. The dialog then deletes itself and clears frmBitrate.
 * Until the user changes a control, followProgramRate keeps the dialog showing the program's rate.
 */
#include "i2c/core/bitrate.h"

#include "common/adapter/adapter_link.h"
#include "common/adapter/frames.h"
#include "i2c/core/main.h"
#include "platform/ui/screen_fit.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/status_html.h"
#include "platform/widgets/drop_answer.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

// The open dialog, or null; the destructor and btnOKClick clear it only when it points at that
// dialog.
TfrmBitrate* frmBitrate = nullptr;

namespace bitrate {

std::optional<Counts> fromFrequency(int kHz) {
    // Below 16 kHz a half of the count would no longer fit a uint8_t: at 16 kHz t is 500 (250 and
    // 250), at 15 it would be 533.
    if (kHz <= 15) return std::nullopt;
    if (kHz > kMaxFrequency) kHz = kMaxFrequency;
    // t is the period in counts of an 8000 kHz clock: 400 kHz gives t = 20, split 10 and 10.
    const int t = static_cast<int>(std::nearbyint(8000.0 / kHz));
    Counts c;
    c.high = static_cast<uint8_t>(t / 2);
    c.low = static_cast<uint8_t>(t - c.high);
    // This is what the counts really give, truncated: 300 kHz gives t = 27, high 13, low 14 (the
    // odd count goes low) and 8000 / 27 = 296.
    c.frequency = 8000 / (c.high + c.low);
    return c;
}

int32_t frequencyOf(int high, int low) {
    // A sum of zero or less gives 0 rather than dividing by zero.
    if (high + low <= 0) return 0;
    // Rounded, unlike fromFrequency's integer division: counts 10 and 11 give 381 here but 380
    // there.
    return static_cast<int32_t>(std::nearbyint(8000.0 / (high + low)));
}

} // namespace bitrate

TfrmBitrate::TfrmBitrate(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("I²C Frequency"));
    // No title-bar buttons: the dialog ends with OK.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setToolTip(QStringLiteral("Click on up/down arrows to increase/decrease frequency"));

    edtFrequency = new QLineEdit(this);
    edtFrequency->setMaxLength(4);
    // Digits with an optional minus. Four characters keep it at most 9999, and edtFrequencyExit
    // caps it at kMaxFrequency.
    edtFrequency->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), this));
    widgets::answerDropsByTake(edtFrequency);
    auto makeSpin = [this] {
        auto* spin = new QSpinBox(this);
        spin->setRange(bitrate::kMinCount, bitrate::kMaxCount);
        // Only the arrows change it.
        if (auto* line = spin->findChild<QLineEdit*>()) line->setReadOnly(true);
        // The filter eats wheel and step keys and also tracks focus, which binds the change
        // handlers.
        spin->installEventFilter(this);
        return spin;
    };
    spnSCLh = makeSpin();
    spnSCLl = makeSpin();
    // The frequency edit is filtered only for its focus changes.
    edtFrequency->installEventFilter(this);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfrmBitrate::btnOKClick);

    auto* grid = new QGridLayout(this);
    grid->addWidget(edtFrequency, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("kHz"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("SCL High"), this), 1, 0);
    grid->addWidget(spnSCLh, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("SCL Low"), this), 2, 0);
    grid->addWidget(spnSCLl, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Note: minimum frequency = 15.7 kHz"), this), 3, 0, 1,
                    2);
    grid->addWidget(btnOK, 4, 1);
    // FormCreate runs after all controls exist, because it fills them and connects their signals.
    FormCreate();
    ui::centreOnScreen(this);
}

TfrmBitrate::~TfrmBitrate() {
    if (frmBitrate == this) frmBitrate = nullptr;
}

void TfrmBitrate::FormCreate() {
    showCounts({SCLH, SCLL, I2CFrequency});
    // Whatever changes the controls from here on, other than the program's
    // rate followed, is the user's.
    const auto byUser = [this] { changedByUser_ = true; };
    // These stay connected for the dialog's whole life, unlike the handlers bound to focus.
    connect(edtFrequency, &QLineEdit::textChanged, this, byUser);
    connect(spnSCLh, &QSpinBox::valueChanged, this, byUser);
    connect(spnSCLl, &QSpinBox::valueChanged, this, byUser);
}

void TfrmBitrate::showCounts(const bitrate::Counts& counts) {
    // Blocked signals keep both the byUser lambda and the focus-bound handlers from seeing a fill
    // by the program.
    const QSignalBlocker frequency(edtFrequency), high(spnSCLh), low(spnSCLl);
    shown_ = counts;
    edtFrequency->setText(QString::number(shown_.frequency));
    spnSCLh->setValue(shown_.high);
    spnSCLl->setValue(shown_.low);
}

void TfrmBitrate::followProgramRate() {
    // changedByUser_ is never reset, so after one user change the program's rate is no longer
    // followed.
    if (!changedByUser_) showCounts({SCLH, SCLL, I2CFrequency});
}

// The dialog ends with OK only: Esc and the window manager's close do nothing.
void TfrmBitrate::reject() {}

void TfrmBitrate::closeEvent(QCloseEvent* event) {
    // A close from the window system is spontaneous and is ignored.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    // From the program (OK, the main window closing): close without rejecting.
    QWidget::closeEvent(event);
}

namespace {

// The keys a spin box steps by; its arrows are the only way to change it here.
bool stepKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    switch (static_cast<const QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TfrmBitrate::eventFilter(QObject* watched, QEvent* event) {
    const bool spin = watched == spnSCLh || watched == spnSCLl;
    // Returning true drops the event before the spin box can step.
    if (spin && (event->type() == QEvent::Wheel || stepKey(event))) return true;
    // The change handlers listen only while their control has the focus, so
    // the values one writes into the others do not start the others.
    if (event->type() == QEvent::FocusIn) {
        if (watched == edtFrequency) edtFrequencyEnter();
        if (watched == spnSCLh || watched == spnSCLl) spnSCLEnter(static_cast<QSpinBox*>(watched));
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == edtFrequency) edtFrequencyExit();
        if (watched == spnSCLh || watched == spnSCLl) spnSCLExit(static_cast<QSpinBox*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmBitrate::edtFrequencyEnter() {
    // Disconnecting first keeps a repeated FocusIn from connecting the handler twice.
    disconnect(frequencyChange_);
    frequencyChange_ =
        connect(edtFrequency, &QLineEdit::textChanged, this, &TfrmBitrate::edtFrequencyChange);
}

void TfrmBitrate::edtFrequencyExit() {
    disconnect(frequencyChange_);
    // What stands in the edit is never more than the dialog can set.
    bool ok = false;
    // Only values above kMaxFrequency are cut. The handler is already disconnected, and
    // fromFrequency clamped the same way, so the counts already match.
    if (const int value = edtFrequency->text().toInt(&ok); ok && value > bitrate::kMaxFrequency)
        edtFrequency->setText(QString::number(bitrate::kMaxFrequency));
}

void TfrmBitrate::spnSCLEnter(QSpinBox* spin) {
    disconnect(countChange_);
    // Only the focused spin box is connected; the other box, set from here, never calls back.
    countChange_ = connect(spin, &QSpinBox::valueChanged, this, &TfrmBitrate::spnSCLChange);
}

void TfrmBitrate::spnSCLExit(QSpinBox*) {
    disconnect(countChange_);
}

void TfrmBitrate::edtFrequencyChange() {
    bool ok = false;
    const int value = edtFrequency->text().toInt(&ok);
    if (!ok) return;
    const auto counts = bitrate::fromFrequency(value);
    // Non-numbers and 15 kHz or less change nothing, so typing "1" on the way to "100" leaves the
    // counts alone.
    if (!counts) return;
    shown_ = *counts;
    // The spin boxes lack focus, so spnSCLChange does not run. shown_.frequency keeps the
    // truncated value, e.g. 296 while the edit says 300.
    spnSCLh->setValue(shown_.high);
    spnSCLl->setValue(shown_.low);
}

void TfrmBitrate::spnSCLChange() {
    // The edit lacks focus, so edtFrequencyChange does not run back.
    const int32_t f = bitrate::frequencyOf(spnSCLh->value(), spnSCLl->value());
    edtFrequency->setText(QString::number(f));
    shown_ = {static_cast<uint8_t>(spnSCLh->value()), static_cast<uint8_t>(spnSCLl->value()), f};
}

void TfrmBitrate::btnOKClick() {
    // The frame is built from the two counts; the frequency is only the program's own record.
    const auto frame = frames::setI2CFrequency(shown_.high, shown_.low);
    // The program's rate and the status bar change only when the adapter was
    // told.
    if (UsbWrite(static_cast<int32_t>(frame.size()), frame.data()) == frame.size()) {
        SCLH = shown_.high;
        SCLL = shown_.low;
        I2CFrequency = shown_.frequency;
        // The main window may not exist yet or any more.
        if (frmMain) {
            frmMain->pnlStatusBar->setItemText(
                TfrmMain::sbFrequency,
                ui::statusHtml(QStringLiteral("clBlue"), QString::number(I2CFrequency) + " kHz"));
            frmMain->pnlStatusBar->refresh();
        }
    }
    // A close from code is not spontaneous, so closeEvent lets it through. deleteLater frees the
    // dialog once control returns to the event loop.
    close();
    deleteLater();
    if (frmBitrate == this) frmBitrate = nullptr;
}
