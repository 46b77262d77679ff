/*
 * Grows a title greedily, keyword by keyword, within a budget of units. grow() starts a State from
 * the brand, the must words and the core word, lets step() take the keyword of the asked rank,
 * then repeats step() with the best one until nothing more fits. step() scores keywords by the
 * heat they would complete per unit, and has place() put the winner into a copy of the state,
 * which replaces the state if unitsOf() finds it within budget. Must words count as held and use
 * up budget from the start, but finish() is what gives them their place in the order.
 */
#include "TitleSearch.h"

#include "NormalForm.h"
#include "WordList.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <limits>
#include <tuple>

namespace queyu {

namespace {

// The most words a keyword may bring in one step: the subsets of its words are looked up.
constexpr int kMostWordsAStep = 12;

quint64 mixed(quint64 x)
{
    // splitmix64's finaliser: distinct words get keys whose xors hardly ever collide.
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The heat of the keywords that miss each set of words, by the set's key: open addressing, as a
// step looks it up for every subset of every candidate's words.
class SetHeat
{
public:
    // The size is a power of two, so that masking a key gives a slot, and at least twice the sets,
    // so that probing always meets an empty slot: 10 sets ask for 36 and get 64 slots, mask 63. No
    // more than sets distinct keys may be added.
    explicit SetHeat(qsizetype sets)
        : m_mask(std::bit_ceil(quint64(2 * sets + 16)) - 1)
        , m_keys(qsizetype(m_mask + 1), 0)
        , m_heat(qsizetype(m_mask + 1), 0.0)
        , m_seen(qsizetype(m_mask + 1), false)
    { }

    void add(quint64 key, double heat)
    {
        // Zero marks an empty slot, so a key of zero is stored as 1; visit() and value() must map
        // it the same way.
        key = key ? key : 1;
        quint64 slot = key & m_mask;
        while (m_keys[qsizetype(slot)] != 0 && m_keys[qsizetype(slot)] != key)
            slot = (slot + 1) & m_mask;
        m_keys[qsizetype(slot)] = key;
        m_heat[qsizetype(slot)] += heat;
    }

    // Whether key's set is visited for the first time (its keywords' heat added before).
    bool visit(quint64 key)
    {
        key = key ? key : 1;
        quint64 slot = key & m_mask;
        while (m_keys[qsizetype(slot)] != 0 && m_keys[qsizetype(slot)] != key)
            slot = (slot + 1) & m_mask;
        // An empty slot means the set was never added; a seen one means an earlier keyword already
        // stood for it.
        if (m_keys[qsizetype(slot)] == 0 || m_seen[qsizetype(slot)])
            return false;
        m_seen[qsizetype(slot)] = true;
        return true;
    }

    double value(quint64 key) const
    {
        key = key ? key : 1;
        quint64 slot = key & m_mask;
        while (m_keys[qsizetype(slot)] != 0) {
            if (m_keys[qsizetype(slot)] == key)
                return m_heat[qsizetype(slot)];
            slot = (slot + 1) & m_mask;
        }
        // A set that no keyword misses adds nothing to a gain.
        return 0;
    }

private:
    quint64 m_mask;
    QList<quint64> m_keys;
    QList<double> m_heat;
    QList<bool> m_seen;
};

bool isLatinWord(const QString &word)
{
    // The empty word is refused first, as all_of() is true of an empty range.
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) {
        return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'+');
    });
}

// Puts the words of keywordWords that added holds into order, each before the next word of the
// keyword that order holds (or a word of order holding it), or at the end; none before floor.
void insertWords(QStringList &order, const QStringList &keywordWords, const QSet<QString> &added,
    qsizetype floor)
{
    // Walks the keyword backwards so that each word placed becomes the anchor of the one before
    // it. With order A D, keyword A B C D and B, C added: D sets the anchor to 1, C goes in at 1,
    // then B at 1, giving A B C D.
    qsizetype anchor = -1;
    for (qsizetype i = keywordWords.size() - 1; i >= 0; --i) {
        const QString &word = keywordWords[i];
        if (added.contains(word)) {
            // Without an anchor the word goes to the end. The floor of 1 that callers pass when
            // there is a brand keeps the brand in front.
            const qsizetype at = std::max(anchor < 0 ? order.size() : anchor, floor);
            order.insert(at, word);
            anchor = at;
            continue;
        }
        for (qsizetype j = 0; j < order.size(); ++j) {
            if (order[j].contains(word)) {
                anchor = j;
                break;
            }
        }
    }
}

QList<TitleWord> titleWordsOf(const QStringList &order)
{
    QList<TitleWord> words;
    for (const QString &word : order)
        words.append({word, 0, false});
    return words;
}

} // namespace

// Copied whole for each trial in step(), so a trial that runs over the budget leaves the accepted
// words untouched.
struct TitleSearch::State
{
    QStringList order;     // the title's words in order; the must words are placed at the end
    QStringList held;      // every word the title holds: order's and the must words
    QList<bool> covered;   // for each word: held, or inside a held word
    QSet<quint64> refused; // the keys of word sets that were found not to fit
};

TitleSearch::TitleSearch(const RootWordTable &table, const TitleOptions &options,
    const TitleRules &rules, const QStringList &leftOut)
    : m_table(table)
    , m_options(options)
    , m_choice(table, options, rules, leftOut)
    , m_brand(m_choice.brand())
    , m_must(m_choice.must())
    , m_core(m_choice.core())
    , m_deviceBrand(m_choice.deviceBrand())
{
    m_words.reserve(table.roots.size());
    for (qsizetype i = 0; i < table.roots.size(); ++i) {
        const RootWord &root = table.roots[i];
        Word word;
        // Points into the table, so table.roots must not be changed or moved while the search
        // lives.
        word.root = &root;
        word.units = titleUnits(root.word);
        // Mixing keeps xored sets apart: with the plain numbers 1, 2 and 3, the set of the first
        // two words would have the key of the third alone (1 ^ 2 = 3). The xor also makes a set's
        // key independent of word order.
        word.key = mixed(quint64(i) + 1);
        word.blocked = m_choice.blocked(int(i));
        word.latin = isLatinWord(root.word);
        m_words.append(word);
    }
}

int TitleSearch::unitsOf(const State &state) const
{
    // Must words are not in order until finish() places them, so they are added here to keep room
    // for them.
    QStringList all = state.order + m_must;
    // Room for 适用 is kept as soon as there is a device brand, before it is known whether a word of
    // that brand comes in.
    if (m_options.forDevice && !m_deviceBrand.isEmpty())
        all.append(QStringLiteral("适用"));
    return titleUnits(joinTitleWords(titleWordsOf(all)));
}

bool TitleSearch::step(State &state, int rank) const
{
    // Goes round again when the chosen words turn out too long once joined. Each round refuses one
    // more set of words, so the loop ends.
    for (;;) {
        const int room = m_options.budget - unitsOf(state);
        if (room <= 0)
            return false;
        // Built anew each round: keywords missing the same words share one entry with their heat
        // summed. Those missing a blocked word are entered too, but candidates hold no blocked
        // words, so their subsets do not name such a set.
        SetHeat missing(m_choice.keywords().size());
        const QList<bool> &covered = state.covered;
        const QList<QList<int>> &keywords = m_choice.keywords();
        const QString core = m_core >= 0 ? m_words[m_core].root->word : QString();
        for (qsizetype k = 0; k < keywords.size(); ++k) {
            quint64 key = 0;
            bool open = false;
            for (int word : keywords[k]) {
                if (!covered[word]) {
                    key ^= m_words[word].key;
                    open = true;
                }
            }
            if (open)
                missing.add(key, m_table.keywords[k].keyword.heat);
        }
        struct Choice
        {
            double score;
            qsizetype keyword;
            QList<int> added;
            QStringList replaced;
        };
        // Kept sorted and cut to rank + 1 entries, so that best[rank] is the answer once it is
        // full.
        QList<Choice> best; // the best rank + 1, best first
        // For each word, whether it holds a word of the title: found when first needed.
        QList<qint8> holding(m_words.size(), -1);
        // -1 means not yet worked out, so the held words are scanned at most once for each word in
        // a round.
        const auto holds = [&](int word) {
            if (holding[word] < 0) {
                const QString &text = m_words[word].root->word;
                holding[word] = std::any_of(state.held.begin(), state.held.end(),
                    [&](const QString &held) { return text.contains(held); });
            }
            return holding[word] > 0;
        };
        QList<int> added;
        for (qsizetype k = 0; k < keywords.size(); ++k) {
            added.clear();
            quint64 key = 0;
            bool usable = true;
            for (int word : keywords[k]) {
                // Covered words are passed over before the blocked test, so a blocked word already
                // in the title does not rule its keyword out.
                if (covered[word])
                    continue;
                if (m_words[word].blocked) {
                    usable = false;
                    break;
                }
                added.append(word);
                key ^= m_words[word].key;
            }
            // visit() must stay the last test, as it marks the set as seen. Keywords missing the
            // same words have the same gain, so the first usable one stands for them all.
            if (!usable || added.isEmpty() || added.size() > kMostWordsAStep
                || (!state.refused.isEmpty() && state.refused.contains(key)) || !missing.visit(key))
                continue;
            int units = 0;
            QStringList replaced;
            for (int word : std::as_const(added)) {
                const QString &text = m_words[word].root->word;
                units += m_words[word].units;
                if (!holds(word))
                    continue;
                for (const QString &held : std::as_const(state.held)) {
                    if (!text.contains(held))
                        continue;
                    // A longer word may push out a Latin word it holds: iphone15 takes the place
                    // of iphone, whose units are given back. Named words, the core word and words
                    // not Latin stay, and the keyword is dropped instead.
                    if (isLatinWord(held) && !m_choice.named(held) && held != core
                        && !replaced.contains(held)) {
                        replaced.append(held);
                        units -= titleUnits(held);
                    } else {
                        usable = false;
                    }
                }
            }
            // A quick test on summed units; the joined length is checked on the trial below.
            if (!usable || units > room)
                continue;
            // Taking these words completes every keyword whose missing words are among them, so
            // the heat of all subsets is summed. If 5 of heat misses A alone, 3 misses B alone and
            // 10 misses both, adding A and B gains 18; at 4 units the score is 4.5. The limit of
            // 12 words means at most 4095 lookups.
            double gain = 0;
            const quint32 subsets = 1u << added.size();
            for (quint32 mask = 1; mask < subsets; ++mask) {
                quint64 subsetKey = 0;
                for (qsizetype i = 0; i < added.size(); ++i) {
                    if (mask & (1u << i))
                        subsetKey ^= m_words[added[i]].key;
                }
                gain += missing.value(subsetKey);
            }
            // Units given back by replaced words could bring the sum to zero or below; the floor
            // of 1 keeps the division meaningful.
            const double score = gain / std::max(units, 1);
            if (qsizetype(best.size()) > rank && score <= best.back().score)
                continue;
            Choice choice{score, k, added, replaced};
            // Goes in after equal scores, so of two keywords that tie the one earlier in the table
            // ranks higher.
            const auto at = std::upper_bound(best.begin(), best.end(), score,
                [](double s, const Choice &c) { return s > c.score; });
            best.insert(at, std::move(choice));
            if (best.size() > rank + 1)
                best.removeLast();
        }
        if (best.size() <= rank)
            return false;
        const Choice &choice = best[rank];
        State trial = state;
        // The covered flags need no reset: what lay inside the removed word also lies inside the
        // longer word that replaces it.
        for (const QString &word : choice.replaced) {
            trial.order.removeOne(word);
            trial.held.removeOne(word);
        }
        place(trial, m_choice.keywords()[choice.keyword], choice.added);
        if (unitsOf(trial) <= m_options.budget) {
            state = std::move(trial);
            return true;
        }
        // Refuses the set of words, not the keyword, so others missing the same words are skipped
        // as well. The rank is then counted among what is left.
        quint64 key = 0;
        for (int word : choice.added)
            key ^= m_words[word].key;
        state.refused.insert(key);
    }
}

void TitleSearch::place(State &state, const QList<int> &keyword, const QList<int> &added) const
{
    QSet<QString> words;
    for (int word : added)
        words.insert(m_words[word].root->word);
    // The whole keyword is passed on, not just the added words, since the words already in the
    // title serve as anchors.
    QStringList keywordWords;
    for (int word : keyword)
        keywordWords.append(m_words[word].root->word);
    insertWords(state.order, keywordWords, words, m_brand.isEmpty() ? 0 : 1);
    for (int word : added) {
        const QString &text = m_words[word].root->word;
        state.held.append(text);
        // Marks the added word itself and the root words inside it: bringing in iphone15 also
        // covers iphone.
        for (qsizetype i = 0; i < m_words.size(); ++i) {
            if (!state.covered[i] && text.contains(m_words[i].root->word))
                state.covered[i] = true;
        }
    }
}

std::optional<Title> TitleSearch::grow(int firstRank) const
{
    State state;
    if (!m_brand.isEmpty())
        state.order.append(m_brand);
    // Must words are held from the start, so keywords are not charged for them again.
    state.held = state.order + m_must;
    state.covered.fill(false, m_words.size());
    if (m_core >= 0) {
        const QString &core = m_words[m_core].root->word;
        const bool inside = std::any_of(state.held.begin(), state.held.end(),
            [&](const QString &held) { return held.contains(core); });
        if (!inside) {
            state.order.append(core);
            state.held.append(core);
            // A core word that does not fit beside the brand and the must words is taken out
            // again.
            if (unitsOf(state) > m_options.budget) {
                state.order.removeLast();
                state.held.removeLast();
            }
        }
    }
    for (qsizetype i = 0; i < m_words.size(); ++i) {
        const QString &word = m_words[i].root->word;
        state.covered[i] = std::any_of(state.held.begin(), state.held.end(),
            [&](const QString &held) { return held.contains(word); });
    }
    // Without a first keyword, rank 0 still gives a title of the starting words, while a higher
    // rank gives none, as it would repeat that title.
    if (!step(state, firstRank)) {
        if (firstRank > 0)
            return std::nullopt;
    } else {
        // Each step covers at least one more word and none is uncovered, so this ends.
        while (step(state, 0)) { }
    }
    return finish(std::move(state));
}

Title TitleSearch::finish(State state) const
{
    const qsizetype floor = m_brand.isEmpty() ? 0 : 1;
    // Placed by their hottest keywords, whatever order they were named in.
    QStringList must = m_must;
    // The sort key is heat, negated so that the hottest comes first, then the keyword's index,
    // then the place within the keyword. Words without a keyword get infinity and come last, in
    // the order they were named.
    const auto placeOf = [&](const QString &word) {
        const RootWord *root = m_table.find(word);
        if (!root || root->keywordIndexes.isEmpty())
            return std::tuple{std::numeric_limits<double>::infinity(), qsizetype(0),
                qsizetype(m_must.indexOf(word))};
        const qsizetype hottest = root->keywordIndexes.front();
        const AnalysedKeyword &keyword = m_table.keywords[hottest];
        return std::tuple{-keyword.keyword.heat, hottest, keyword.words.indexOf(word)};
    };
    std::stable_sort(must.begin(), must.end(),
        [&](const QString &a, const QString &b) { return placeOf(a) < placeOf(b); });
    for (const QString &word : std::as_const(must)) {
        const RootWord *root = m_table.find(word);
        if (root && !root->keywordIndexes.isEmpty())
            insertWords(
                state.order, m_table.keywords[root->keywordIndexes.front()].words, {word}, floor);
        else
            state.order.append(word);
    }
    const QString forDevice = QStringLiteral("适用");
    if (m_options.forDevice && !m_deviceBrand.isEmpty() && !state.order.contains(forDevice)) {
        // 适用 goes before the first word of the device's brand, and is left out when no such word
        // came in.
        const auto device = std::find_if(state.order.begin(), state.order.end(),
            [&](const QString &word) { return m_choice.brandOf(word) == m_deviceBrand; });
        if (device != state.order.end())
            state.order.insert(device, forDevice);
    }
    QList<TitleWord> words;
    for (const QString &word : std::as_const(state.order))
        words.append({word, 0.0, m_choice.named(word) || word == forDevice});
    return titleInOrder(m_table, std::move(words));
}

} // namespace queyu
