#pragma once

#include "platform/settings_store.h"

#include <QString>

#include <array>

namespace knuspolin {

// The five best scores live only in the settings store, as ScoreNName,
// ScoreNDatum and ScoreNPunkte for rank N = 1 (best) .. 5. Names are stored
// with one space in front, as typed; dates as "d.M.yyyy".
inline constexpr int kHighscoreRanks = 5;
inline constexpr int kMaxNameLength = 254;  // characters kept of a typed name

// Data blocks the texts are written with (the store may ignore them).
inline constexpr int kMovedTextBlockBytes = 255;
inline constexpr int kNewNameBlockBytes = 255;
inline constexpr int kNewDateBlockBytes = 64;
inline constexpr int kResetBlockBytes = 500;
inline constexpr int kFirstRunBlockBytes = 800;

enum class HighscoreField { Name, Datum, Punkte };

struct HighscoreEntry {
    QString name;
    QString date;
    int points = 0;
    friend bool operator==(const HighscoreEntry&, const HighscoreEntry&) = default;
};

// The empty table: what the first start writes and a reset restores. It is
// also what a reader takes for a value that is missing.
HighscoreEntry emptyHighscoreEntry();

// "Score3Name", "Score3Datum", "Score3Punkte".
QString highscoreValueName(int rank, HighscoreField field);

HighscoreEntry readHighscore(SettingsStore& store, int rank);
std::array<HighscoreEntry, kHighscoreRanks> readHighscoreTable(SettingsStore& store);
// All five ranks emptied, texts written with the given data block.
void resetHighscores(SettingsStore& store, int blockBytes = kResetBlockBytes);

// The name as the table stores it: one space, then at most 254 characters.
QString storedHighscoreName(const QString& typed);
// Dialog 362's text for a new entry at rank 1..5.
QString highscoreCongratulation(int rank, int score);

// Dialog 358's "Highscorer löschen" question.
inline constexpr char16_t kResetQuestionText[] = u"Sollen wirklich alle Einträge gelöscht werden?";
inline constexpr char16_t kResetQuestionCaption[] = u"Sind Sie sicher?";

}  // namespace knuspolin
