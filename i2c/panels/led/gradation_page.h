#pragma once
// The "Gradation Control" page of the PCA9955A panel: per gradation group the
// ramp, step-time, hold and current registers, and the shared group-select,
// mode-select and control registers. Every control stands for a bit field of
// one register; a change hands the register's new byte to the panel, which
// stores it in its image and writes it while Auto Write is on.

#include <QScrollArea>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class QGridLayout;
class QGroupBox;

namespace grad {

// Registers of the page.
constexpr uint8_t kFirst = 0x28; // RAMP_RATE_GRP0; group g from 0x28 + 4g
constexpr uint8_t kModeSel0 = 0x38;
constexpr uint8_t kGroupSel0 = 0x3A;
constexpr uint8_t kControl = 0x3E;
constexpr int kRegisters = 23; // 0x28 to 0x3E

// The item texts of the hold-time lists.
extern const char* const kHoldTimes[8];

} // namespace grad

class TGradationPage : public QScrollArea {
    Q_OBJECT
  public:
    // `image` is the panel's register image (indexed by register); `changed`
    // takes a register and its new byte.
    TGradationPage(std::span<uint8_t> image, std::function<void(uint8_t, uint8_t)> changed,
                   QWidget* parent);

    // Every control from the image (after the second read block).
    void showImage();

  private:
    // One control and the bits of its register it stands for.
    struct Field {
        QWidget* control;
        uint8_t reg;
        int shift;
        int width;
        QString on; // check boxes: the captions by state
        QString off;
    };
    void check(QWidget* parent, QGridLayout* grid, int row, const char* name, uint8_t reg, int bit,
               const QString& on, const QString& off, const QString& start);
    void list(QWidget* parent, QGridLayout* grid, int row, const QString& label,
              const QString& name, uint8_t reg, int shift, int width, const QStringList& items);
    void spin(QWidget* parent, QGridLayout* grid, int row, const QString& label,
              const QString& name, uint8_t reg, int shift, int width, bool hex);
    void fieldChanged(const Field& field);
    int controlValue(const Field& field) const;
    QGroupBox* box(const QString& title, QGridLayout*& grid);

    std::span<uint8_t> image_;
    std::function<void(uint8_t, uint8_t)> changed_;
    std::vector<Field> fields_;
    QWidget* body_ = nullptr;
};
