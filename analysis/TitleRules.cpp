/*
 * Reads a sectioned text into three lookup tables and answers questions about title words from
 * them. parseTitleRules() walks the lines once, with the last heading seen deciding which table a
 * line fills, and hands out rules only when the whole text reads. shippedTitleRules() does this
 * for the built-in resource and keeps the result. Lookups match stored normal forms, so callers
 * must pass words already in normal form.
 */
#include "TitleRules.h"

#include "LineList.h"
#include "NormalForm.h"
#include "WordList.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(TitleRules)
};
} // namespace

namespace queyu {

bool TitleRules::exclusive(const QString &normalA, const QString &normalB) const
{
    if (normalA == normalB)
        return false;
    const auto a = m_groups.constFind(normalA);
    const auto b = m_groups.constFind(normalB);
    if (a == m_groups.cend() || b == m_groups.cend())
        return false;
    // A word may stand in several groups; one shared number is enough. With lists {1, 4} and {4,
    // 7} the words exclude each other through 4.
    for (int group : *a) {
        if (b->contains(group))
            return true;
    }
    return false;
}

bool TitleRules::isAccessory(const QString &normalWord) const
{
    if (m_accessories.contains(normalWord))
        return true;
    for (const QString &accessory : m_accessories) {
        if (normalWord.endsWith(accessory))
            return true;
    }
    return false;
}

TitleRulesReading parseTitleRules(QByteArrayView bytes)
{
    TitleRulesReading reading;
    const LineList lines = readLineListUtf8OrGbk(bytes);
    if (lines.problem != LineListProblem::None) {
        // Reading the bytes again as a word list serves to get its error text; rules stays unset.
        reading.error = parseWordList(bytes).error;
        return reading;
    }
    enum class Part { None, Groups, Accessories, Lines } part = Part::None;
    TitleRules rules;
    int group = 0;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    for (const QString &line : lines.lines) {
        if (line.startsWith(u'#'))
            continue;
        if (line == u"[互斥]") {
            part = Part::Groups;
            continue;
        }
        if (line == u"[配件]") {
            part = Part::Accessories;
            continue;
        }
        if (line == u"[品牌系列]") {
            part = Part::Lines;
            continue;
        }
        // A heading of another name stops the reading even inside a part, since it would otherwise
        // be taken for words.
        if (part == Part::None || line.startsWith(u'[')) {
            reading.error = Tr::tr("%1: a title rule line must follow [互斥], [配件] or [品牌系列]")
                                .arg(line);
            return reading;
        }
        if (part == Part::Accessories) {
            // The line is taken whole, not split at white space as in the other two parts.
            const QString normal = normalForm(line);
            if (!normal.isEmpty())
                rules.m_accessories.insert(normal);
            continue;
        }
        if (part == Part::Lines) {
            QString brand;
            for (const QString &word : line.split(space, Qt::SkipEmptyParts)) {
                const QString normal = normalForm(word);
                if (normal.isEmpty())
                    continue;
                if (brand.isEmpty())
                    brand = normal;
                // The first word maps to itself, the later ones to it. A word found again on a
                // later line takes that line's brand, as insert() overwrites.
                rules.m_lines.insert(normal, brand);
            }
            continue;
        }
        ++group;
        for (const QString &word : line.split(space, Qt::SkipEmptyParts)) {
            const QString normal = normalForm(word);
            if (!normal.isEmpty() && !rules.m_groups[normal].contains(group))
                rules.m_groups[normal].append(group);
        }
    }
    reading.rules = std::move(rules);
    return reading;
}

const TitleRules &shippedTitleRules()
{
    // The shipped file is part of the program and checked by its tests: it always reads.
    static const TitleRules rules = [] {
        QFile file(QStringLiteral(":/analysis/title-rules.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return TitleRules();
        return parseTitleRules(file.readAll()).rules.value_or(TitleRules());
    }();
    return rules;
}

QString TitleRules::brandOf(const QString &normalWord, WordKinds kinds) const
{
    QString stem;
    if (kinds.testFlag(WordKind::Brand)) {
        stem = normalWord;
    } else {
        // Counts the leading ASCII letters: iphone15 gives 6 of 8, so the stem is iphone. Plain
        // iphone (6 of 6) and 15pro (0) are no models.
        qsizetype letters = 0;
        while (letters < normalWord.size() && normalWord[letters].unicode() < 0x80
            && normalWord[letters].isLetter())
            ++letters;
        const bool model = letters > 0 && letters < normalWord.size()
            && std::all_of(normalWord.begin(), normalWord.end(),
                [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
        if (!model)
            return QString();
        stem = normalWord.first(letters);
        // A stem listed as a product line also passes, even if the lexicon does not class it as a
        // brand.
        if (!shippedLexicon().kinds(stem).testFlag(WordKind::Brand) && !m_lines.contains(stem))
            return QString();
    }
    return m_lines.value(stem, stem);
}

bool isTitlePiece(const QString &normalWord, WordKinds kinds)
{
    // size() counts UTF-16 units, so an ideograph stored as a surrogate pair gives false.
    if (kinds || normalWord.size() != 1)
        return false;
    const char16_t code = normalWord.front().unicode();
    return code >= 0x3400 && code <= 0x9FFF;
}

} // namespace queyu
