#pragma once

#include <QDate>
#include <QString>

namespace knuspolin {

// What the highscore check at the end of a game asks of the window: the
// name-entry dialog (362), the "&Highscorer ..." command (40012) that shows
// the table, and the user's date. The window implements it with its widgets;
// tests and the simulator answer it.
class HighscoreDialogs {
public:
    virtual ~HighscoreDialogs() = default;

    // Dialog 362, modal, shown with highscoreCongratulation(rank, score)
    // (game/highscores.h). It cannot be cancelled; the result is the name as
    // typed, without the leading space the table adds.
    virtual QString askForName(int rank, int score) = 0;
    // The "&Highscorer ..." command as if sent to the main window: cue 270,
    // the table dialog (358), cue 270, resume.
    virtual void runHighscoreCommand() = 0;
    // Today in the user's calendar, for a new entry's date.
    virtual QDate today() = 0;
    // Told after every check with the rank entered, 0 for none; for records.
    virtual void highscoreChecked(int rank) { (void)rank; }
};

// For a game run without a window: no name is asked (an empty name is
// stored), no table is shown, the date is the system's.
class SilentHighscoreDialogs final : public HighscoreDialogs {
public:
    QString askForName(int, int) override { return QString(); }
    void runHighscoreCommand() override {}
    QDate today() override { return QDate::currentDate(); }
};

}  // namespace knuspolin
