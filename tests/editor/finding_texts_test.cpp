#include "editor/finding_texts.h"
#include "maze/level_check.h"
#include "support/grids.h"

#include <gtest/gtest.h>

#include <string>

namespace knuspolin::editor {
namespace {

using knuspolin::testing::gridFromText;

// Levels with every kind of finding the checker makes of a grid; each
// finding must come out in German, so a new or reworded finding of the
// checker shows here first.
TEST(FindingTexts, EveryFindingOfTheCheckerIsSaidInGerman) {
    const std::string many(16, 'Z');
    const char* const grids[] = {
        "YYYYY\nYPIxY\nYYYYY",                           // not a tile
        "YYYYY\nY-IIY\nYYYYY",                           // no start
        "YYYYYY\nYPIIPY\nYYYYYY",                        // two starts
        "YYYYYY\nYPIYIY\nYYYYYY",                        // a pill out of reach
        "YYYYY\nIPIIY\nYYYYY",                           // open border
        "YYYYYYY\nYPIY-ZY\nYYYYYYY",                     // a ghost that never comes near
        "YYYYY\nYPIIY\nYYYYY\nYZY",                      // a walled-in ghost
        "ALLLLLLLLLLLLLLLLLLLB\nMPXXXXXXXXXXXXXXXXLLM",  // too many large pills, a wrong letter
    };
    int findings = 0;
    for (const char* text : grids) {
        for (const Finding& f : checkLevel(gridFromText(text)).findings) {
            ++findings;
            EXPECT_TRUE(hasGermanFindingText(f.message)) << f.message;
        }
    }
    LevelGrid ghosts = gridFromText("YYYYYYYYYYYYYYYYYY\nYP" + many + "Y");
    for (const Finding& f : checkLevel(ghosts).findings) EXPECT_TRUE(hasGermanFindingText(f.message)) << f.message;
    EXPECT_GT(findings, 10);
}

TEST(FindingTexts, KeepTheNumbersAndLettersAndSayTheWordsInGerman) {
    struct Case {
        const char* english;
        const char* german;
    };
    const Case cases[] = {
        {"ghost 3 (start code 11, heading right) can never reach the player's part of the maze",
         "Geist 3 (Startcode 11, Richtung rechts) kommt nie in den Teil des Labyrinths, in dem die Figur ist"},
        {"open tile on the outer border that a ghost can reach: the border must be wall",
         "Offenes Feld am äußeren Rand, das ein Geist erreichen kann: der Rand muss Wand sein"},
        {"wall letter 'Y' does not join its neighbours; 'K' would",
         "Der Wandbuchstabe „Y“ passt nicht zu den Nachbarn; „K“ würde passen"},
        // A file's odd byte is shown as it is, per cent sign and all.
        {"character '%' (0x25) is not a tile: nobody can pass it and it shows no picture",
         "Zeichen '%' (0x25) ist kein Feld: niemand kann es betreten, und es zeigt kein Bild"},
        {"something the checker may say one day", "something the checker may say one day"},
    };
    for (const Case& c : cases) EXPECT_EQ(germanFindingText(c.english), QString::fromUtf8(c.german));
}

}  // namespace
}  // namespace knuspolin::editor
