/*
 * Backs the hex and ASCII grids of a memory panel, and setGridModel picks the behaviour from the
 * model's kind. A hex model gets a HexCellDelegate and edit triggers. An ASCII model gets no
 * editor; keyPressEvent writes each printable key straight into the model's image and emits
 * asciiTyped. The delegate keeps its open editor, the edited cell and that cell's text from before
 * the edit. cellEditor and commitEdit reach the editor through it, and closeEditor has it revert
 * when Qt ends an edit with RevertModelCache.
 */
#include "common/memory/memory_views.h"

#include "common/memory/memory_image.h"
#include "common/memory/memory_model.h"
#include "platform/widgets/drop_answer.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace {

// Upper-cases what is typed and takes only hex digits, at most two.
class HexCellValidator : public QValidator {
  public:
    using QValidator::QValidator;
    // Upper-cases in place before checking, so the editor shows capitals. A space passes too, so
    // text such as "A " is Acceptable and the edit lambda trims it; empty text is also Acceptable.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        if (input.size() > 2) return Invalid;
        for (const QChar c : input)
            if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) && c != u' ')
                return Invalid;
        // Nothing is ever Intermediate: text that passes is taken as it stands.
        return Acceptable;
    }
};

} // namespace

QWidget* HexCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setMaxLength(2);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignCenter);
    editor->setValidator(new HexCellValidator(editor));
    widgets::answerDropsByTake(editor);
    // createEditor is const, but the lambda must emit the delegate's signal, so a non-const
    // pointer serves as emitter and connection context.
    auto* self = const_cast<HexCellDelegate*>(this);
    // A persistent index follows the cell, or turns invalid, if rows change while the editor is
    // open; the lambda checks this before writing.
    const QPersistentModelIndex cell(index);
    connect(editor, &QLineEdit::textEdited, self, [self, cell](const QString& text) {
        // Two digits make a byte: the ASCII grid shows it while the cell is edited.
        if (text.trimmed().size() >= 2 && cell.isValid()) {
            // cell.model() gives a const pointer, and setData needs a mutable one.
            auto* model = const_cast<QAbstractItemModel*>(cell.model());
            // Writes as soon as two digits stand, e.g. "3F"; a single digit reaches the model only
            // on commit.
            model->setData(cell, text.trimmed(), Qt::EditRole);
        }
        // Emitted for every edit, including one digit or an emptied cell.
        emit self->cellTextEdited();
    });
    // Fields are mutable so this const override can record them. editor_ is a QPointer, so it
    // reads null once the editor is deleted.
    editor_ = editor;
    cell_ = cell;
    // The text before any typing, which revert() writes back over the two-digit writes made while
    // typing.
    before_ = index.data(Qt::EditRole).toString();
    return editor;
}

void HexCellDelegate::revert() {
    // Nothing to undo if no editor is open, nothing was typed, or the cell's row is gone.
    // isModified is set by typing, not by setEditorData's setText.
    if (!editor_ || !editor_->isModified() || !cell_.isValid()) return;
    const_cast<QAbstractItemModel*>(cell_.model())->setData(cell_, before_, Qt::EditRole);
}

void HexCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // The editor is always the QLineEdit that createEditor made.
    auto* line = static_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    // Keeps what the user is typing when the model echoes it back.
    if (!line->isModified()) line->setText(text);
}

void HexCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    // The raw text goes to the model, possibly one digit or with a space; how it becomes a byte is
    // up to the model's setData.
    model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}

MemoryGridView::MemoryGridView(QWidget* parent) : QTableView(parent) {
    // Fixed 20-pixel rows and 23-pixel columns, so cells never stretch to the view's size.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setMinimumSectionSize(10);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(23);
    horizontalHeader()->setMinimumSectionSize(10);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);
}

MemoryGridModel* MemoryGridView::gridModel() const {
    // Null before any model is set; the cast holds only when the model came in through
    // setGridModel.
    return static_cast<MemoryGridModel*>(model());
}

void MemoryGridView::setGridModel(MemoryGridModel* model) {
    setModel(model);
    if (model->kind() == MemoryGridModel::Kind::Hex) {
        delegate_ = new HexCellDelegate(this);
        setItemDelegate(delegate_);
        setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                        QAbstractItemView::EditKeyPressed);
        verticalHeader()->setFixedWidth(30);
    } else {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Only the hex grid shows row headers.
        verticalHeader()->hide();
    }
}

QLineEdit* MemoryGridView::cellEditor() const {
    // Null unless the view is in EditingState and the delegate's editor still exists. An ASCII
    // grid has no delegate, so it always gets null.
    return delegate_ && state() == QAbstractItemView::EditingState ? delegate_->openEditor()
                                                                   : nullptr;
}

void MemoryGridView::commitEdit() {
    QLineEdit* editor = cellEditor();
    if (!editor) return;
    // commitData runs setModelData before the editor closes. NoHint leaves the current cell where
    // it is.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void MemoryGridView::setCurrentAddress(std::size_t address) {
    // An address with no cell gives an invalid index and changes nothing.
    const QModelIndex index = gridModel()->indexOf(address);
    if (!index.isValid()) return;
    setCurrentIndex(index);
    scrollTo(index);
}

void MemoryGridView::keyPressEvent(QKeyEvent* event) {
    // Ctrl and Alt combinations stay shortcuts. Shift does not count, so capital letters are typed
    // as bytes.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (gridModel() && gridModel()->kind() == MemoryGridModel::Kind::Ascii) {
        const QString text = event->text();
        // A printable character is the byte; control characters (Backspace,
        // Tab, Return, Escape, Delete) keep their grid meaning.
        if (!text.isEmpty() && text.front().isPrint() && currentIndex().isValid() && plain) {
            const std::size_t a = MemoryGridModel::address(currentIndex());
            // The byte goes into the image at once, with no editor and so nothing for revert() to
            // undo.
            gridModel()->image()->set(a, asciiKeyByte(text.front()));
            emit asciiTyped(a);
            event->accept();
            return;
        }
    } else if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && plain &&
               state() != EditingState && currentIndex().isValid()) {
        // Delete and Backspace start editing the cell with its text gone,
        // whether or not the platform gives the key a text.
        if (edit(currentIndex(), AnyKeyPressed, event)) {
            event->accept();
            return;
        }
    }
    // Navigation and every key not handled above get the table view's default handling.
    QTableView::keyPressEvent(event);
}

void MemoryGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // RevertModelCache is the hint for a cancelled edit (Escape). revert() runs only for the
    // delegate's own editor, and before the base class closes it, because revert() reads the
    // editor's isModified().
    if (hint == QAbstractItemDelegate::RevertModelCache && delegate_ &&
        editor == delegate_->openEditor())
        delegate_->revert();
    QTableView::closeEditor(editor, hint);
}
