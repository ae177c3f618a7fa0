#pragma once

namespace knuspolin {

// What the highscore check at the end of a game asks of the window beside
// its dialogs: the "&Highscorer ..." command (40012) that shows the table.
// The window implements it; tests and the simulator answer it.
class HighscoreTable {
public:
    virtual ~HighscoreTable() = default;

    // The "&Highscorer ..." command as if sent to the main window: cue 270,
    // the table dialog (358), cue 270, resume.
    virtual void runHighscoreCommand() = 0;
    // Told after every check with the rank entered, 0 for none; for records.
    virtual void highscoreChecked(int rank) { (void)rank; }
};

// For a game run without a window: no table is shown.
class SilentHighscoreTable final : public HighscoreTable {
public:
    void runHighscoreCommand() override {}
};

}  // namespace knuspolin
