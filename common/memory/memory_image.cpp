/*
 * Keeps the image's bytes at the size set at construction and announces every change as an
 * inclusive address range, so each connected grid model repaints only the cells that changed.
 */
#include "common/memory/memory_image.h"

#include "common/memory/image_codecs.h"

#include <algorithm>

MemoryImage::MemoryImage(std::size_t size, QObject* parent)
    : QObject(parent), bytes_(memfile::reserveImage(size)) {
    bytes_.resize(size, 0xFF);
}

void MemoryImage::set(std::size_t address, uint8_t value) {
    if (address >= bytes_.size()) return;
    bytes_[address] = value;
    emit changed(address, address);
}

void MemoryImage::setRange(std::size_t address, std::span<const uint8_t> values) {
    if (address >= bytes_.size() || values.empty()) return;
    const std::size_t n = std::min(values.size(), bytes_.size() - address);
    std::copy_n(values.begin(), n, bytes_.begin() + static_cast<std::ptrdiff_t>(address));
    // n is at least 1 here; e.g. address 0xFFE with five values in a 0x1000-byte image copies two
    // bytes and reports 0xFFE..0xFFF.
    emit changed(address, address + n - 1);
}

bool MemoryImage::replace(std::vector<uint8_t>&& bytes) {
    if (bytes.size() != bytes_.size()) return false;
    bytes_ = std::move(bytes);
    if (!bytes_.empty()) emit changed(0, bytes_.size() - 1);
    return true;
}
