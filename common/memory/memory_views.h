#pragma once
// The two grid views of a memory panel: the hex grid, whose cells are edited in
// place (two hex digits, upper case), and the ASCII grid, where a typed
// character becomes the byte at once.

#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

class MemoryGridModel;

// In-place editor of a hex cell. Every text change is reported; two digits
// already go into the image so the ASCII grid follows while typing, and
// revert() puts back the cell's text from before the edit (Escape).
class HexCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

    // The editor open now, if any.
    QLineEdit* openEditor() const { return editor_; }
    void revert();

  signals:
    void cellTextEdited();

  private:
    mutable QPointer<QLineEdit> editor_;
    mutable QPersistentModelIndex cell_;
    mutable QString before_;
};

class MemoryGridView : public QTableView {
    Q_OBJECT
  public:
    explicit MemoryGridView(QWidget* parent = nullptr);

    MemoryGridModel* gridModel() const;
    void setGridModel(MemoryGridModel* model);

    // Commits a cell being edited (with the padding rule) and closes its editor.
    void commitEdit();
    // The in-place editor of a hex cell, while one is open.
    QLineEdit* cellEditor() const;
    HexCellDelegate* hexDelegate() const { return delegate_; }

    // Moves the current cell to an address and scrolls to it.
    void setCurrentAddress(std::size_t address);

  signals:
    // A character typed into the ASCII grid set a byte.
    void asciiTyped(std::size_t address);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

  private:
    HexCellDelegate* delegate_ = nullptr;
};
