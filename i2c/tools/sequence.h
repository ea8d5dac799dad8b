#pragma once
// The sequence editor of the I2C expert mode: 64 cells for the message numbers
// of the send sequence. OK drops empty and zero cells, refuses numbers above
// 64, and stores the rest in the expert-mode window that is open, if any. It is
// created once and then hidden and shown; its cells stay between showings.

#include <QDialog>

class QGroupBox;
class QPushButton;
class QTableWidget;

class TfrmSequenceEditor : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmSequenceEditor(QWidget* parent = nullptr);
    ~TfrmSequenceEditor() override;

    QGroupBox* grpSequencer = nullptr;
    QTableWidget* grdSequencer = nullptr;
    QPushButton* btnClose = nullptr;

  public slots:
    void btnCloseClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormShow();
};

extern TfrmSequenceEditor* frmSequenceEditor;
