#pragma once
// The supply-current warning shown before a target supply is switched on.

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class TdlgWarning : public QDialog {
    Q_OBJECT
  public:
    // showWarning: the program's switch that OK sets from the check box.
    // withCancel: the I2C program offers Cancel as well.
    TdlgWarning(bool* showWarning, bool withCancel, QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox* chbShow = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

  public slots:
    void OKBtnClick();

  private:
    bool* showWarning_;
};
