#pragma once
// The panel of the PCA9955A 16-channel constant-current LED driver, with its
// gradation page. A new panel opens on every click; each keeps its own image.

#include "i2c/core/shared_buffers.h"
#include "i2c/panels/led/current_driver_panel.h"

class TGradationPage;

class TfrmPCA9955A : public TCurrentDriverPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9955A(QWidget* parent = nullptr);

    TGradationPage* gradation = nullptr;

  protected:
    QWidget* buildOwnPage(QWidget* parent) override;
    void showSecondBlock() override;
};
extern TfrmPCA9955A* frmPCA9955A;
