#pragma once

#include "app/dialog_layout.h"

#include <array>

class QLabel;
class QLineEdit;

namespace knuspolin {

class SettingsStore;

// "S U P E R ! ! !": congratulates on rank 1..5 and asks for the name. It
// cannot be cancelled: Escape and the close box do nothing; OK (or Enter)
// closes it. The name is only as long as the field is wide.
class NameEntryDialog final : public GameDialog {
public:
    NameEntryDialog(QWidget* owner, const ScreenMetrics& screen, int rank, int score);
    void reject() override;
    QString name() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* edit_;
};

// The table of the five best: names, dates and points, under the HIGHSCORER
// picture; "Highscorer löschen" empties it after a Yes to the question. Any
// other button, Enter and Escape close it.
class HighscoreDialog final : public GameDialog {
public:
    HighscoreDialog(QWidget* owner, const ScreenMetrics& screen, SettingsStore& store);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showTable();
    void askToReset();

    SettingsStore& store_;
    std::array<QLabel*, 5> names_{};
    std::array<QLabel*, 5> dates_{};
    std::array<QLabel*, 5> points_{};
};

}  // namespace knuspolin
