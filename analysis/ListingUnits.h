#pragma once

#include <QStringView>

namespace queyu {

// What the cutter makes of a character.
enum class CharClass {
    Ideograph,      // U+4E00..U+9FD5: cut with the dictionary
    OtherIdeograph, // any other ideograph: a word of its own
    LetterOrDigit,  // kept with its neighbours of the same class
    Separator,      // white space, punctuation, symbols, controls, lone surrogates
};

struct CharAt
{
    char32_t code = 0;
    qsizetype size = 1; // code units
};

// The character at text[at] (a surrogate pair read as one).
CharAt charAt(QStringView text, qsizetype at);
CharClass classOf(char32_t code);

// The units of letters and digits that a seller reads as one word, whatever the dictionary says:
//  - a model mark: letters and digits with '-' or '+' between two of them, or '.' between two
//    digits, and any '+' at its end: x-200, 3+1, type-c, 1.5m, spf30+, pa++++, iphone15;
//  - a number (digits, with '.' or '-' inside: 1.5, 6-12) with the measure word that follows it,
//    and 装 after that: 8寸, 10000毫安, 6-12个月, 5斤装, 20个装, 36码; 95新 (the condition of a
//    used item) after a number from 80 to 99;
//  - a size with 码 after it: m码, xl码, nb码.
// The length in code units of the unit that starts at text[at], a letter or digit (the caller
// has checked); at least 1. Looks at most a few characters past the unit's end.
qsizetype listingUnitLength(QStringView text, qsizetype at);

} // namespace queyu
