// The highscore table: ranking, moves, ties, names and dates as stored text.
#include "flow_fixture.h"

#include "game/highscores.h"
#include "game/settings.h"
#include "platform/null_services.h"

namespace knuspolin {
namespace {

using testing::FlowTest;

// Tests seed the store directly through fillTable, let the game enter a score with record, and
// read the result back with names and points, so what they check is what was stored and not the
// game's own state.
class HighscoreTest : public FlowTest {
protected:
    // Fills the table with the given scores, rank 1 first, named by rank.
    void fillTable(std::array<int, 5> points) {
        // Ranks count from 1 and the array from 0. With {900, 700, 500, 300, 100}, rank 3 gets the
        // name " P3", the date "3.1.2020" and 500 points.
        for (int rank = 1; rank <= 5; ++rank) {
            platform.store.put(highscoreValueName(rank, HighscoreField::Name), QStringLiteral(" P%1").arg(rank));
            platform.store.put(highscoreValueName(rank, HighscoreField::Datum), QStringLiteral("%1.1.2020").arg(rank));
            platform.store.put(highscoreValueName(rank, HighscoreField::Punkte), points[rank - 1]);
        }
    }
    // Returns the rank the score took, or 0 when it did not enter. The score is assigned straight
    // to the field, so no play is needed to reach it.
    int record(int score) {
        game.score = score;
        return game.recordHighscore();
    }
    std::vector<QString> names() {
        std::vector<QString> all;
        for (const HighscoreEntry& e : readHighscoreTable(platform.store)) all.push_back(e.name);
        return all;
    }
    std::vector<int> points() {
        std::vector<int> all;
        for (const HighscoreEntry& e : readHighscoreTable(platform.store)) all.push_back(e.points);
        return all;
    }
};

TEST_F(HighscoreTest, OnTheEmptyTableNothingButAPositiveScoreEnters) {
    resetHighscores(platform.store, kFirstRunBlockBytes);
    // Empty entries hold 0 points, and a score must be greater than the fifth to enter, so 0 stays
    // out and 10 goes straight to rank 1.
    EXPECT_EQ(record(0), 0);
    EXPECT_TRUE(log().empty()) << "nothing is shown";
    EXPECT_EQ(record(10), 1);
    EXPECT_EQ(log(), (std::vector<std::string>{"name 1 10", "highscore table"}));
    const std::array<HighscoreEntry, 5> table = readHighscoreTable(platform.store);
    EXPECT_EQ(table[0], (HighscoreEntry{QStringLiteral(" Jörg"), QStringLiteral("7.3.2024"), 10}));
    // The entries that moved down were empty themselves, so ranks 2 to 5 still look untouched.
    for (int i = 1; i < 5; ++i) EXPECT_EQ(table[i], emptyHighscoreEntry());
}

// One table before the score and the names and points expected after it. A rank of 0 means that
// the score does not enter and the table stays as it was.
struct RankCase {
    std::array<int, 5> table;
    int score;
    int rank;
    std::vector<QString> namesAfter;
    std::vector<int> pointsAfter;
};

class RankTest : public HighscoreTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(RankTest, TheScoreTakesItsRankAndTheLowerEntriesMoveDown) {
    const RankCase c = GetParam();
    fillTable(c.table);
    EXPECT_EQ(record(c.score), c.rank);
    EXPECT_EQ(game.newEntryRank, c.rank);
    EXPECT_EQ(names(), c.namesAfter);
    EXPECT_EQ(points(), c.pointsAfter);
}

// The name a new entry gets from the fixture's shell, with the leading space that storing adds.
const QString kNew = QStringLiteral(" Jörg");
const QString p1 = QStringLiteral(" P1"), p2 = QStringLiteral(" P2"), p3 = QStringLiteral(" P3"),
              p4 = QStringLiteral(" P4"), p5 = QStringLiteral(" P5");

// A score enters only when it is greater than the fifth, then stands above the first entry it
// equals or beats. For example, 500 beats the fifth's 100 and first equals an entry at rank 3, so
// P3 and P4 move down one rank and P5 drops out.
INSTANTIATE_TEST_SUITE_P(
    Table, RankTest,
    ::testing::Values(
        // Equal to the fifth: does not enter.
        RankCase{{900, 700, 500, 300, 100}, 100, 0, {p1, p2, p3, p4, p5}, {900, 700, 500, 300, 100}},
        // Equal to the third, above the fourth: third, the old third moves down.
        RankCase{{900, 700, 500, 300, 100}, 500, 3, {p1, p2, kNew, p3, p4}, {900, 700, 500, 500, 300}},
        // Above the best.
        RankCase{{900, 700, 500, 300, 100}, 901, 1, {kNew, p1, p2, p3, p4}, {901, 900, 700, 500, 300}},
        // Equal to the best: above it.
        RankCase{{900, 700, 500, 300, 100}, 900, 1, {kNew, p1, p2, p3, p4}, {900, 900, 700, 500, 300}},
        // Just above the fifth: only the fifth is replaced.
        RankCase{{900, 700, 500, 300, 100}, 101, 5, {p1, p2, p3, p4, kNew}, {900, 700, 500, 300, 101}},
        // Scores compare as signed numbers.
        RankCase{{900, 700, 500, 300, -5}, 0, 5, {p1, p2, p3, p4, kNew}, {900, 700, 500, 300, 0}}));

TEST_F(HighscoreTest, ANewFifthEntryWritesOnlyItsPointsBeforeTheNameIsAsked) {
    fillTable({900, 700, 500, 300, 100});
    // Taken after fillTable, so that its own writes do not count.
    const int writesBefore = platform.store.writes();
    // If the name were never asked for, this would stay at -1 and the difference checked below
    // could not be 1.
    int writesAtDialog = -1;
    // Runs atName at the moment the name is asked for, which lets the test look at the store in
    // the middle of recordHighscore. The callback must be set before that call, because calling an
    // empty std::function throws.
    struct Counting final : public NullShell {
        std::function<void()> atName;
        QString askForName(int, int) override {
            atName();
            return QStringLiteral("X");
        }
        QDate today() override { return QDate(2024, 12, 24); }
    } shell;
    shell.atName = [&] { writesAtDialog = platform.store.writes(); };
    // A second game over the fixture's store, because the services, the shell among them, are
    // handed over at construction.
    Game other(
        GameServices{platform.clock, platform.windowRandom, platform.sound, shell, &platform.store, &platform.dialogs});
    other.score = 200;
    EXPECT_EQ(other.recordHighscore(), 5);
    // At rank 5 no lower entry has to move, so the one write so far is the points. The name and
    // the date follow after the answer, as the full entry read back below shows.
    EXPECT_EQ(writesAtDialog - writesBefore, 1);
    EXPECT_EQ(readHighscore(platform.store, 5),
              (HighscoreEntry{QStringLiteral(" X"), QStringLiteral("24.12.2024"), 200}));
}

TEST_F(HighscoreTest, AResetEmptiesEveryRankAndAnyScoreThenEntersFirst) {
    fillTable({900, 700, 500, 300, 100});
    resetHighscores(platform.store);
    for (const HighscoreEntry& e : readHighscoreTable(platform.store)) EXPECT_EQ(e, emptyHighscoreEntry());
    // The space before the name and the one after the date are part of the stored texts.
    EXPECT_EQ(emptyHighscoreEntry(), (HighscoreEntry{QStringLiteral(" UNBEKANNT"), QStringLiteral("unbekannt "), 0}));
    EXPECT_EQ(record(1), 1);
}

TEST_F(HighscoreTest, NamesAreStoredWithTheirLeadingSpaceUpToTheirLength) {
    struct NameCase {
        QString typed;
        QString stored;
    };
    // Longer than a stored name may be: 254 of the 300 letters are kept, which makes 255
    // characters with the leading space.
    const QString longName(300, QChar(u'ä'));
    const std::vector<NameCase> cases{
        {QStringLiteral("Jörg Größe"), QStringLiteral(" Jörg Größe")},
        {QString(), QStringLiteral(" ")},
        {QStringLiteral("  two spaces "), QStringLiteral("   two spaces ")},
        {longName, QLatin1Char(' ') + longName.left(254)},
    };
    // Each name is checked twice, once through the conversion alone and once through a whole
    // entry. The reset empties the table, so 50 points take rank 1 every time.
    for (const NameCase& c : cases) {
        EXPECT_EQ(storedHighscoreName(c.typed), c.stored);
        resetHighscores(platform.store);
        platform.shell.name = c.typed;
        record(50);
        EXPECT_EQ(readHighscore(platform.store, 1).name, c.stored);
    }
}

TEST_F(HighscoreTest, TextsEndAtTheirFirstNulWhereverTheyAreReadOrMoved) {
    fillTable({900, 700, 500, 300, 100});
    // The text goes on behind an embedded NUL, and readers must not see that rest.
    platform.store.put(highscoreValueName(1, HighscoreField::Name),
                       QStringLiteral(" Alte Hasen") + QChar(u'\0') + QStringLiteral("Rest des Blocks"));
    EXPECT_EQ(readHighscore(platform.store, 1).name, QStringLiteral(" Alte Hasen"));
    // 1000 beats the best, so the entry with the NUL moves to rank 2 and must still end at the
    // same place.
    record(1000);
    EXPECT_EQ(readHighscore(platform.store, 2).name, QStringLiteral(" Alte Hasen"));
}

TEST_F(HighscoreTest, MissingValuesReadAsTheEmptyTable) {
    // Nothing has been stored yet and no reset has run, so the empty entries come from reading
    // alone.
    for (const HighscoreEntry& e : readHighscoreTable(platform.store)) EXPECT_EQ(e, emptyHighscoreEntry());
    // Text where a number belongs reads as 0 points.
    platform.store.put(highscoreValueName(2, HighscoreField::Punkte), QStringLiteral("not a number"));
    EXPECT_EQ(readHighscore(platform.store, 2).points, 0);
}

TEST_F(HighscoreTest, ADamagedStoreGetsNoEntryAndIsNotWritten) {
    MemorySettingsStore damaged(StoreStatus::Unreadable);
    Game other(GameServices{platform.clock, platform.windowRandom, platform.sound, platform.shell, &damaged,
                            &platform.dialogs});
    // High enough to lead an empty table, so only the state of the store can keep it out.
    other.score = 5000;
    EXPECT_EQ(other.recordHighscore(), 0);
    EXPECT_EQ(damaged.writes(), 0);
    EXPECT_EQ(platform.dialogs.checks, std::vector<int>{0});
}

TEST(HighscoreTexts, CongratulationsByRank) {
    const char* who[] = {"der neue absolute", "der zweitbeste", "der drittbeste", "der viertbeste", "der fünftbeste"};
    for (int rank = 1; rank <= 5; ++rank) {
        // The words in the array are UTF-8 bytes, hence fromUtf8 for the umlaut in the fifth. Rank
        // 3 takes who[2], "der drittbeste".
        EXPECT_EQ(highscoreCongratulation(rank, 4711),
                  QStringLiteral("Herzlichen Glückwunsch!\n\nSie haben es geschafft, mit 4711 Punkten ") +
                      QString::fromUtf8(who[rank - 1]) + QStringLiteral(" Highscorer zu werden."));
    }
    EXPECT_EQ(highscoreValueName(3, HighscoreField::Datum), QStringLiteral("Score3Datum"));
}

}  // namespace
}  // namespace knuspolin
