#pragma once
// The I2C Frequency dialog: the bus rate as a frequency or as the SCL high and
// low times, each kept in step with the other. OK sends the counts it shows and
// only then makes them the program's rate. Until the user changes something in
// it, the dialog follows the program's rate (an adapter attached, detached or
// chosen rereads it); once the user has, an adapter change neither alters what
// OK sends nor shows a rate that was not sent.

#include <QDialog>

class QCloseEvent;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace bitrate {

struct Counts {
    uint8_t high = 40;
    uint8_t low = 40;
    int32_t frequency = 100; // kHz
};

// Highest rate the edit takes.
constexpr int kMaxFrequency = 1000;
constexpr int kMinCount = 3;
constexpr int kMaxCount = 255;

// A typed frequency: counts from Round(8000 / kHz), the rate they really give
// (8000 div sum). Values of 15 and below decide nothing; values above 1000 are
// taken as 1000 so the counts stay within what the adapter accepts.
std::optional<Counts> fromFrequency(int kHz);
// The spin edits' counts: the rate Round(8000 / (high + low)).
int32_t frequencyOf(int high, int low);

} // namespace bitrate

class TfrmBitrate : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmBitrate(QWidget* parent = nullptr);
    ~TfrmBitrate() override;

    QLineEdit* edtFrequency = nullptr;
    QSpinBox* spnSCLh = nullptr;
    QSpinBox* spnSCLl = nullptr;
    QPushButton* btnOK = nullptr;

    // The program's rate changed: shown unless the user has changed something.
    void followProgramRate();

  public slots:
    void btnOKClick();
    void edtFrequencyChange();
    void spnSCLChange();

    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormCreate();
    void showCounts(const bitrate::Counts& counts);
    void edtFrequencyEnter();
    void edtFrequencyExit();
    void spnSCLEnter(QSpinBox* spin);
    void spnSCLExit(QSpinBox* spin);

    // The counts and rate the dialog shows.
    bitrate::Counts shown_;
    // The user typed in the edit or stepped a count.
    bool changedByUser_ = false;
    QMetaObject::Connection frequencyChange_;
    QMetaObject::Connection countChange_;
};

extern TfrmBitrate* frmBitrate;
