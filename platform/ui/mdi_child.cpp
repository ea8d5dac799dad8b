#include "platform/ui/mdi_child.h"

#include "platform/ui/quit_refusal.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace ui {

QMdiArea* newMdiArea(QWidget* parent) {
    auto* area = new QMdiArea(parent);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return area;
}

QPoint childPosition(QSize viewport, QSize child, int open, int step) {
    if (step <= 0 || open <= 0) return {0, 0};
    const int room = std::min(viewport.width() - child.width(), viewport.height() - child.height());
    if (room < step) return {0, 0};
    const int places = room / step + 1;
    const int k = open % places;
    return {k * step, k * step};
}

QMdiSubWindow* addMdiChild(QMdiArea* area, QWidget* panel, bool maximized) {
    int open = 0;
    for (const QMdiSubWindow* other : area->subWindowList())
        if (other->isVisible() && !other->isMinimized() && !other->isMaximized()) ++open;
    QMdiSubWindow* child = area->addSubWindow(panel);
    // Closing releases the panel once the current event has been handled.
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWindowTitle(panel->windowTitle());
    if (maximized) {
        child->showMaximized();
    } else {
        // The area would place a child larger than itself partly outside,
        // where neither the user nor the scroll bars can reach it.
        child->adjustSize();
        const int step = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
        child->move(childPosition(area->viewport()->size(), child->size(), open, step));
        child->show();
    }
    child->raise();
    area->setActiveSubWindow(child);
    return child;
}

namespace {

// The children from the last to the first, each dropped from view once it
// is gone: a question's message box lets events run meanwhile.
QList<QPointer<QMdiSubWindow>> lastToFirst(const QMdiArea* area) {
    QList<QPointer<QMdiSubWindow>> children;
    const QList<QMdiSubWindow*> list = area->subWindowList();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        children.append(*it);
    return children;
}

void closeEach(const QList<QPointer<QMdiSubWindow>>& children) {
    for (const QPointer<QMdiSubWindow>& child : children)
        if (child) child->close();
}

// The questions the Exit under way has asked; their windows close without
// asking again.
std::vector<const CloseQuestion*> answeredQuestions;

} // namespace

void minimizeAll(QMdiArea* area) {
    for (const QPointer<QMdiSubWindow>& child : lastToFirst(area))
        child->showMinimized();
}

bool closeAll(QMdiArea* area) {
    closeEach(lastToFirst(area));
    return area->subWindowList().isEmpty();
}

bool CloseQuestion::settledToClose(QCloseEvent* event) {
    const auto& answered = answeredQuestions;
    if (std::find(answered.begin(), answered.end(), this) != answered.end()) return true;
    const QuitRefusal whileAsked;
    if (askToClose()) return true;
    event->ignore();
    return false;
}

bool closeAllOrNone(QMdiArea* area) {
    const QuitRefusal whileExiting;
    const QList<QPointer<QMdiSubWindow>> children = lastToFirst(area);
    std::vector<const CloseQuestion*> asked;
    for (const QPointer<QMdiSubWindow>& child : children) {
        auto* question = child ? dynamic_cast<CloseQuestion*>(child->widget()) : nullptr;
        if (!question) continue;
        if (!question->askToClose()) return false;
        asked.push_back(question);
    }
    // Closing runs no question, so no other Exit can start meanwhile.
    answeredQuestions = std::move(asked);
    closeEach(children);
    answeredQuestions.clear();
    return area->subWindowList().isEmpty();
}

namespace {

// Hooks the child's activation as the panel enters it, before the child is
// shown and activated, so that the first activation counts too.
class ActivationHook : public QObject {
  public:
    ActivationHook(QWidget* panel, std::function<void()> activated)
        : QObject(panel), panel_(panel), activated_(std::move(activated)) {
        panel->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != panel_ || event->type() != QEvent::ParentChange) return false;
        if (auto* child = qobject_cast<QMdiSubWindow*>(panel_->parentWidget())) {
            panel_->removeEventFilter(this);
            connect(child, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates before, Qt::WindowStates now) {
                        if ((now & Qt::WindowActive) && !(before & Qt::WindowActive)) activated_();
                    });
        }
        return false;
    }

  private:
    QWidget* panel_;
    std::function<void()> activated_;
};

} // namespace

void onActivation(QWidget* panel, std::function<void()> activated) {
    new ActivationHook(panel, std::move(activated));
}

} // namespace ui
