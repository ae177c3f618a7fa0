#pragma once

#include "app/dialog_layout.h"

#include <functional>

class QLineEdit;

namespace knuspolin {

// "Paßworteingabe": asks for a level password. The result is the 0-based
// level index of a valid password, or -1 for "Abbruch", Escape and the close
// box. A wrong password is refused with a message and the dialog stays open,
// the text unchanged and the focus back in the field.
class PasswordDialog final : public GameDialog {
public:
    // levelOf: the level index a password stands for, -1 when it is invalid.
    PasswordDialog(QWidget* owner, const ScreenMetrics& screen, std::function<int(const QString&)> levelOf);
    void accept() override;
    void reject() override;

private:
    std::function<int(const QString&)> levelOf_;
    QLineEdit* edit_;
};

}  // namespace knuspolin
