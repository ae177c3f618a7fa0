#pragma once

#include "app/dialog_layout.h"

class QAbstractButton;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace knuspolin {

class SettingsStore;

// "Animationsgeschwindigkeit": the pills' turning speed, 0..5. However it is
// closed (OK, Enter, Escape, the close box) it stores the position shown and
// returns it.
class AnimSpeedDialog final : public GameDialog {
public:
    AnimSpeedDialog(QWidget* owner, const ScreenMetrics& screen, SettingsStore& store);
    void done(int result) override;

private:
    SettingsStore& store_;
    QSlider* slider_;
};

// "Erscheinungsbild": normal or big pills, the figure with or without its
// shadow. OK stores both choices; Escape and the close box store nothing. The
// result is always 0: the caller reads the choices back from the store.
class AppearanceDialog final : public GameDialog {
public:
    AppearanceDialog(QWidget* owner, const ScreenMetrics& screen, SettingsStore& store);
    void accept() override;
    void reject() override;

private:
    QRadioButton* addRadio(const QString& text, QRect unitsRect);
    void addPicture(int pictureId, QPoint unitsAt);

    SettingsStore& store_;
    QRadioButton* normalPills_;
    QRadioButton* bigPills_;
    QRadioButton* withoutShadow_;
    QRadioButton* withShadow_;
};

// "Intelligenz der Geister", 1..4. OK stores the position and returns 1;
// "Abbruch" (the default button, so Enter cancels), Escape and the close box
// return 0 and store nothing.
class IntelligenceDialog final : public GameDialog {
public:
    IntelligenceDialog(QWidget* owner, const ScreenMetrics& screen, SettingsStore& store);
    void accept() override;
    void reject() override;

private:
    SettingsStore& store_;
    QSlider* slider_;
};

// "Spielgeschwindigkeit": the delay per tick, 0..50 ms, and MODE X. OK is the
// only way out: it stores both and returns the delay; Escape and the close box
// do nothing. MODE X is refused on a screen narrower than 950 pixels.
class SpeedDialog final : public GameDialog {
public:
    SpeedDialog(QWidget* owner, const ScreenMetrics& screen, SettingsStore& store);
    void accept() override;
    void reject() override;

private:
    void showDelay(int ms);
    void checkModeX(bool checked);

    SettingsStore& store_;
    QSlider* slider_;
    QLabel* delay_;
    QPushButton* modeX_;
};

// The delay as the speed dialog shows it.
QString delayText(int ms);

}  // namespace knuspolin
