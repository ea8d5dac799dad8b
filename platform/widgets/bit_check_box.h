#pragma once
// A check box that carries a number of its own (the bit mask of the bit it
// shows). Only a user's click raises `clicked`; setting the state from code
// raises nothing the panels listen to.

#include <QCheckBox>

namespace widgets {

class BitCheckBox : public QCheckBox {
    Q_OBJECT
  public:
    explicit BitCheckBox(QWidget* parent = nullptr);

    int Tag = 0;

    // The grayed, undecided look of a box whose bit has not been read yet.
    void setGrayed(const QString& caption);
    bool grayed() const { return checkState() == Qt::PartiallyChecked; }
    // Checked or unchecked with the caption of that state (never grayed).
    void show(bool checked, const QString& caption);
};

} // namespace widgets
