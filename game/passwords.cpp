// Level passwords: handed out after a game over, accepted by the password
// dialog to start a new game at the level they name.
#include "game/passwords.h"

#include "game/game.h"
#include "game/level_notices.h"
#include "media/cue_catalogue.h"

#include <algorithm>

namespace knuspolin {
namespace {

constexpr int kLetters = 26;

// Expects 1..26: 1 gives A, 26 gives Z.
QChar letterOfValue(int value) { return QChar(u'A' + value - 1); }

bool isLetterValue(int value) { return value >= 1 && value <= kLetters; }

}  // namespace

int passwordLetterValue(QChar c) {
    if (c >= u'A' && c <= u'Z') return c.unicode() - u'A' + 1;
    // A character without a single-byte form counts as code 0.
    const auto code = static_cast<signed char>(c.toLatin1());
    // The signed type puts codes from 128 up below zero. '0' (48) gives -16, and a character
    // without a single-byte form gives -64.
    return code - 'A' + 1;
}

QString makePassword(int levelNumber, Random& random) {
    int a = 0;
    int b = 0;
    int d = 0;
    // Two letters are drawn and the last one follows from the total, so a pair that leaves no
    // letter is drawn again. With 10 and 12 the rest is 20, a T; with 3 and 5 it would be 34, so
    // both are redrawn.
    do {
        a = random.next() % kLetters + 1;
        b = random.next() % kLetters + 1;
        d = kPasswordCheckTotal - a - b;
    } while (!isLetterValue(d));
    QString password;
    password.append(letterOfValue(a));
    password.append(letterOfValue(b));
    password.append(letterOfValue(std::clamp(levelNumber, 1, kLetters)));
    password.append(letterOfValue(d));
    return password;
}

int passwordLevelIndex(const QString& typed) {
    // Checked first, because the lines below index up to character 3.
    if (typed.size() != kPasswordLength) return -1;
    // Character by character, as the field forces them: no letter turns into two.
    const auto value = [&](int i) { return passwordLetterValue(typed[i].toUpper()); };
    // JLET gives 10 + 12 + 20 = 42 and passes; its third letter E is 5, so the index returned is
    // 4.
    const int check = value(0) + value(1) + value(3);
    const int level = value(2);
    if (check != kPasswordCheckTotal || !isLetterValue(level)) return -1;
    return level - 1;
}

void Game::showNewPassword() {
    const OwnedTurn turn = stateTurn();
    expectOwned();
    // The index counts from 0 and the password from 1. The clamp keeps the number in the message
    // equal to the one in the password.
    const int n = std::clamp(levelIndex + 1, 1, kLetters);
    const QString password = makePassword(n, services_.windowRandom);
    services_.shell.messageBox(QStringLiteral("Ihr neues Paßwort lautet: \n\n\t") + password +
                                   QStringLiteral("\n\nBei Eingabe dieses Paßwortes können Sie mit Level ") +
                                   QString::number(n) + QStringLiteral(" fortfahren."),
                               QStringLiteral("Neues Paßwort:"), MessageIcon::Information);
}

void Game::startAtPasswordLevel(int index) {
    // Also turns away the -1 of passwordLevelIndex, before the game is paused.
    if (index < 0 || index >= kLetters) return;
    pause();
    whenOwned([this, index] {
        // setUpLevel drops an earned password only for index 0, so the other levels need this.
        // Lives and score change only once the set-up has succeeded.
        clearPasswordEarned();
        if (setUpLevel(index, kBuiltinSource) != SetUpResult::Done) return;
        setLives(kStartLives);
        setScore(0);
        services_.shell.invalidate();
        showLevelNotice(builtinLevelNotice(LevelNotice::GameStart, index + 1));
    });
}

}  // namespace knuspolin
