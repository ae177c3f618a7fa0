// The level notices: every situation's text and caption, letter for letter.
#include "game/level_notices.h"

#include <gtest/gtest.h>

namespace knuspolin {
namespace {

// Each row holds a notice that is already built: the builders run while the table is filled, and
// the loop afterwards only compares. The expected strings stay plain UTF-16 literals until they
// are turned into a QString for the comparison.
struct NoticeCase {
    NoticeText notice;
    const char16_t* text;
    const char16_t* caption;
};

TEST(LevelNotices, EachSituationHasItsTextAndCaption) {
    // The level passed in is one-based. The situation, not the number, picks the wording: level 26
    // under GameStart gets the ordinary sentence, while LastLevel gives "das letzte Level".
    const NoticeCase cases[] = {
        {builtinLevelNotice(LevelNotice::GameStart, 1), u"Machen Sie sich für Level 1 bereit.", u"Level 1"},
        {builtinLevelNotice(LevelNotice::GameStart, 26), u"Machen Sie sich für Level 26 bereit.", u"Level 26"},
        {builtinLevelNotice(LevelNotice::NextLevel, 7), u"Machen Sie sich für Level 7 bereit.", u"Knuspolin: Level 7"},
        {builtinLevelNotice(LevelNotice::LastLevel, 26), u"Machen Sie sich für das letzte Level bereit.",
         u"Knuspolin: Level 26"},
        {userLevelNotice(LevelNotice::UserLevel, QStringLiteral("Irrgarten")),
         u"Machen Sie sich bereit für das Level \n\n\tIRRGARTEN.", u"User - Level"},
        {userLevelNotice(LevelNotice::UserLevelWon, QStringLiteral("mein_level2")),
         u"Sie haben das Level \n\n\tMEIN_LEVEL2\n\n erfolgreich abgeschlossen.", u"User - Level"},
        // A path is shown as it stands, "%1" and case included.
        {levelFileErrorNotice(LevelFileError::WrongFormat, QStringLiteral("/tmp/%1.lev")),
         u"Die Datei \n\n/tmp/%1.lev\n\nentspricht nicht dem erwarteten Format.", u"Fehler beim Öffnen der Datei"},
        {levelFileErrorNotice(LevelFileError::CannotOpen, QStringLiteral("Mein.LEV")),
         u"Die angegebene Datei \n\nMein.LEV\n\nkann nicht geöffnet werden.", u"Fehler beim Öffnen der Datei"},
    };
    for (const NoticeCase& c : cases) {
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
        EXPECT_EQ(c.notice.text, QString::fromUtf16(c.text));
        EXPECT_EQ(c.notice.caption, QString::fromUtf16(c.caption));
    }
}

TEST(LevelNotices, ALevelNameIsShownAsDataWithOnlyAToZUpperCased) {
    // The name contains things a formatter or a locale-aware conversion would change. "%1", "%s"
    // and "%d" must come through unexpanded, and "größe" becomes "GRößE": g, r and e are raised,
    // while ö and ß keep their form. QString::toUpper would give "GRÖSSE" instead.
    const NoticeText notice = userLevelNotice(LevelNotice::UserLevel, QStringLiteral("%1 größe %s %d"));
    EXPECT_EQ(notice.text, QStringLiteral("Machen Sie sich bereit für das Level \n\n\t%1 GRößE %S %D."));
    EXPECT_EQ(notice.caption, QStringLiteral("User - Level"));
}

}  // namespace
}  // namespace knuspolin
