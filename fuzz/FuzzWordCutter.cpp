// Cutting keywords into words: any bytes, read as UTF-8 (what is not UTF-8 becomes U+FFFD) and put
// in normal form, give words or none, never a crash; the words are the text's letters and digits
// in order, each a piece of the text, with only white space, punctuation, symbols, marks and lone
// surrogates left out between them (the '-', '+' and '.' of a model mark, and the measure word
// after a number, are in the words); the work grows linearly with the text. The built-in
// dictionary and a small lexicon of words kept whole are used, as the program uses them.
#include "DictionaryCut.h"
#include "NormalForm.h"
#include "WordCutter.h"
#include "WordDictionary.h"
#include "WordList.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

using namespace queyu;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// The code point at i (a lone surrogate as itself) and how many units it takes.
std::pair<char32_t, qsizetype> codeAt(const QString &text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[i + 1]), 2};
    return {c.unicode(), 1};
}

// Whether the cutter may leave the code point out: it is no letter or digit of any script.
bool mayBeLeftOut(char32_t code)
{
    return (code & 0xFFFFF800) == 0xD800 || !QChar::isLetterOrNumber(code);
}

// Checks that words, in order, are pieces of text that together hold every letter and digit.
void checkCovers(const QString &text, const QStringList &words)
{
    qsizetype at = 0;
    const auto skipLeftOut = [&] {
        while (at < text.size()) {
            const auto [code, size] = codeAt(text, at);
            if (!mayBeLeftOut(code))
                return;
            at += size;
        }
    };
    for (const QString &word : words) {
        require(!word.isEmpty());
        require(!word.contains(u' '));
        // Every word starts with a letter or digit (the lexicon below has no other words), so
        // the place it starts at is the next letter or digit.
        skipLeftOut();
        require(QStringView(text).sliced(at).startsWith(word));
        at += word.size();
    }
    skipLeftOut();
    require(at == text.size());
}

const WordCutter &cutter()
{
    static const WordCutter cutter(WordDictionary::builtIn(),
        WordList({QStringLiteral("连衣裙"), QStringLiteral("手机壳"), QStringLiteral("大学生"),
            QStringLiteral("t恤"), QStringLiteral("ins风"), QStringLiteral("双11"),
            QStringLiteral("iphone15"), QStringLiteral("a字裙"), QStringLiteral("type-c"),
            QStringLiteral("女"), QStringLiteral("大码"), QStringLiteral("斤装")}));
    return cutter;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString normal = normalForm(text);
    qint64 steps = 0;
    const QStringList words = cutter().cut(normal, &steps);
    checkCovers(normal, words);
    // Bounded work for each character: a look-ahead of at most kLongestWord, a few times over.
    require(steps <= 4 * (kLongestWord + 1) * (normal.size() + 1));
    require(cutter().cut(normal) == words);
    return 0;
}
