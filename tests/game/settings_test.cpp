// The seven settings: their table, the fallbacks, and what reaches the game.
#include "flow_fixture.h"

#include "game/highscores.h"
#include "game/settings.h"

namespace knuspolin {
namespace {

using testing::FlowTest;

// Checks the settings on their way from the store to the game. The plain tests build a
// MemorySettingsStore in a chosen StoreStatus and look at first-run values, single reads, the test
// for a stored 1, writes, and a store that can't be read. A missing or wrongly typed value gives
// the default, and a number out of range gives the nearest allowed one. The last test takes the
// whole path: raw values in the platform's store pass through readStoredSettings and
// applyStoredSettings into a Game, whose setters then clamp once more.
TEST(Settings, TheTableHoldsTheSevenValuesWithTheirFirstRunDefaults) {
    MemorySettingsStore store(StoreStatus::New);
    writeFirstRunSettings(store);
    const std::pair<const char*, int> expected[] = {{"AnimSpeed", 3}, {"Intelligenz", 3}, {"PilleSize", 0},
                                                    {"ModeX", 0},     {"3DKnuspolin", 1}, {"Speed", 0},
                                                    {"Sound", 1}};
    // The names are spelled out here instead of being taken from settingInfo, so a renamed value
    // fails this check.
    for (const auto& [name, value] : expected) EXPECT_EQ(store.readSetting(QString::fromLatin1(name)), value) << name;
}

struct FallbackCase {
    SettingId id;
    // Without a value the name is not put into the store at all; a QString puts it there with the
    // wrong type, which must read like a missing one.
    std::optional<std::variant<int, QString>> stored;
    int read;
};

class SettingFallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(SettingFallbackTest, MissingOrOutOfRangeValuesNeverReachTheGame) {
    const FallbackCase c = GetParam();
    MemorySettingsStore store(StoreStatus::Ready);
    if (c.stored) store.put(valueName(settingInfo(c.id)), *c.stored);
    EXPECT_EQ(readSetting(store, c.id), c.read);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SettingFallbackTest,
    ::testing::Values(FallbackCase{SettingId::Intelligence, std::nullopt, 3},         // missing: the default
                      FallbackCase{SettingId::Intelligence, QStringLiteral("4"), 3},  // not a number
                      FallbackCase{SettingId::Intelligence, 0, 1},                    // out of range: the nearest
                      FallbackCase{SettingId::Intelligence, 9, 4}, FallbackCase{SettingId::Intelligence, 2, 2},
                      FallbackCase{SettingId::Speed, -3, 0}, FallbackCase{SettingId::Speed, 51, 50},
                      FallbackCase{SettingId::Speed, std::nullopt, 0}, FallbackCase{SettingId::AnimSpeed, 6, 5},
                      FallbackCase{SettingId::AnimSpeed, -1, 0}, FallbackCase{SettingId::AnimSpeed, std::nullopt, 3},
                      FallbackCase{SettingId::ThreeD, std::nullopt, 1},  // flags: not 0 is on
                      FallbackCase{SettingId::ThreeD, 0, 0}, FallbackCase{SettingId::PillSize, -7, 1},
                      FallbackCase{SettingId::ModeX, 2, 1}, FallbackCase{SettingId::Sound, std::nullopt, 1}));

// The game takes a stored 2 for Mode X as on; the window is placed, and the
// speed dialog's button checked, only for a stored 1.
TEST(Settings, OnlyAStoredOneCountsAsSetToOne) {
    const std::pair<std::optional<int>, bool> cases[] = {
        {std::nullopt, false}, {0, false}, {1, true}, {2, false}, {-1, false}};
    for (const auto& [stored, setToOne] : cases) {
        MemorySettingsStore store(StoreStatus::Ready);
        if (stored) store.put(QStringLiteral("ModeX"), *stored);
        // -99 only labels the case with no stored value in a failure message; it differs from the
        // stored numbers tried above.
        EXPECT_EQ(isSetToOne(store, SettingId::ModeX), setToOne) << stored.value_or(-99);
    }
}

TEST(Settings, ADamagedStoreReadsAsDefaultsAndIsNeverWritten) {
    MemorySettingsStore damaged(StoreStatus::Unreadable);
    // Three writers are tried in turn, and none may touch the store. The 0 for the sound must not
    // show up later either: it still reads as its default, 1.
    writeSetting(damaged, SettingId::Sound, 0);
    writeFirstRunSettings(damaged);
    resetHighscores(damaged, kFirstRunBlockBytes);
    EXPECT_EQ(damaged.writes(), 0);
    const StoredSettings s = readStoredSettings(damaged);
    EXPECT_EQ(s.intelligence, 3);
    EXPECT_EQ(s.animSpeed, 3);
    EXPECT_EQ(s.sound, 1);
    EXPECT_EQ(s.threeD, 1);
}

TEST(Settings, WritesAreBroughtIntoRange) {
    MemorySettingsStore store(StoreStatus::Ready);
    writeSetting(store, SettingId::Speed, 80);
    // Sound is a flag, so 5 is stored as 1, while the 80 for the speed is cut to its upper limit,
    // 50.
    writeSetting(store, SettingId::Sound, 5);
    EXPECT_EQ(store.readSetting(QStringLiteral("Speed")), 50);
    EXPECT_EQ(store.readSetting(QStringLiteral("Sound")), 1);
}

TEST_F(FlowTest, StoredSettingsReachTheGameInRangeWhateverTheStoreHolds) {
    platform.store.put(QStringLiteral("Intelligenz"), 77);
    platform.store.put(QStringLiteral("AnimSpeed"), -4);
    platform.store.put(QStringLiteral("Speed"), 1000);
    platform.store.put(QStringLiteral("Sound"), 0);
    applyStoredSettings(game, readStoredSettings(platform.store));
    EXPECT_EQ(game.intelligence, 4);
    EXPECT_EQ(game.ghosts.smartEvery, 1);
    // The delay runs against the speed: -4 is read as speed 0, the slowest, which gives the
    // longest delay, 5.
    EXPECT_EQ(game.pillAnimDelay, 5);
    EXPECT_EQ(game.tickDelayMs, 50);
    EXPECT_EQ(game.soundOn, 0);
    EXPECT_EQ(game.modeX, 0);

    // The setters keep the ranges too, for values that come another way.
    game.setIntelligence(0);
    // 9 is cut to speed 5, the fastest, so the delay checked below is 0.
    game.setAnimSpeed(9);
    game.setTickDelay(-1);
    EXPECT_EQ(game.intelligence, 1);
    EXPECT_EQ(game.pillAnimDelay, 0);
    EXPECT_EQ(game.tickDelayMs, 0);
}

}  // namespace
}  // namespace knuspolin
