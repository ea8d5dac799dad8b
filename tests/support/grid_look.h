#pragma once
// How a memory grid's cell looks on the screen: drawn as a plain cell of the
// same text, or with a highlight.

#include "common/memory/memory_model.h"
#include "common/memory/memory_views.h"

#include <QApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QTest>

#include <cstddef>

namespace grid_look {

// Clicks a grid's cell as the user does, scrolled into view first.
inline void clickCell(MemoryGridView* grid, std::size_t address) {
    const QModelIndex cell = grid->gridModel()->indexOf(address);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

// The cell as the grid draws it now.
inline QImage drawnCell(MemoryGridView* grid, std::size_t address) {
    QApplication::processEvents();
    const QRect cell = grid->visualRect(grid->gridModel()->indexOf(address));
    return grid->viewport()->grab(cell).toImage();
}

// Whether a cell is drawn as another cell of the same text that nothing
// selects: no highlight, no focus frame.
inline bool drawnPlain(MemoryGridView* grid, std::size_t address, std::size_t plain) {
    return drawnCell(grid, address) == drawnCell(grid, plain);
}

inline bool selected(MemoryGridView* grid, std::size_t address) {
    return grid->selectionModel()->isSelected(grid->gridModel()->indexOf(address));
}

} // namespace grid_look
