/*
 * Builds the text and caption of level notices and file errors from German patterns. Level notices
 * look up their pattern pair by kind in one table, while file errors choose between two fixed
 * texts. Both then pass through the same step, which puts the number, name or path in place of
 * "%1".
 */
#include "game/level_notices.h"

#include <array>
#include <string_view>

namespace knuspolin {
namespace {

// "%1" is where the level's number or name goes.
struct NoticeTexts {
    LevelNotice kind;
    std::u16string_view text;
    std::u16string_view caption;
};

// clang-format off
constexpr std::array<NoticeTexts, 5> kNotices{{
    {LevelNotice::GameStart,    u"Machen Sie sich für Level %1 bereit.",                       u"Level %1"},
    {LevelNotice::NextLevel,    u"Machen Sie sich für Level %1 bereit.",                       u"Knuspolin: Level %1"},
    {LevelNotice::LastLevel,    u"Machen Sie sich für das letzte Level bereit.",               u"Knuspolin: Level %1"},
    {LevelNotice::UserLevel,    u"Machen Sie sich bereit für das Level \n\n\t%1.",             u"User - Level"},
    {LevelNotice::UserLevelWon, u"Sie haben das Level \n\n\t%1\n\n erfolgreich abgeschlossen.", u"User - Level"},
}};
// clang-format on

const NoticeTexts& textsOf(LevelNotice kind) {
    for (const NoticeTexts& texts : kNotices) {
        if (texts.kind == kind) return texts;
    }
    return kNotices.front();  // every kind is in the table
}

// A level's name is data: it is put in as it stands, never read as a format.
QString filled(std::u16string_view pattern, const QString& value) {
    const QString text = QString::fromUtf16(pattern.data(), static_cast<qsizetype>(pattern.size()));
    const qsizetype hole = text.indexOf(QStringLiteral("%1"));
    // Only the first "%1" is replaced, and a pattern without one, such as the LastLevel text,
    // comes back unchanged. For "Level %1" and "3" the hole is at 6, so left(6) keeps "Level " and
    // mid(8) is empty, giving "Level 3". A "%1" inside the value stays as it is.
    return hole < 0 ? text : text.left(hole) + value + text.mid(hole + 2);
}

NoticeText notice(LevelNotice kind, const QString& value) {
    const NoticeTexts& texts = textsOf(kind);
    return NoticeText{filled(texts.text, value), filled(texts.caption, value)};
}

}  // namespace

NoticeText builtinLevelNotice(LevelNotice kind, int levelNumber) { return notice(kind, QString::number(levelNumber)); }

NoticeText userLevelNotice(LevelNotice kind, const QString& levelName) {
    // Capitals are applied to the name before it goes in, so the pattern around it keeps its case.
    return notice(kind, upperCaseLetters(levelName));
}

NoticeText levelFileErrorNotice(LevelFileError error, const QString& path) {
    // Any error other than WrongFormat is reported as a file that cannot be opened.
    const std::u16string_view text = error == LevelFileError::WrongFormat
                                         ? u"Die Datei \n\n%1\n\nentspricht nicht dem erwarteten Format."
                                         : u"Die angegebene Datei \n\n%1\n\nkann nicht geöffnet werden.";
    return NoticeText{filled(text, path), QStringLiteral("Fehler beim Öffnen der Datei")};
}

QString upperCaseLetters(QString text) {
    for (QChar& c : text) {
        // Only a to z change: 'b' becomes 98 - 97 + 65 = 66, 'B', while umlauts and 'ß' stay, so
        // the length never changes.
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
    }
    return text;
}

}  // namespace knuspolin
