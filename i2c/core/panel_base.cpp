#include "i2c/core/panel_base.h"

#include "i2c/core/panel_host.h"
#include "platform/ui/mdi_child.h"

#include <QMdiArea>
#include <QMdiSubWindow>

TPanelForm::TPanelForm(QWidget* parent) : QWidget(parent) {}

TPanelForm::~TPanelForm() {
    FormDestroy();
}

void TPanelForm::runCommand(const std::function<void()>& transfers) {
    const uint8_t status = command_.run(transfers).status();
    if (PanelHost* host = panelHost()) host->ErrorMessage(status);
}

void TPanelForm::showAsChild(bool maximized) {
    if (QMdiArea* area = panelHost() ? panelHost()->panelArea() : nullptr) {
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* activated) {
            if (!activated) return;
            if (activated == frame_)
                FormActivate();
            else
                FormDeactivate();
        });
        frame_ = ui::addMdiChild(area, this, maximized);
        // It came to the front before frame_ was known to the handler above.
        FormActivate();
        return;
    }
    bringToFront();
}

void TPanelForm::bringToFront() {
    if (frame_) {
        frame_->show();
        frame_->raise();
        if (QMdiArea* area = panelHost() ? panelHost()->panelArea() : nullptr)
            area->setActiveSubWindow(frame_);
    } else {
        show();
        raise();
    }
}

int TPanelForm::MDIChildCount() {
    QMdiArea* area = panelHost() ? panelHost()->panelArea() : nullptr;
    return area ? static_cast<int>(area->subWindowList().size()) : 0;
}

void TPanelForm::FormActivate() {
    if (maximiseOnActivation_ && frame_ && !frame_->isMaximized()) frame_->showMaximized();
    if (PanelHost* host = panelHost()) host->ResetWarning();
}

void TPanelForm::FormClose() {
    if (frame_)
        frame_->close();
    else
        close();
}

void TPanelForm::closeAllPanels() {
    PanelHost* host = panelHost();
    QMdiArea* area = host ? host->panelArea() : nullptr;
    if (!area) return;
    const bool none = ui::closeAll(area);
    host->ResetWarning();
    // A window that refused keeps the Window items.
    if (none) host->DisableMenus();
}

void TPanelForm::exitProgram() {
    PanelHost* host = panelHost();
    // A Cancel on any window's question keeps the program and every window.
    if (QMdiArea* area = host ? host->panelArea() : nullptr; area && ui::closeAllOrNone(area))
        area->window()->close();
}

void TPanelForm::FormDestroy() {
    if (unsetFormVariable_) unsetFormVariable_();
    // The main window is going too: it has nothing left to update.
    PanelHost* host = panelHost();
    QMdiArea* area = host ? host->panelArea() : nullptr;
    if (!area) return;
    host->ResetWarning();
    // The list may or may not hold this form's window by now; count the others.
    int others = 0;
    for (QMdiSubWindow* w : area->subWindowList())
        if (w != frame_) ++others;
    if (others == 0) host->DisableMenus();
}
