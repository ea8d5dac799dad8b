#pragma once
// A table model over a memory image: 16 cells a row, the hex grid's cells as
// two upper-case hex digits with the row labels "0" ... "FFF", or the ASCII
// grid's cells as one character. Nothing is stored per cell.

#include <QAbstractTableModel>

class MemoryImage;

class MemoryGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum class Kind { Hex, Ascii };
    static constexpr int kColumns = 16;

    MemoryGridModel(MemoryImage* image, Kind kind, QObject* parent = nullptr);

    Kind kind() const { return kind_; }
    MemoryImage* image() const { return image_; }

    // Byte address of a cell, and the cell of an address.
    static std::size_t address(const QModelIndex& index) {
        return static_cast<std::size_t>(index.row()) * kColumns +
               static_cast<std::size_t>(index.column());
    }
    QModelIndex indexOf(std::size_t address) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Hex: the text with the padding rule ("" -> FF, "7" -> 07); text that is not
    // a byte in hex is refused. Ascii: the first character's code.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  private:
    void imageChanged(std::size_t first, std::size_t last);

    MemoryImage* image_;
    Kind kind_;
};

// Byte for a character typed into the ASCII grid: its code, or '?' for codes
// above 255.
uint8_t asciiKeyByte(QChar c);
