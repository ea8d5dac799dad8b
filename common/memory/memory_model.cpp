/*
 * Maps a flat byte address to a row and column of 16 cells and back, reads each cell's text from
 * the shared image when asked, and writes edits through the image. Because both grid models listen
 * to the same image, an edit in either grid reaches the other through the image's changed signal,
 * which is turned into dataChanged over whole rows.
 */
#include "common/memory/memory_model.h"

#include "common/memory/hex_text.h"
#include "common/memory/memory_image.h"

MemoryGridModel::MemoryGridModel(MemoryImage* image, Kind kind, QObject* parent)
    : QAbstractTableModel(parent), image_(image), kind_(kind) {
    connect(image_, &MemoryImage::changed, this, &MemoryGridModel::imageChanged);
}

QModelIndex MemoryGridModel::indexOf(std::size_t address) const {
    if (address >= image_->size()) return {};
    // Address 0x123 lands at row 0x12, column 3.
    return index(static_cast<int>(address / kColumns), static_cast<int>(address % kColumns));
}

int MemoryGridModel::rowCount(const QModelIndex& parent) const {
    // Integer division: a size that is not a multiple of 16 leaves its last partial row out.
    return parent.isValid() ? 0 : static_cast<int>(image_->size() / kColumns);
}

int MemoryGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant MemoryGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        // Roles other than display and edit end here: every cell is centred, and every other role
        // is empty.
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        return {};
    }
    const std::size_t a = address(index);
    if (a >= image_->size()) return {};
    const uint8_t b = image_->at(a);
    if (kind_ == Kind::Hex) return QString::fromLatin1(memfile::hexByte(b).c_str(), 2);
    return QString(QChar::fromLatin1(memfile::asciiCell(b)));
}

QVariant MemoryGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) return QString::number(section, 16).toUpper();
    return QString::number(section, 16).toUpper();
}

Qt::ItemFlags MemoryGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (kind_ == Kind::Hex) f |= Qt::ItemIsEditable;
    return f;
}

bool MemoryGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const std::size_t a = address(index);
    if (a >= image_->size()) return false;
    const QString text = value.toString();
    if (kind_ == Kind::Ascii) {
        if (text.isEmpty()) return false;
        image_->set(a, asciiKeyByte(text.front()));
        return true;
    }
    // Padding comes before parsing, so an empty edit becomes FF and "7" becomes 07; a parsed value
    // above 0xFF is refused and the image is left unchanged.
    const std::optional<uint32_t> v = memfile::parseHex(memfile::padHexCell(text.toStdString()));
    if (!v || *v > 0xFF) return false;
    image_->set(a, static_cast<uint8_t>(*v));
    return true;
}

void MemoryGridModel::imageChanged(std::size_t first, std::size_t last) {
    // Whole rows: a range that wraps a row is not a rectangle of cells.
    emit dataChanged(index(static_cast<int>(first / kColumns), 0),
                     index(static_cast<int>(last / kColumns), kColumns - 1));
}

uint8_t asciiKeyByte(QChar c) {
    // Codes 0..255 are kept as Latin-1 bytes, e.g. 'é' gives 0xE9; a character such as '€' gives
    // '?'.
    return c.unicode() > 0xFF ? uint8_t('?') : uint8_t(c.unicode());
}
