#pragma once

#include "app/dialog_layout.h"

namespace knuspolin {

// The title picture with the version, as a popup of exactly its size without
// caption or button: any mouse button closes it, the keyboard does not.
class AboutDialog final : public GameDialog {
public:
    AboutDialog(QWidget* owner, const ScreenMetrics& screen);
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace knuspolin
