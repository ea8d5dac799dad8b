#pragma once
// The About box: program name, software version, the adapter's firmware
// revision and the maker's links.

#include <QDialog>

class QLabel;
class QPushButton;

struct AboutLinks {
    QString order;   // web shop page
    QString sales;   // e-mail address
    QString support; // e-mail address
    QString update;  // manuals and downloads page
};

class TAboutBox : public QDialog {
    Q_OBJECT
  public:
    // productName: "Lintara" or "Serevo". hoverColour: the links turn green
    // under the mouse (the I2C program only).
    TAboutBox(const QString& productName, bool hoverColour, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Version = nullptr;
    QLabel* lblFirmware = nullptr;
    QLabel* lblOrder = nullptr;
    QLabel* lblSales = nullptr;
    QLabel* lblSupport = nullptr;
    QLabel* lblUpdate = nullptr;
    QPushButton* btnOK = nullptr;

    static AboutLinks links();
    // "Firmware Revision: 1.9" for 0x19.
    static QString firmwareText(uint8_t revision);

  public slots:
    void btnOKClick();
    void lblOrderClick();
    void lblSalesClick();
    void lblSupportClick();
    void lblUpdateClick();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormShow();
    QLabel* link(const QString& text);
    bool hoverColour_;
};
