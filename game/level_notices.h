#pragma once

#include <QString>

namespace knuspolin {

// The message boxes that announce the level about to be played, and the one
// that closes a user level.
enum class LevelNotice {
    GameStart,     // a new game, the first paint of the run, a password
    NextLevel,     // the next built-in level, or the same one restarted
    LastLevel,     // the same for the last built-in level
    UserLevel,     // a user level loaded or restarted
    UserLevelWon,  // a user level completed
};

struct NoticeText {
    QString text;
    QString caption;
};

// A built-in level's notice, filled with its number 1..26.
NoticeText builtinLevelNotice(LevelNotice kind, int levelNumber);
// A user level's notice, filled with its name in upper case.
NoticeText userLevelNotice(LevelNotice kind, const QString& levelName);

// The boxes that say a level file cannot be used, with its path.
enum class LevelFileError {
    WrongFormat,  // not a level file, or one without a start for the figure
    CannotOpen,   // missing, not a regular file, or unreadable
};
NoticeText levelFileErrorNotice(LevelFileError error, const QString& path);

// Only the letters a to z change, as the notices show a level's name.
QString upperCaseLetters(QString text);

}  // namespace knuspolin
