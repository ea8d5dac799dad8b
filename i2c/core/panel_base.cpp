#include "i2c/core/panel_base.h"

#include "i2c/core/main.h"
#include "platform/ui/mdi_child.h"

#include <QMdiArea>
#include <QMdiSubWindow>

TPanelForm::TPanelForm(QWidget* parent) : QWidget(parent) {}

TPanelForm::~TPanelForm() {
    FormDestroy();
}

void TPanelForm::showAsChild() {
    if (frmMain && frmMain->mdiArea) {
        QMdiArea* area = frmMain->mdiArea;
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* activated) {
            if (activated && activated == frame_) FormActivate();
        });
        frame_ = ui::addMdiChild(area, this);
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
        if (frmMain && frmMain->mdiArea) frmMain->mdiArea->setActiveSubWindow(frame_);
    } else {
        show();
        raise();
    }
}

int TPanelForm::MDIChildCount() {
    if (!frmMain || !frmMain->mdiArea) return 0;
    return static_cast<int>(frmMain->mdiArea->subWindowList().size());
}

void TPanelForm::FormActivate() {
    if (frmMain) frmMain->ResetWarning();
}

void TPanelForm::FormClose() {
    if (frame_)
        frame_->close();
    else
        close();
}

void TPanelForm::FormDestroy() {
    if (unsetFormVariable_) unsetFormVariable_();
    // The main window is going too: it has nothing left to update.
    if (!frmMain || !frmMain->mdiArea) return;
    frmMain->ResetWarning();
    // The list may or may not hold this form's window by now; count the others.
    int others = 0;
    for (QMdiSubWindow* w : frmMain->mdiArea->subWindowList())
        if (w != frame_) ++others;
    if (others == 0) frmMain->DisableMenus();
}
