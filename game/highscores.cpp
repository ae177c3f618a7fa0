// The highscore table and the check at the end of a game.
#include "game/highscores.h"

#include "game/game.h"
#include "game/settings.h"

#include <algorithm>
#include <optional>

namespace knuspolin {
namespace {

const QString kEmptyName = QStringLiteral(" UNBEKANNT");
const QString kEmptyDate = QStringLiteral("unbekannt ");

int readPoints(SettingsStore& store, int rank) {
    return readSetting(store, highscoreValueName(rank, HighscoreField::Punkte), 0);
}

void writePoints(SettingsStore& store, int rank, int points) {
    writeSetting(store, highscoreValueName(rank, HighscoreField::Punkte), points);
}

// Name, then date, then points of rank k become those of rank k + 1.
void moveDown(SettingsStore& store, int rank) {
    const HighscoreEntry entry = readHighscore(store, rank);
    writeTextSetting(store, highscoreValueName(rank + 1, HighscoreField::Name), entry.name, kMovedTextBlockBytes);
    writeTextSetting(store, highscoreValueName(rank + 1, HighscoreField::Datum), entry.date, kMovedTextBlockBytes);
    writePoints(store, rank + 1, entry.points);
}

// Ranks the score, moving the lower entries down: the new entry goes above
// every entry with the same or a lower score. Returns the rank, 0 when the
// score does not beat the fifth entry.
int enterScore(SettingsStore& store, int score) {
    if (score <= readPoints(store, kHighscoreRanks)) return 0;
    for (int k = kHighscoreRanks - 1; k >= 1; --k) {
        if (score < readPoints(store, k)) {
            writePoints(store, k + 1, score);
            return k + 1;
        }
        moveDown(store, k);
    }
    writePoints(store, 1, score);
    return 1;
}

}  // namespace

HighscoreEntry emptyHighscoreEntry() { return HighscoreEntry{kEmptyName, kEmptyDate, 0}; }

QString highscoreValueName(int rank, HighscoreField field) {
    const char* suffix = field == HighscoreField::Name ? "Name" : field == HighscoreField::Datum ? "Datum" : "Punkte";
    return QStringLiteral("Score") + QString::number(rank) + QLatin1String(suffix);
}

HighscoreEntry readHighscore(SettingsStore& store, int rank) {
    return HighscoreEntry{readTextSetting(store, highscoreValueName(rank, HighscoreField::Name), kEmptyName),
                          readTextSetting(store, highscoreValueName(rank, HighscoreField::Datum), kEmptyDate),
                          readPoints(store, rank)};
}

std::array<HighscoreEntry, kHighscoreRanks> readHighscoreTable(SettingsStore& store) {
    std::array<HighscoreEntry, kHighscoreRanks> table;
    for (int rank = 1; rank <= kHighscoreRanks; ++rank) table[rank - 1] = readHighscore(store, rank);
    return table;
}

void resetHighscores(SettingsStore& store, int blockBytes) {
    const SettingsWriteGroup together(store);
    for (int rank = 1; rank <= kHighscoreRanks; ++rank) {
        writeTextSetting(store, highscoreValueName(rank, HighscoreField::Name), kEmptyName, blockBytes);
        writeTextSetting(store, highscoreValueName(rank, HighscoreField::Datum), kEmptyDate, blockBytes);
        writePoints(store, rank, 0);
    }
}

QString storedHighscoreName(const QString& typed) {
    QString name = typed.left(kMaxNameLength);
    // Never keep half of a character that needs two UTF-16 units.
    if (name.size() == kMaxNameLength && name.back().isHighSurrogate()) name.chop(1);
    return QLatin1Char(' ') + name;
}

QString highscoreCongratulation(int rank, int score) {
    static constexpr std::array<const char16_t*, kHighscoreRanks> kWho = {
        u"der neue absolute", u"der zweitbeste", u"der drittbeste", u"der viertbeste", u"der fünftbeste"};
    const int index = std::clamp(rank, 1, kHighscoreRanks) - 1;
    return QStringLiteral("Herzlichen Glückwunsch!\n\nSie haben es geschafft, mit ") + QString::number(score) +
           QStringLiteral(" Punkten ") + QString::fromUtf16(kWho[index]) + QStringLiteral(" Highscorer zu werden.");
}

int Game::recordHighscore() {
    const OwnedTurn turn = stateTurn();
    expectOwned();
    SettingsStore& table = store();
    // The moved entries and the new one with its name reach the store in one
    // write, once the name is known.
    std::optional<SettingsWriteGroup> together(std::in_place, table);
    newEntryScore = score;
    newEntryRank = 0;
    newEntryDate = services_.shell.today().toString(QStringLiteral("d.M.yyyy"));

    // A damaged store is left as it is: no entry is made in it.
    if (table.status() != StoreStatus::Unreadable) newEntryRank = enterScore(table, newEntryScore);
    highscoreTable().highscoreChecked(newEntryRank);
    if (newEntryRank == 0) return 0;

    const QString typed = services_.shell.askForName(newEntryRank, newEntryScore);
    writeTextSetting(table, highscoreValueName(newEntryRank, HighscoreField::Name), storedHighscoreName(typed),
                     kNewNameBlockBytes);
    writeTextSetting(table, highscoreValueName(newEntryRank, HighscoreField::Datum), newEntryDate, kNewDateBlockBytes);
    together.reset();
    // The name is kept even when the window went away during its dialog.
    if (!stopping()) highscoreTable().runHighscoreCommand();
    return newEntryRank;
}

}  // namespace knuspolin
