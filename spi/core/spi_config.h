#pragma once
// The SPI Configuration dialog: the adapter's SPI clock and SPI mode. Each
// showing reads the adapter's setting back; OK sends it and shows it in the
// main window's status bar; OK and Cancel release the form.

#include <QDialog>

#include <cstdint>
#include <optional>
#include <span>

class QPushButton;
namespace widgets {
class HtmlRadioGroup;
}

namespace serevo {

// One button of the Frequency group: its caption, the clock code sent with
// cmdSetSPIFrequency and the text the status bar shows.
struct ClockChoice {
    const char* item;
    uint8_t code;
    const char* statusText;
};
std::span<const ClockChoice> clockChoices();
// The button a read-back clock code (0 to 3) selects; none for other codes.
std::optional<int> frequencyIndexOf(uint8_t clockCode);
// The status text of a read-back clock code ("4 MHz" ... "125 KHz").
QString clockStatusText(uint8_t clockCode);

class TfrmConfig : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmConfig(QWidget* parent = nullptr);
    ~TfrmConfig() override;

    widgets::HtmlRadioGroup* rdgFrequency = nullptr;
    widgets::HtmlRadioGroup* grbSPI_Mode = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

  public slots:
    void btnOKClick();
    void btnCancelClick();
    // Esc and the window's close: as Cancel.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormShow();
    // Frees the form once the current event is handled; the next demand
    // creates a new one.
    void release();
};

extern TfrmConfig* frmConfig;

} // namespace serevo
