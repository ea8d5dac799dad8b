#pragma once
// A one-line edit that lets in, of whatever is typed, pasted (keys, context
// menu, middle button), dropped or committed by an input method, only what its
// filter keeps, and filters it before the edit takes it. So the edit's maximum
// length counts only characters that stay, and Undo and Redo keep working,
// which a validator rewriting the text would clear. A paste or a drop is one
// undo step of its own, apart from the typing before and after it. A drop is
// answered by what the edit takes of it (drop_answer.h): the drag source
// deletes a moved text only when the edit took all of it, and a drop it takes
// nothing of changes nothing here. Ctrl+Y redoes wherever the system binds
// Redo to other keys.

#include "platform/widgets/drop_answer.h"

#include <QClipboard>
#include <QLineEdit>
#include <QString>

namespace widgets {

class FilteredLineEdit : public QLineEdit {
    Q_OBJECT
  public:
    // What of a text the edit takes; it may only drop characters.
    using Filter = TextFilter;

    FilteredLineEdit(Filter filter, QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void pasteFrom(QClipboard::Mode mode);
    void endUndoStep();

    Filter filter_;
};

} // namespace widgets
