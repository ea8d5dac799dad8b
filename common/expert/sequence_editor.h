#pragma once
// The sequence editor both expert modes share: 64 cells for the message
// numbers of the send sequence, or one for each item of a longer sequence a
// file brought, so that none is dropped unseen. Closing drops empty and zero
// cells, refuses a number above 64 (the editor stays open and nothing
// changes), writes one-digit numbers with a leading zero and stores the rest
// in the expert-mode window whose sequence it showed, marking that window's
// table changed when the sequence differs. It is created once and then hidden
// and shown; its cells stay between showings. It never stores into a table
// other than the one it showed: when the window opens another table or a new
// window takes the old one's place, an open editor shows that table's
// sequence instead. What is typed counts before anything replaces it: Open
// and its window's close take it first, as OK does, so that the window's
// "Save changes?" covers it; the editor goes with its window and never stays
// on screen for a window that has gone. New keeps the window's sequence, and
// so the cells typed for it.

#include <QDialog>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QGroupBox;
class QPushButton;
class QTableWidget;

namespace expert {

// What the editor edits: the sequence of an expert-mode window.
class SequenceTarget {
  public:
    virtual QString sequenceText() const = 0;
    virtual void setSequence(const std::vector<uint32_t>& items) = 0;
    // The window's table now has changes not saved.
    virtual void markChanged() = 0;

  protected:
    ~SequenceTarget() = default;
};

class SequenceEditor : public QDialog {
    Q_OBJECT
  public:
    // target: the window open now, or null; asked each time, since the window
    // may close while the editor stays.
    SequenceEditor(QWidget* parent, const QString& closeCaption,
                   std::function<SequenceTarget*()> target);

    QGroupBox* grpSequencer = nullptr;
    QTableWidget* grdSequencer = nullptr;
    QPushButton* btnClose = nullptr;

    // `target` now holds another table and sequence (a new window, or a file
    // opened in the window): an open editor shows its sequence, an empty one
    // as empty cells, and stores into it. A hidden editor loads the sequence
    // when it is shown.
    void follow(SequenceTarget* target);

    // Before `target`'s window closes: an open editor showing its sequence
    // stores its cells as OK does (a cell still being edited too) and hides.
    // False, after its message, when it refuses (a number above 64): the
    // editor keeps its cells and the window must stay.
    bool closeBefore(SequenceTarget* target);
    // Before `target`'s window opens another table: the same, but the editor
    // stays open to show the sequence that follows.
    bool takeBefore(SequenceTarget* target);

  public slots:
    void btnCloseClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormShow();
    void showSequence(const QString& sequence);
    // Stores the cells into the window shown, then hides when asked; false
    // (after its message) when a number is above 64.
    bool store(bool hideAfter);
    bool shows(SequenceTarget* target) const;

    std::function<SequenceTarget*()> target_;
    // The window whose sequence the cells show; null once it has closed.
    QPointer<QObject> shownFor_;
};

} // namespace expert
