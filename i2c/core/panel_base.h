#pragma once
// What every panel and tool window does towards the main window: it lives in
// an MDI child window, clears the message item when it comes to the front, is
// freed when closed, and on the way out clears the message item, unsets its
// unit's form variable and, when it was the last child, switches the window
// items off.

#include "common/adapter/transfer.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QMdiSubWindow;

class TPanelForm : public QWidget {
    Q_OBJECT
  public:
    // The items "Close All" and "Exit" of a panel's own File menu: every MDI
    // child closed from the last to the first, then the message item cleared
    // and the window items off, or the program ended.
    static void closeAllPanels();
    static void exitProgram();

    explicit TPanelForm(QWidget* parent = nullptr);
    ~TPanelForm() override;

    // The MDI child window that holds the form (null outside the main window).
    QMdiSubWindow* subWindow() const { return frame_; }
    // Shows the form and brings it to the front.
    void bringToFront();

    // The main window's children, counting one whose destruction is under way.
    static int MDIChildCount();

  protected:
    // The unit's form variable, unset when this form goes (a per-click form
    // unsets it whichever instance goes).
    template <typename Form> void bindFormVariable(Form*& variable) {
        unsetFormVariable_ = [&variable] { variable = nullptr; };
    }
    // Puts the form into an MDI child window of the main window and shows it,
    // maximised when asked; the end of every panel's constructor.
    void showAsChild(bool maximized = false);
    // Every activation maximises the form again, also after the user restored
    // it; call before showAsChild.
    void maximiseOnActivation() { maximiseOnActivation_ = true; }

    // The command a handler runs now: the transfers it sets off on the way (a
    // value it shows that Auto Write sends back to the chip) add their status.
    transfer::Command command_;
    // Runs a handler's transfers as one command and shows its first failure
    // in the main window: a later success never covers it.
    void runCommand(const std::function<void()>& transfers);

    virtual void FormActivate();
    // Another panel came to the front (a message box taking the focus is no
    // change of panel); nothing by default.
    virtual void FormDeactivate() {}
    void FormClose();

  private:
    void FormDestroy();

    QMdiSubWindow* frame_ = nullptr;
    bool maximiseOnActivation_ = false;
    std::function<void()> unsetFormVariable_;
};
