#include "platform/widgets/drop_answer.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace widgets {

qsizetype takenAt(const QLineEdit& edit, int at, const QString& text) {
    const QString before = edit.text();
    const QString taken = text.left(std::max<qsizetype>(0, edit.maxLength() - before.size()));
    if (taken.isEmpty()) return 0;
    if (const QValidator* validator = edit.validator()) {
        QString after = before;
        after.insert(at, taken);
        int cursor = static_cast<int>(at + taken.size());
        if (validator->validate(after, cursor) == QValidator::Invalid) return 0;
    }
    return taken.size();
}

namespace {

// The answer to a drop of `offered` characters of which the edit takes `taken`.
Qt::DropAction answerTo(const QDropEvent& drop, qsizetype offered, qsizetype taken) {
    if (taken <= 0) return Qt::IgnoreAction;
    if (taken >= offered) return drop.proposedAction();
    // A source that offers no copy would delete what the edit left.
    return drop.possibleActions().testFlag(Qt::CopyAction) ? Qt::CopyAction : Qt::IgnoreAction;
}

void give(QDropEvent& drop, Qt::DropAction action) {
    drop.setDropAction(action);
    drop.setAccepted(action != Qt::IgnoreAction);
}

class DropAnswer : public QObject {
  public:
    DropAnswer(QLineEdit* edit, TextFilter filter)
        : QObject(edit), edit_(edit), filter_(std::move(filter)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        const bool drag = type == QEvent::DragEnter || type == QEvent::DragMove;
        if (watched != edit_ || (!drag && type != QEvent::Drop)) return false;
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* data = drop->mimeData();
        // What is no text gets the edit's own answer.
        if (edit_->isReadOnly() || !data || !data->hasText()) return false;
        const QString offered = data->text();
        const int at = edit_->cursorPositionAt(drop->position().toPoint());
        const qsizetype expected = takenAt(*edit_, at, filter_ ? filter_(offered) : offered);
        // Refused before the edit moves its cursor to the drop point. The edit
        // stays the drag's target, so that a move to where it takes text and
        // the drop still come here.
        if (answerTo(*drop, offered.size(), expected) == Qt::IgnoreAction) {
            give(*drop, Qt::IgnoreAction);
            if (type == QEvent::DragEnter) drop->accept();
            return true;
        }
        const qsizetype before = edit_->text().size();
        // The edit's own handling, past this filter.
        static_cast<QObject*>(edit_)->event(event);
        if (!drop->isAccepted()) return true;
        const qsizetype taken = drag ? expected : edit_->text().size() - before;
        give(*drop, answerTo(*drop, offered.size(), taken));
        return true;
    }

  private:
    QLineEdit* edit_;
    TextFilter filter_;
};

} // namespace

void answerDropsByTake(QLineEdit* edit, TextFilter filter) {
    edit->installEventFilter(new DropAnswer(edit, std::move(filter)));
}

} // namespace widgets
