/*
 * Shows an About dialog with the product name, the software version, the firmware revision read
 * from the active adapter, and four labels that open a web page or a mail client. The constructor
 * builds and lays out the labels. Each showing refreshes the version line and asks the adapter for
 * its revision through transfer::query. The dialog filters its own link labels' events,
 * recolouring them on hover when asked and opening their target on a mouse release.
 */
#include "common/dialogs/about_box.h"

#include "common/adapter/adapter_link.h"
#include "common/adapter/adapter_watch.h"
#include "common/adapter/frames.h"
#include "common/adapter/transfer.h"
#include "platform/ui/url_opener.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include <array>

namespace {
const char* const kLinkStyle = "color: blue; text-decoration: underline;";
const char* const kHoverStyle = "color: green; text-decoration: underline;";
} // namespace

AboutLinks TAboutBox::links() {
    return {QStringLiteral("www.tessmark.example/shop"), QStringLiteral("sales@tessmark.example"),
            QStringLiteral("support@tessmark.example"),
            QStringLiteral("www.tessmark.example/downloads")};
}

QString TAboutBox::firmwareText(uint8_t revision) {
    // The high nibble comes first, then the low one: revision 0x23 shows as 2.3.
    return QStringLiteral("Firmware Revision: %1.%2").arg(revision >> 4).arg(revision & 0x0F);
}

TAboutBox::TAboutBox(const QString& productName, bool hoverColour, QWidget* parent)
    : QDialog(parent), hoverColour_(hoverColour) {
    setWindowTitle(QStringLiteral("About ") + productName);
    // The flags ask for a title bar alone, without the default window buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Label1 = new QLabel(productName, this);
    QFont big = Label1->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    Label1->setFont(big);
    Version = new QLabel(QStringLiteral("Software Version:"), this);
    lblFirmware = new QLabel(QStringLiteral("Firmware Version:"), this);
    const AboutLinks l = links();
    lblOrder = link(l.order);
    lblSales = link(l.sales);
    lblSupport = link(l.support);
    lblUpdate = link(l.update);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TAboutBox::btnOKClick);

    // Rows 0 to 2 hold the name, software and firmware lines across both columns, rows 3 to 6 each
    // hold a caption and its link, and row 7 holds the OK button on the right.
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(Version, 1, 0, 1, 2);
    grid->addWidget(lblFirmware, 2, 0, 1, 2);
    const char* captions[] = {
        "On-line orders:", "Email:", "Technical support: ", "Product Updates:"};
    QLabel* links[] = {lblOrder, lblSales, lblSupport, lblUpdate};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(captions[i]), this), 3 + i, 0);
        grid->addWidget(links[i], 3 + i, 1);
    }
    grid->addWidget(btnOK, 7, 1, Qt::AlignRight);
}

QLabel* TAboutBox::link(const QString& text) {
    auto* label = new QLabel(text, this);
    label->setStyleSheet(QLatin1String(kLinkStyle));
    label->setCursor(Qt::PointingHandCursor);
    // The dialog filters this label's events, so eventFilter handles hover and click for it.
    label->installEventFilter(this);
    return label;
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow runs on every showing, so the version and firmware lines are refreshed each time
    // the box opens.
    FormShow();
}

void TAboutBox::FormShow() {
    Version->setText(QStringLiteral("Software Version:  ") + QStringLiteral(LINTARA_VERSION));
    // Only the adapter in use is asked: with adapters listed and none in use
    // (the one picked is gone) the box opens as with none.
    if (!adapter::activeHandle()) return;
    // The reply has room for two bytes, and only reply[0] is shown.
    std::array<uint8_t, 2> reply{};
    // Only the adapter's answer is its revision: without it (nothing came)
    // the label keeps what it showed.
    if (transfer::query(frames::simple(cmdGetFirmwareRevision), reply).answered)
        lblFirmware->setText(firmwareText(reply[0]));
}

// Handles events on the four link labels. Enter and leave swap the link colour when hoverColour_
// is set, and a mouse release opens that label's target and is consumed. Every other event goes on
// to QDialog.
bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (label &&
        (label == lblOrder || label == lblSales || label == lblSupport || label == lblUpdate)) {
        switch (event->type()) {
        case QEvent::Enter:
            if (hoverColour_) label->setStyleSheet(QLatin1String(kHoverStyle));
            break;
        case QEvent::Leave:
            if (hoverColour_) label->setStyleSheet(QLatin1String(kLinkStyle));
            break;
        case QEvent::MouseButtonRelease:
            if (label == lblOrder) lblOrderClick();
            if (label == lblSales) lblSalesClick();
            if (label == lblSupport) lblSupportClick();
            if (label == lblUpdate) lblUpdateClick();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::lblOrderClick() {
    ui::openUrl(QUrl(QStringLiteral("https://") + links().order));
}
void TAboutBox::lblSalesClick() {
    ui::openUrl(QUrl(QStringLiteral("mailto:") + links().sales));
}
void TAboutBox::lblSupportClick() {
    ui::openUrl(QUrl(QStringLiteral("mailto:") + links().support));
}
void TAboutBox::lblUpdateClick() {
    ui::openUrl(QUrl(QStringLiteral("https://") + links().update));
}

void TAboutBox::btnOKClick() {
    // Closes the box with result 1, which exec returns.
    done(1);
}
