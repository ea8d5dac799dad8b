#pragma once
// The quick-start window shown at start: a few first steps and whether to
// show it again next time.

#include <QWidget>

class QCheckBox;
class QPlainTextEdit;
class QMdiSubWindow;

class TfrmSplash : public QWidget {
    Q_OBJECT
  public:
    // Creates the window as an MDI child of the main window and shows it.
    explicit TfrmSplash(QWidget* parent = nullptr);
    ~TfrmSplash() override;

    QPlainTextEdit* memSplash = nullptr;
    QCheckBox* chbShow = nullptr;

  public slots:
    void chbShowClick();

  private:
    void FormCreate();
    void FormDeactivate(QMdiSubWindow* activated);
    QMdiSubWindow* frame_ = nullptr;
};

extern TfrmSplash* frmSplash;
