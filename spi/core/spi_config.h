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

// A clock and a mode as the dialog's buttons show them; the form's start is
// 4 MHz and mode 0.
struct SpiSetting {
    int frequency = 1; // the button of the Frequency group
    int mode = 0;
};
// What a cmdGetSPIConfig reply byte selects.
SpiSetting settingOf(uint8_t configuration);

class TfrmConfig : public QDialog {
    Q_OBJECT
  public:
    // Each copy starts from the active adapter's setting as the main window
    // knows it (none: not known, the form's start), so that an untouched OK
    // sends the adapter what it has.
    explicit TfrmConfig(const std::optional<SpiSetting>& known, QWidget* parent = nullptr);
    ~TfrmConfig() override;

    widgets::HtmlRadioGroup* rdgFrequency = nullptr;
    widgets::HtmlRadioGroup* grbSPI_Mode = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // The active adapter's setting as the main window shows it (none: not
    // known) after a change of adapter. Until the user chooses a button the
    // dialog shows it (the form's start when it is not known), so that OK
    // never sends a gone adapter's setting; a choice of the user's stays.
    void followAdapter(const std::optional<SpiSetting>& setting);

  public slots:
    void btnOKClick();
    void btnCancelClick();
    // Esc and the window's close: as Cancel.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormShow();
    void showSetting(const SpiSetting& setting);
    // Frees the form once the current event is handled; the next demand
    // creates a new one.
    void release();

    bool chosenByUser_ = false;
};

extern TfrmConfig* frmConfig;

} // namespace serevo
