#pragma once
// The one byte image of a memory panel. Both grids present it; every change
// goes through here so that both repaint the cells it touched.

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class MemoryImage : public QObject {
    Q_OBJECT
  public:
    // A new image reads 0xFF throughout.
    explicit MemoryImage(std::size_t size, QObject* parent = nullptr);

    std::size_t size() const { return bytes_.size(); }
    uint8_t at(std::size_t address) const { return bytes_[address]; }
    std::span<const uint8_t> bytes() const { return bytes_; }

    // Out-of-range addresses are ignored.
    void set(std::size_t address, uint8_t value);
    // Bytes that would fall past the end are dropped.
    void setRange(std::size_t address, std::span<const uint8_t> values);
    // Takes a whole new image of the same size (the result of a load or an
    // operation); one of another size is refused and false returned.
    bool replace(std::vector<uint8_t>&& bytes);

  signals:
    // Addresses first..last (inclusive) changed.
    void changed(std::size_t first, std::size_t last);

  private:
    std::vector<uint8_t> bytes_;
};
