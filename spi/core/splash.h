#pragma once
// The SPI program's quick-start window, shown at start while its setting asks
// for it.

#include "common/dialogs/quick_start.h"

namespace serevo {

class TfrmSplash : public QuickStartWindow {
    Q_OBJECT
  public:
    // Shown at once as an MDI child of the area.
    explicit TfrmSplash(QMdiArea* area);
    ~TfrmSplash() override;

  private:
    void FormCreate();
};

extern TfrmSplash* frmSplash;

} // namespace serevo
