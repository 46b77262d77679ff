/*
 * Turns word list text into distinct normalised words, and answers whether one of them occurs in a
 * text. A file passes through readBounded(), then parseWordList(), then the WordList constructor,
 * which normalises and removes repeats. A refusal at either of the first two stages comes back as
 * a reading without a list and with a message. parseWordList() names the line, and
 * readWordListFile() puts the path in front.
 */
#include "WordList.h"

#include "BoundedReading.h"
#include "Lexicon.h"
#include "LineList.h"
#include "NormalForm.h"

#include <QCoreApplication>
#include <QFile>

namespace {
// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    // Gives the free functions below a tr() with the context WordList. Translations are looked up
    // by that context, so renaming it would lose them.
    Q_DECLARE_TR_FUNCTIONS(WordList)
};
} // namespace

namespace queyu {

WordList::WordList(const QStringList &words)
{
    for (const QString &word : words) {
        QString normal = normalForm(word);
        if (normal.isEmpty() || m_set.contains(normal))
            continue;
        // Inserted before the move below, after which normal no longer holds the word.
        m_set.insert(normal);
        m_words.append(std::move(normal));
    }
}

// The order of the list decides, not the place in the text: with the list 第一, 最 and the text 最新第一,
// the result is 第一. An empty result can only mean no match, since the constructor keeps no empty
// word.
QString WordList::firstMatch(QStringView normalText) const
{
    for (const QString &word : m_words) {
        if (normalText.contains(word))
            return word;
    }
    return {};
}

WordList WordList::united(const WordList &other) const
{
    // The constructor drops the repeats, so a shared word keeps this list's place: a, b united
    // with b, c gives a, b, c.
    return WordList(m_words + other.m_words);
}

WordListReading parseWordList(QByteArrayView bytes)
{
    WordListReading reading;
    const LineList lines = readLineListUtf8OrGbk(bytes);
    switch (lines.problem) {
    case LineListProblem::None:
        break;
    case LineListProblem::NotUtf8:
        reading.error = Tr::tr("line %1 is neither UTF-8 nor GBK text").arg(lines.problemLine);
        return reading;
    case LineListProblem::Nul:
        reading.error = Tr::tr("line %1 holds a NUL character").arg(lines.problemLine);
        return reading;
    case LineListProblem::MixedEncodings:
        reading.error = Tr::tr("line %1 is UTF-8 text in a list read as GBK (two files of "
                               "different encodings joined together?); save it in one encoding")
                            .arg(lines.problemLine);
        return reading;
    }
    QStringList words;
    for (const QString &line : lines.lines) {
        // The '#' is looked for in the line as read, before normalisation. Blank lines may pass,
        // as the WordList constructor leaves them out.
        if (!line.startsWith(u'#'))
            words.append(line);
    }
    // A text with nothing but comments gives an empty list, not nullopt, so callers can tell it
    // from a refused one.
    reading.list = WordList(words);
    return reading;
}

namespace {

WordListReading refused(const QString &error)
{
    WordListReading reading;
    reading.error = error;
    return reading;
}

} // namespace

WordListReading readWordListFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        WordListReading reading;
        reading.error = Tr::tr("cannot read word list \"%1\": %2").arg(path, file.errorString());
        return reading;
    }
    const BoundedRead read = readBounded(file, kWordListLimits);
    switch (read.problem) {
    case BoundedReadProblem::None:
        break;
    case BoundedReadProblem::NotUtf8: // a list may be GBK: never asked for
    case BoundedReadProblem::Unreadable:
        return refused(Tr::tr("cannot read word list \"%1\": %2").arg(path, read.detail));
    case BoundedReadProblem::TooLarge:
        // The division drops any remainder, so a limit that is no whole number of MiB would be
        // shown too low. The same holds for the KiB of the line limit below.
        return refused(Tr::tr("word list \"%1\" is larger than %2 MiB: no list of words")
                           .arg(path)
                           .arg(kWordListLimits.maxBytes / (1024 * 1024)));
    case BoundedReadProblem::Nul:
        // The inner message is word for word the one in parseWordList(), so one translation serves
        // both.
        return refused(Tr::tr("word list \"%1\": %2")
                           .arg(path, Tr::tr("line %1 holds a NUL character").arg(read.line)));
    case BoundedReadProblem::LineTooLong:
        return refused(Tr::tr("word list \"%1\": line %2 is longer than %3 KiB: no list of words")
                           .arg(path)
                           .arg(read.line)
                           .arg(kWordListLimits.maxLineBytes / 1024));
    }
    WordListReading reading = parseWordList(read.bytes);
    if (!reading.list)
        reading.error = Tr::tr("word list \"%1\": %2").arg(path, reading.error);
    return reading;
}

QString shippedWordListPath(ShippedWordList which)
{
    switch (which) {
    case ShippedWordList::Banned:
        return QStringLiteral(":/analysis/banned-words.txt");
    case ShippedWordList::StopWords:
        return QStringLiteral(":/analysis/stop-words.txt");
    case ShippedWordList::Modifiers:
        return QStringLiteral(":/analysis/common-modifiers.txt");
    case ShippedWordList::ShopLexicon:
        // Leaves the switch for the return below, which also gives the function a result on every
        // path without a default case.
        break;
    }
    return QStringLiteral(":/analysis/shop-lexicon.txt");
}

WordList shippedWordList(ShippedWordList which)
{
    // The shop lexicon carries kinds besides its words, so it is read as a Lexicon and only its
    // words are passed on.
    if (which == ShippedWordList::ShopLexicon)
        return shippedLexicon().words();
    // The shipped files are part of the program and checked by its tests: they always read.
    const WordListReading reading = readWordListFile(shippedWordListPath(which));
    return reading.list.value_or(WordList());
}

} // namespace queyu
