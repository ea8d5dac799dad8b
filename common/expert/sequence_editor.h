#pragma once
// The sequence editor both expert modes share: 64 cells for the message
// numbers of the send sequence, or one for each item of a longer sequence a
// file brought, so that none is dropped unseen. Closing drops empty and zero
// cells, refuses a number above 64 (the editor stays open and nothing
// changes), writes one-digit numbers with a leading zero and stores the rest
// in the expert-mode window that is open, if any. It is created once and then hidden and shown; its
// cells stay between showings.

#include <QDialog>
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

  public slots:
    void btnCloseClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormShow();

    std::function<SequenceTarget*()> target_;
};

} // namespace expert
