#include "editor/finding_texts.h"

#include <QRegularExpression>
#include <QStringList>

#include <optional>
#include <vector>

namespace knuspolin::editor {
namespace {

// One wording of the checker: its pattern, and the German text with the
// captured parts as %1, %2, ... in the same order.
struct FindingText {
    const char* pattern;
    const char* german;
};

constexpr FindingText kFindingTexts[] = {
    {R"(^character (.+) is not a tile: nobody can pass it and it shows no picture$)",
     "Zeichen %1 ist kein Feld: niemand kann es betreten, und es zeigt kein Bild"},
    {R"(^ghost number (\d+): a level holds at most 15 ghosts; this one is left out$)",
     "Geist Nummer %1: ein Level fasst höchstens 15 Geister; dieser fehlt im Spiel"},
    {R"(^large pill number (\d+): a level holds at most 15 large pills; this one is plain floor$)",
     "Große Pille Nummer %1: ein Level fasst höchstens 15 große Pillen; diese ist im Spiel nur Boden"},
    {R"(^no player start 'P': the level cannot be played$)",
     "Kein Startfeld der Figur: das Level kann nicht gespielt werden"},
    {R"(^(\d+) player starts 'P'; the last one in reading order would be the start$)",
     "%1 Startfelder der Figur; das letzte in Lesereihenfolge wäre der Start"},
    {R"(^pill the player cannot reach from the start: the level can never be finished$)",
     "Eine Pille, die die Figur vom Start aus nicht erreicht: das Level lässt sich nie beenden"},
    {R"(^ghost (\d+) is walled in and stands still for the whole level$)",
     "Geist %1 ist eingemauert und steht das ganze Level still"},
    {R"(^ghost (\d+) \(start code (-?\d+), heading (left|right|up|down)\) can never reach the player's part of the maze$)",
     "Geist %1 (Startcode %2, Richtung %3) kommt nie in den Teil des Labyrinths, in dem die Figur ist"},
    {R"(^open tile on the outer border that (the player|a ghost) can reach: the border must be wall$)",
     "Offenes Feld am äußeren Rand, das %1 erreichen kann: der Rand muss Wand sein"},
    {R"(^wall letter '(.)' does not join its neighbours; '(.)' would$)",
     "Der Wandbuchstabe „%1“ passt nicht zu den Nachbarn; „%2“ würde passen"},
};

// Captured words that are themselves English.
QString germanWord(const QString& word) {
    static const std::pair<const char*, const char*> kWords[] = {
        {"left", "links"}, {"right", "rechts"},         {"up", "oben"},
        {"down", "unten"}, {"the player", "die Figur"}, {"a ghost", "ein Geist"},
    };
    for (const auto& [english, german] : kWords) {
        if (word == QLatin1String(english)) return QString::fromUtf8(german);
    }
    return word;
}

// The template with %1 .. %9 replaced in one pass, so that a part that holds
// a per cent sign (a file's odd byte) is shown as it is.
QString fillIn(const QString& text, const QStringList& parts) {
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int n = i + 1 < text.size() ? text[i + 1].digitValue() : -1;
        if (text[i] == QLatin1Char('%') && n >= 1 && n <= parts.size()) {
            result += parts[n - 1];
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// The patterns, compiled once: every change of the level words all its findings anew.
const std::vector<QRegularExpression>& compiledPatterns() {
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> all;
        for (const FindingText& entry : kFindingTexts) all.emplace_back(QString::fromUtf8(entry.pattern));
        return all;
    }();
    return patterns;
}

std::optional<QString> translate(const std::string& message) {
    const QString text = QString::fromStdString(message);
    const std::vector<QRegularExpression>& patterns = compiledPatterns();
    for (size_t i = 0; i < patterns.size(); ++i) {
        const QRegularExpression& pattern = patterns[i];
        const QRegularExpressionMatch match = pattern.match(text);
        if (!match.hasMatch()) continue;
        QStringList parts;
        for (int part = 1; part <= pattern.captureCount(); ++part) parts << germanWord(match.captured(part));
        return fillIn(QString::fromUtf8(kFindingTexts[i].german), parts);
    }
    return std::nullopt;
}

}  // namespace

QString germanFindingText(const std::string& message) {
    return translate(message).value_or(QString::fromStdString(message));
}

bool hasGermanFindingText(const std::string& message) { return translate(message).has_value(); }

}  // namespace knuspolin::editor
