/*
 * Decides once, in the constructor, which root words a title may take from its keywords;
 * afterwards the object is only read. Keywords are first turned into lists of places in
 * table.roots, which the later stages work on. findCore() picks the product word, blockWords()
 * shuts out unfit words and settles an accessory's device brand, and chooseSides() then shuts out
 * the losers among words that exclude each other. The stages share m_blocked and must run in this
 * order, as each reads what the one before it set.
 */
#include "TitleWordChoice.h"

#include "Lexicon.h"
#include "NormalForm.h"
#include "WordList.h"

#include <QHash>

#include <algorithm>

namespace queyu {

TitleWordChoice::TitleWordChoice(const RootWordTable &table, const TitleOptions &options,
    const TitleRules &rules, const QStringList &leftOut)
    : m_table(table)
    , m_options(options)
    , m_rules(rules)
    , m_brand(normalForm(options.brand))
    , m_leftOut(leftOut)
    , m_blocked(table.roots.size(), false)
{
    const WordList must(options.must);
    for (const QString &word : must.words()) {
        // The brand is kept apart, as a title starts with it; left among the must words it would
        // be counted twice.
        if (word != m_brand)
            m_must.append(word);
    }
    QHash<QString, int> places;
    places.reserve(table.roots.size());
    for (qsizetype i = 0; i < table.roots.size(); ++i)
        places.insert(table.roots[i].word, int(i));
    m_keywords.reserve(table.keywords.size());
    for (const AnalysedKeyword &keyword : table.keywords) {
        QList<int> words;
        for (const QString &word : keyword.words) {
            const int place = places.value(word, -1);
            // Words without a root are dropped.
            if (place >= 0)
                words.append(place);
        }
        // Appended even when empty, so that index k means the same keyword here and in
        // table.keywords.
        m_keywords.append(words);
    }
    findCore();
    blockWords();
    chooseSides();
}

void TitleWordChoice::findCore()
{
    const WordList avoid(m_options.avoid);
    for (qsizetype i = 0; i < m_table.roots.size(); ++i) {
        const RootWord &root = m_table.roots[i];
        // The first fitting root in table order wins. The brand is passed over even when it is
        // also a product word.
        if (root.kinds.testFlag(WordKind::Category) && !root.kinds.testFlag(WordKind::Shop)
            && !root.isBanned() && !avoid.matches(root.word) && root.word != m_brand) {
            m_core = int(i);
            break;
        }
    }
    m_accessory = m_core >= 0 && m_rules.isAccessory(m_table.roots[m_core].word);
}

void TitleWordChoice::blockWords()
{
    const WordList avoid(m_options.avoid);
    // Without a core word all entries start true, so the test below blocks nothing. With core 手机壳,
    // the keywords 手机壳 防摔 and 充电器 快充 leave 防摔 open and block 快充.
    QList<bool> withCore(m_table.roots.size(), m_core < 0);
    if (m_core >= 0) {
        for (const QList<int> &keyword : std::as_const(m_keywords)) {
            if (keyword.contains(m_core)) {
                for (int word : keyword)
                    withCore[word] = true;
            }
        }
    }
    const QString core = m_core >= 0 ? m_table.roots[m_core].word : QString();
    QList<int> brands;
    for (qsizetype i = 0; i < m_table.roots.size(); ++i) {
        const RootWord &root = m_table.roots[i];
        // Named words and the core word skip every test here, even that for banned words.
        if (named(root.word) || i == m_core)
            continue;
        const QString brand = m_rules.brandOf(root.word, root.kinds);
        // Leaving out a brand also leaves out the words that stand for it: 苹果 takes iphone15
        // along. A word that holds the core would say the product twice.
        m_blocked[i] = root.isBanned() || avoid.matches(root.word) || m_leftOut.contains(root.word)
            || (!brand.isEmpty() && m_leftOut.contains(brand))
            || isTitlePiece(root.word, root.kinds) || root.kinds.testFlag(WordKind::Shop)
            || !withCore[i] || (!core.isEmpty() && root.word.contains(core));
        // Brand words are blocked for all products; for an accessory they are also noted, to be
        // opened again below.
        if (!m_blocked[i] && !brand.isEmpty()) {
            m_blocked[i] = true;
            if (m_accessory)
                brands.append(int(i));
        }
    }
    // An accessory's one device brand (苹果 with iphone15, 华为 with mate60): the one named, or
    // else that of the hottest word its keywords would bring.
    if (brands.isEmpty())
        return;
    // The first must word that stands for a brand decides, whatever the heat of the others.
    for (const QString &word : std::as_const(m_must)) {
        const RootWord *root = m_table.find(word);
        const QString brand = root ? m_rules.brandOf(word, root->kinds) : QString();
        if (!brand.isEmpty()) {
            m_deviceBrand = brand;
            break;
        }
    }
    // All are opened before heat is measured, since eligibleHeat() passes over a keyword with a
    // blocked word and would give every brand word zero.
    for (int word : std::as_const(brands))
        m_blocked[word] = false;
    if (m_deviceBrand.isEmpty()) {
        const QList<double> heat = eligibleHeat();
        // On equal heat the lower place counts as greater, so of places 3 and 7 the word at 3
        // wins.
        const int hottest = *std::max_element(brands.begin(), brands.end(),
            [&](int a, int b) { return heat[a] < heat[b] || (heat[a] == heat[b] && a > b); });
        m_deviceBrand = brandOf(hottest);
    }
    bool rivals = false;
    for (int word : std::as_const(brands)) {
        // Compares brands rather than words, so 苹果 and iphone15 stay open together.
        m_blocked[word] = brandOf(word) != m_deviceBrand;
        rivals = rivals || m_blocked[word];
    }
    if (rivals)
        m_choices.append(m_deviceBrand);
}

QString TitleWordChoice::brandOf(int word) const
{
    return m_rules.brandOf(m_table.roots[word].word, m_table.roots[word].kinds);
}

QString TitleWordChoice::brandOf(const QString &word) const
{
    const RootWord *root = m_table.find(word);
    // A word outside the table takes its kinds from the lexicon.
    return m_rules.brandOf(word, root ? root->kinds : shippedLexicon().kinds(word));
}

// For each word, the heat of the keywords holding it whose words are none of them blocked.
QList<double> TitleWordChoice::eligibleHeat() const
{
    QList<double> heat(m_table.roots.size(), 0.0);
    for (qsizetype k = 0; k < m_keywords.size(); ++k) {
        const QList<int> &words = m_keywords[k];
        if (std::any_of(words.begin(), words.end(), [&](int w) { return m_blocked[w]; }))
            continue;
        for (int word : words)
            heat[word] += m_table.keywords[k].keyword.heat;
    }
    return heat;
}

bool TitleWordChoice::conflict(int a, int b) const
{
    const QString &first = m_table.roots[a].word;
    const QString &second = m_table.roots[b].word;
    // Words that buyers search together do not conflict: if one keyword holds both 春季 and 秋季, both
    // may stay. Neither do words of which one contains the other. The pair is looked up smaller
    // place first, as m_joined stores it.
    return m_rules.exclusive(first, second) && !m_joined.contains({std::min(a, b), std::max(a, b)})
        && !first.contains(second) && !second.contains(first);
}

// Of the words that exclude each other, keeps the named ones, then the one with the most heat of
// keywords still open, again and again; those it excludes are blocked.
void TitleWordChoice::chooseSides()
{
    QList<int> grouped;
    for (qsizetype i = 0; i < m_table.roots.size(); ++i) {
        if (m_rules.grouped(m_table.roots[i].word)
            && (!m_blocked[i] || named(m_table.roots[i].word)))
            grouped.append(int(i));
    }
    if (grouped.size() < 2)
        return;
    // Notes every pair of grouped words in a keyword: places 5, 2 and 9 give (2, 5), (5, 9) and
    // (2, 9). This must be complete before the first keep(), which relies on conflict().
    for (const QList<int> &keyword : std::as_const(m_keywords)) {
        QList<int> held;
        for (int word : keyword) {
            if (m_rules.grouped(m_table.roots[word].word))
                held.append(word);
        }
        for (qsizetype i = 0; i < held.size(); ++i) {
            for (qsizetype j = i + 1; j < held.size(); ++j)
                m_joined.insert({std::min(held[i], held[j]), std::max(held[i], held[j])});
        }
    }
    QList<int> open = grouped;
    const auto keep = [&](int word) {
        open.removeOne(word);
        bool rivals = false;
        // Goes backwards so that removeAt() does not shift the entries still to be looked at.
        for (qsizetype i = open.size() - 1; i >= 0; --i) {
            if (conflict(word, open[i])) {
                m_blocked[open[i]] = true;
                open.removeAt(i);
                rivals = true;
            }
        }
        return rivals;
    };
    // Named words and the core word are settled before heat is looked at, so a hotter rival cannot
    // push them out.
    for (int word : grouped) {
        if (named(m_table.roots[word].word) || word == m_core)
            keep(word);
    }
    // The heat of open keywords, kept as words are blocked: a keyword closes with its first
    // blocked word.
    QList<double> heat = eligibleHeat();
    QList<bool> closed(m_keywords.size(), false);
    for (qsizetype k = 0; k < m_keywords.size(); ++k) {
        const QList<int> &words = m_keywords[k];
        closed[k] = std::any_of(words.begin(), words.end(), [&](int w) { return m_blocked[w]; });
    }
    const auto close = [&](int word) {
        for (qsizetype k : std::as_const(m_table.roots[word].keywordIndexes)) {
            if (closed[k])
                continue;
            // The flag makes sure a keyword's heat is taken off once, even if several of its words
            // are blocked. When 女 冬季 with heat 40 closes because of 女, 冬季 loses 40 too and may
            // fall behind in the next round.
            closed[k] = true;
            for (int other : std::as_const(m_keywords[k]))
                heat[other] -= m_table.keywords[k].keyword.heat;
        }
    };
    // keep() takes at least the hottest word out of open each round, so this ends.
    while (!open.isEmpty()) {
        const int hottest = *std::max_element(open.begin(), open.end(),
            [&](int a, int b) { return heat[a] < heat[b] || (heat[a] == heat[b] && a > b); });
        // keep() removes the words it blocks from open; the copy is what lets them be found and
        // their keywords closed afterwards.
        const QList<int> before = open;
        // keep() must be called first, for its effect. The word is listed as a choice if it shut
        // out a rival and still had heat of its own.
        if (keep(hottest) && heat[hottest] > 0)
            m_choices.append(m_table.roots[hottest].word);
        for (int word : before) {
            if (m_blocked[word])
                close(word);
        }
    }
}

} // namespace queyu
