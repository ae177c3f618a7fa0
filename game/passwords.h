#pragma once

#include "platform/random.h"

#include <QString>

namespace knuspolin {

// A level password is four characters L1 L2 L3 L4: L3 is the level number
// as a letter (A = level 1 .. Z = level 26), and L1, L2 and L4 are tied
// together by value(L1) + value(L2) + value(L4) = the check total. L3 takes
// no part in the check. The generator and the dialog share this constant.
inline constexpr int kPasswordCheckTotal = 42;
inline constexpr int kPasswordLength = 4;

static_assert(kPasswordCheckTotal >= 3 && kPasswordCheckTotal <= 78, "three letter values must reach the total");

// A = 1 .. Z = 26; any other character its code as a signed 8-bit number
// minus the code of A plus 1, which lies outside 1..26.
int passwordLetterValue(QChar c);

// A new password for level number 1..26, drawn from random (two draws per
// try, each reduced modulo 26).
QString makePassword(int levelNumber, Random& random);

// The 0-based level index 0..25 of the typed text (taken in upper case, as
// the dialog's field forces it), or -1 when it is no valid password: not
// exactly four characters, a failing check or a level letter outside A..Z.
int passwordLevelIndex(const QString& typed);

// What the password dialog shows for every invalid input.
inline constexpr char16_t kInvalidPasswordText[] = u"Dieser Code ist ungültig. Geben Sie einen gültigen Code ein.";
inline constexpr char16_t kInvalidPasswordCaption[] = u"Fehler";

}  // namespace knuspolin
