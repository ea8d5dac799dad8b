#pragma once
// The quick-start window a program shows at start: its first steps and a check
// box for showing it again next time. An MDI child of the main window that
// frees itself when closed or when another window takes the activation.

#include <QWidget>

class QCheckBox;
class QMdiArea;
class QMdiSubWindow;
class QPlainTextEdit;

class QuickStartWindow : public QWidget {
    Q_OBJECT
  public:
    // lines: the memo's text; showAgain: the program's switch that the check box
    // sets (it must outlive the window). Shown in the area at once.
    QuickStartWindow(QMdiArea* area, const QStringList& lines, bool* showAgain);

    QPlainTextEdit* memSplash = nullptr;
    QCheckBox* chbShow = nullptr;

  public slots:
    void chbShowClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormDeactivate(QMdiSubWindow* activated);

    bool* showAgain_;
    QMdiSubWindow* frame_ = nullptr;
    bool centred_ = false;
};
