/*
 * Turns the text of a lexicon file into a word list and a table of kinds, both keyed by normal
 * form. The parser walks the decoded lines with a current kind that each heading replaces, and
 * recognises headings by the same names that are shown to the user, so changing a name also
 * changes the file format. The shipped lexicon goes through this parser too.
 */
#include "Lexicon.h"

#include "LineList.h"
#include "NormalForm.h"

#include <QCoreApplication>
#include <QFile>

namespace {
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(Lexicon)
};
} // namespace

namespace queyu {

QString wordKindName(WordKind kind)
{
    switch (kind) {
    case WordKind::Category:
        return QStringLiteral("品类");
    case WordKind::Brand:
        return QStringLiteral("品牌");
    case WordKind::Attribute:
        return QStringLiteral("属性");
    case WordKind::Modifier:
        return QStringLiteral("修饰");
    case WordKind::Marketing:
        return QStringLiteral("营销");
    case WordKind::Shop:
        break;
    }
    return QStringLiteral("店铺");
}

QStringList wordKindNames(WordKinds kinds)
{
    QStringList names;
    for (WordKind kind : kWordKinds) {
        if (kinds.testFlag(kind))
            names.append(wordKindName(kind));
    }
    return names;
}

Lexicon Lexicon::united(const WordList &more) const
{
    // The copy keeps the table of kinds, so a word that is also in more keeps the kinds it had.
    Lexicon lexicon = *this;
    lexicon.m_words = m_words.united(more);
    return lexicon;
}

LexiconReading parseLexicon(QByteArrayView bytes)
{
    LexiconReading reading;
    const LineList lines = readLineListUtf8OrGbk(bytes);
    if (lines.problem != LineListProblem::None) {
        // The word list's reader says what is wrong, in its words.
        reading.error = parseWordList(bytes).error;
        return reading;
    }
    Lexicon lexicon;
    QStringList words;
    WordKinds kind;
    for (const QString &line : lines.lines) {
        if (line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.sliced(1, line.size() - 2).trimmed();
            // Cleared first, so that kinds do not pile up from one heading to the next and an
            // unknown name is left empty for the check below.
            kind = {};
            for (WordKind known : kWordKinds) {
                if (wordKindName(known) == name)
                    kind = known;
            }
            if (!kind) {
                reading.error = Tr::tr("%1 names no kind of word").arg(line);
                return reading;
            }
            continue;
        }
        const QString normal = normalForm(line);
        if (normal.isEmpty())
            continue;
        words.append(normal);
        // Kinds add up over headings: 苹果 under 品类 (0x01) and 品牌 (0x02) ends with 0x03. Words
        // before the first heading get no entry, and kinds() then returns none for them.
        if (kind)
            lexicon.m_kinds[normal] |= kind;
    }
    lexicon.m_words = WordList(words);
    reading.lexicon = std::move(lexicon);
    return reading;
}

const Lexicon &shippedLexicon()
{
    // The shipped file is part of the program and checked by its tests: it always reads.
    static const Lexicon lexicon = [] {
        QFile file(shippedWordListPath(ShippedWordList::ShopLexicon));
        // The result is kept for the whole run, an empty lexicon included.
        if (!file.open(QIODevice::ReadOnly))
            return Lexicon();
        return parseLexicon(file.readAll()).lexicon.value_or(Lexicon());
    }();
    return lexicon;
}

} // namespace queyu
