#pragma once
// The main windows' MDI area and the one way a panel gets into it: in a child
// window that frees itself when closed, carries the panel's title, comes to the
// front and opens in view.

#include <QPoint>
#include <QSize>

#include <functional>

class QCloseEvent;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace ui {

// An MDI area that shows scroll bars when a child reaches beyond it.
QMdiArea* newMdiArea(QWidget* parent);

QMdiSubWindow* addMdiChild(QMdiArea* area, QWidget* panel, bool maximized = false);

// Calls `activated` each time the MDI child that `panel` is put into becomes
// the active one, its first activation included. Set up in the panel's
// constructor, before the panel enters its child.
void onActivation(QWidget* panel, std::function<void()> activated);

// The Window menu's "Minimize All": every child, from the last to the first.
void minimizeAll(QMdiArea* area);
// Asks every child to close, from the last to the first. True when none is
// left; a child may refuse (unsaved data kept at the user's word).
bool closeAll(QMdiArea* area);

// A window whose closing may need the user's word (unsaved data, a transfer
// under way) or that may refuse to close (polling): every child whose close
// event may refuse is one, so that Exit finds each refusal before it closes
// anything. askToClose asks it without closing (showing any message of its
// refusal); false keeps the window. The window's close event asks through
// settledToClose, which does not ask again what the Exit under way has asked
// already, and ignores the event when the window stays. A quit request that
// arrives while the question is open is refused: the answer decides.
class CloseQuestion {
  public:
    virtual bool askToClose() = 0;
    bool settledToClose(QCloseEvent* event);

  protected:
    ~CloseQuestion() = default;
};

// Exit: asks every child's question first, from the last child to the first,
// and closes none when one refuses, so that a Cancel leaves every window as it
// was. Otherwise closes every child, last to first. True when none is left.
// A quit request that arrives meanwhile is refused: this Exit answers it.
bool closeAllOrNone(QMdiArea* area);
// Where a new child of `child` size opens in a viewport of `viewport` size
// when `open` children are open already: cascaded by `step` from the top-left
// corner, starting over at the corner when the next place would reach beyond
// the viewport; at the corner when it is larger than the viewport.
QPoint childPosition(QSize viewport, QSize child, int open, int step);

} // namespace ui
