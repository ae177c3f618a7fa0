// The 26 built-in levels: the catalogue row of each level beside its grid.
//
// Every grid is 15 rows of 30 tile characters, row 0 (the HUD row) first.
// Wall letters follow from which of their four neighbours are wall or
// ghost-house tiles, so that the walls render as continuous walls.
#include "maze/builtin_levels.h"

#include <string_view>

namespace knuspolin {
namespace {

using GridRows = std::array<std::string_view, kGridRows>;

// An empty first row marks a grid that has not been authored yet.
constexpr GridRows kNotAuthored{};

// clang-format off
constexpr std::array<LevelCatalogueEntry, kBuiltinLevelCount> kCatalogue{{
    // sheet  ghosts  large  small  player start
    { 237,  4, 4, 221, {15, 11} },  // level 1
    { 238,  4, 4, 197, {15, 13} },  // level 2
    { 239,  4, 4, 219, {26,  7} },  // level 3
    { 240,  4, 4, 235, {14,  7} },  // level 4
    { 241,  5, 4, 236, {28, 13} },  // level 5
    { 242,  4, 4, 247, {14,  8} },  // level 6
    { 243,  7, 4, 193, {15, 13} },  // level 7
    { 244, 12, 0, 239, {28, 13} },  // level 8
    { 245,  4, 2, 213, { 7,  7} },  // level 9
    { 246,  6, 4, 168, {20,  1} },  // level 10
    { 247,  4, 4, 227, {15, 10} },  // level 11
    { 248,  4, 6, 198, { 5,  7} },  // level 12
    { 249, 11, 5, 215, { 2,  2} },  // level 13
    { 250, 15, 2,  87, {21, 11} },  // level 14
    { 251,  8, 3, 166, {17,  5} },  // level 15
    { 252,  2, 4, 186, {28,  1} },  // level 16
    { 253, 15, 1, 146, { 1, 13} },  // level 17
    { 254, 13, 4, 202, {14,  7} },  // level 18
    { 255,  9, 9, 187, {19,  7} },  // level 19
    { 256,  5, 4, 199, {25,  8} },  // level 20
    { 257, 15, 6, 182, {22,  7} },  // level 21
    { 258,  4, 4, 191, {17, 10} },  // level 22
    { 259,  6, 4, 179, {15, 12} },  // level 23
    { 260, 12, 9, 184, {14,  5} },  // level 24
    { 261,  6, 7, 206, {25,  8} },  // level 25
    { 262, 15, 0,   6, {14,  7} },  // level 26
}};

constexpr std::array<GridRows, kBuiltinLevelCount> kGrids{{
    // Level 1: 4 ghosts, 4 large and 221 small pills, player at (15, 11)
    GridRows{
       //0         1         2
       //012345678901234567890123456789
        "ALLLLLELLLLLLLLLLLLLLLLELLLLLB",  //  0
        "MIXIIIMIIIIIIIIIIIIIIIIMIIIXIM",  //  1
        "MIJLBICLKIJLLBIIALLKIJLDIALKIM",  //  2
        "MIIINIIIIIIIINIINIIIIIIIINIIIM",  //  3
        "MIOIIIOIJLLBIIIIIIALLKIOIIIOIM",  //  4
        "MIMIJLDIIIICKIJKIJDIIIICLKIMIM",  //  5
        "MIMIIIIIABIIIIIIIIIIABIIIIIMIM",  //  6
        "MIMIQIOICDIIRSSSSTIICDIOIQIMIM",  //  7
        "MIMIIINIIIII_ZZZZ_IIIIINIIIMIM",  //  8
        "MIMIOIIIABIAUVVVVWBIABIIIOIMIM",  //  9
        "MINIMIQICDININIININICDIQIMINIM",  // 10
        "MIIIMIIIIIIIIIIPIIIIIIIIIMIIIM",  // 11
        "MIJLDIALKIJKIJLLKIJKIJLBICLKIM",  // 12
        "MIXIIIMIIIIIIIIIIIIIIIIMIIIXIM",  // 13
        "CLLLLLFLLLLLLLLLLLLLLLLFLLLLLD",  // 14
    },
    // Level 2: 4 ghosts, 4 large and 197 small pills, player at (15, 13)
    kNotAuthored,
    // Level 3: 4 ghosts, 4 large and 219 small pills, player at (26, 7)
    kNotAuthored,
    // Level 4: 4 ghosts, 4 large and 235 small pills, player at (14, 7)
    kNotAuthored,
    // Level 5: 5 ghosts, 4 large and 236 small pills, player at (28, 13)
    kNotAuthored,
    // Level 6: 4 ghosts, 4 large and 247 small pills, player at (14, 8)
    kNotAuthored,
    // Level 7: 7 ghosts, 4 large and 193 small pills, player at (15, 13)
    kNotAuthored,
    // Level 8: 12 ghosts, 0 large and 239 small pills, player at (28, 13)
    kNotAuthored,
    // Level 9: 4 ghosts, 2 large and 213 small pills, player at (7, 7)
    kNotAuthored,
    // Level 10: 6 ghosts, 4 large and 168 small pills, player at (20, 1)
    kNotAuthored,
    // Level 11: 4 ghosts, 4 large and 227 small pills, player at (15, 10)
    kNotAuthored,
    // Level 12: 4 ghosts, 6 large and 198 small pills, player at (5, 7)
    kNotAuthored,
    // Level 13: 11 ghosts, 5 large and 215 small pills, player at (2, 2)
    kNotAuthored,
    // Level 14: 15 ghosts, 2 large and 87 small pills, player at (21, 11)
    kNotAuthored,
    // Level 15: 8 ghosts, 3 large and 166 small pills, player at (17, 5)
    kNotAuthored,
    // Level 16: 2 ghosts, 4 large and 186 small pills, player at (28, 1)
    kNotAuthored,
    // Level 17: 15 ghosts, 1 large and 146 small pills, player at (1, 13)
    kNotAuthored,
    // Level 18: 13 ghosts, 4 large and 202 small pills, player at (14, 7)
    GridRows{
       //0         1         2
       //012345678901234567890123456789
        "ALLLLLLLLLLLLLLLLLLLLLLLLLLLLB",  //  0
        "MIIIIIIIIIIIIIIIIIIIIIIIIIIIIM",  //  1
        "MIOIIOIJLLLLLKIJLLLLLKIOIOIOIM",  //  2
        "MIMIIMIIIIIIIIIIIIIIIIIMIMIMIM",  //  3
        "MIMIIMIALELELELELELELBIMIMIMIM",  //  4
        "MIMIIMXMZMZMZMZMZMZMZMXMIMIMIM",  //  5
        "MINIINICLFLFLFLFLFLFLDINININIM",  //  6
        "MIIIIIIIIIIIIIPIIIIIIIIIIIIIIM",  //  7
        "MIOIIOIRSSSTIQIQIRSSSTIOIOIOIM",  //  8
        "MIMIIMI_ZZZ_IIIII_ZZZ_IMIMIMIM",  //  9
        "MIMIIMIUVVVWXJLKXUVVVWIMIMIMIM",  // 10
        "MIMIIMIIIIIIIIIIIIIIIIIMIMIMIM",  // 11
        "MINIINIJLLLKIJLKIJLLLKINININIM",  // 12
        "MIIIIIIIIIIIIIIIIIIIIIIIIIIIIM",  // 13
        "CLLLLLLLLLLLLLLLLLLLLLLLLLLLLD",  // 14
    },
    // Level 19: 9 ghosts, 9 large and 187 small pills, player at (19, 7)
    kNotAuthored,
    // Level 20: 5 ghosts, 4 large and 199 small pills, player at (25, 8)
    kNotAuthored,
    // Level 21: 15 ghosts, 6 large and 182 small pills, player at (22, 7)
    kNotAuthored,
    // Level 22: 4 ghosts, 4 large and 191 small pills, player at (17, 10)
    kNotAuthored,
    // Level 23: 6 ghosts, 4 large and 179 small pills, player at (15, 12)
    kNotAuthored,
    // Level 24: 12 ghosts, 9 large and 184 small pills, player at (14, 5)
    kNotAuthored,
    // Level 25: 6 ghosts, 7 large and 206 small pills, player at (25, 8)
    kNotAuthored,
    // Level 26: 15 ghosts, 0 large and 6 small pills, player at (14, 7)
    GridRows{
       //0         1         2
       //012345678901234567890123456789
        "SJBSSSALBSSSSOSSOSSSSALBSSSAKS",  //  0
        "OSCBSSMZCLBSSGLLHSSALDZMSSADSO",  //  1
        "CBZCBSM---CBSMZZMSAD---MSADZAD",  //  2
        "SN--CLD---ZCLD--CLDZ---CLD--NS",  //  3
        "O----------------------------O",  //  4
        "M-QQQ-Q-Q-QQQ__QQQ-Q--Q-QQ---M",  //  5
        "N--Q--Q-Q-QII__Q---QQ-Q-Q-Q--N",  //  6
        "SO-Q--QQQ-QQIIPQQ--QQQQ-QZQ-OS",  //  7
        "JH-Q--Q-Q-QII__Q---Q-QQ-Q-Q-GK",  //  8
        "SM-Q--Q-Q-QQQ__QQQ-Q--Q-QQ--MS",  //  9
        "SM--------------------------MS",  // 10
        "SM--ALB---ZALB--ALBZ---ALB--MS",  // 11
        "AHZADSM---ADSGLLHSCB---MSCBZCB",  // 12
        "NSADSSMZALDSSMSSMSSCLBZMSSCBSN",  // 13
        "SJDSSSCLDSSSSNSSNSSSSCLDSSSCKS",  // 14
    },
}};
// clang-format on

}  // namespace

const std::array<LevelCatalogueEntry, kBuiltinLevelCount>& levelCatalogue() { return kCatalogue; }

bool isBuiltinGridAuthored(int levelIndex) {
    return levelIndex >= 0 && levelIndex < kBuiltinLevelCount && !kGrids[levelIndex][0].empty();
}

std::optional<LevelGrid> builtinGrid(int levelIndex) {
    if (!isBuiltinGridAuthored(levelIndex)) return std::nullopt;
    return LevelGrid::fromRows(kGrids[levelIndex]);
}

}  // namespace knuspolin
