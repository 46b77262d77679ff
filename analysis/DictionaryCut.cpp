#include "DictionaryCut.h"

#include <array>
#include <cmath>
#include <vector>

namespace queyu {

namespace {

using State = WordDictionary::State;
constexpr std::array<State, 4> kStates{
    WordDictionary::B, WordDictionary::M, WordDictionary::E, WordDictionary::S};

// The states a state may follow: B after E or S, M after M or B, E after B or M, S after S or E.
constexpr std::array<std::array<State, 2>, 4> kPrevious{{
    {WordDictionary::E, WordDictionary::S},
    {WordDictionary::M, WordDictionary::B},
    {WordDictionary::B, WordDictionary::M},
    {WordDictionary::S, WordDictionary::E},
}};

// The order in which equal scores are decided: the state named by the later letter (S, M, E, B)
// wins, as the model's tables were made to be read.
constexpr std::array<int, 4> kTieRank{0, 2, 1, 3};

bool better(double score, State state, double bestScore, State best)
{
    if (score != bestScore)
        return score > bestScore;
    return kTieRank[state] > kTieRank[best];
}

// Appends the stretch of single characters: one character as it is; several as a word when the
// dictionary knows them as one, else as the model cuts them.
void flushSingles(
    const WordDictionary &dictionary, QStringView singles, QStringList *words, qint64 *steps)
{
    *steps += singles.size();
    if (singles.isEmpty())
        return;
    if (singles.size() == 1) {
        words->append(singles.toString());
        return;
    }
    if (dictionary.words().frequency(dictionary.words().find(singles)) == 0) {
        unknownWordCut(dictionary, singles, words);
        return;
    }
    for (QChar c : singles)
        words->append(QString(c));
}

bool isLexiconWord(const FlatTrie &lexicon, QStringView text)
{
    return lexicon.nodeCount() > 0 && lexicon.frequency(lexicon.find(text)) > 0;
}

// Where a word of the dictionary that is no lexicon word falls into two lexicon words
// (儿童玩具: 儿童 | 玩具), the length of the first; 0 when it does not. Words shorter than three
// characters stay whole (潮男).
qsizetype lexiconSplit(const FlatTrie &lexicon, QStringView word, qint64 *steps)
{
    if (word.size() < 3 || isLexiconWord(lexicon, word))
        return 0;
    for (qsizetype first = word.size() - 1; first >= 1; --first) {
        *steps += word.size();
        if (isLexiconWord(lexicon, word.first(first)) && isLexiconWord(lexicon, word.sliced(first)))
            return first;
    }
    return 0;
}

} // namespace

void dictionaryCut(const WordDictionary &dictionary, QStringView run, QStringList *words)
{
    dictionaryCut(dictionary, FlatTrie(), run, words);
}

void dictionaryCut(const WordDictionary &dictionary, const FlatTrie &lexicon, QStringView run,
    QStringList *words, qint64 *steps)
{
    const qsizetype n = run.size();
    if (n == 0)
        return;
    const FlatTrie &trie = dictionary.words();
    const double lexiconScore = kLexiconLogFrequency - dictionary.logTotal();
    qint64 work = 0;
    // best[i]: score of the best cut of run[i..]; end[i]: where its first word ends (exclusive).
    std::vector<double> best(size_t(n) + 1, 0.0);
    std::vector<qsizetype> end(size_t(n) + 1, n);
    for (qsizetype i = n - 1; i >= 0; --i) {
        bool found = false;
        double bestScore = 0;
        qsizetype bestEnd = i + 1;
        quint32 node = FlatTrie::kRoot;
        quint32 lexiconNode = FlatTrie::kRoot;
        bool inDictionary = true;
        bool inLexicon = lexicon.nodeCount() > 0;
        for (qsizetype j = i; j < n && j < i + kLongestWord; ++j) {
            ++work;
            if (inDictionary) {
                node = trie.child(node, run[j].unicode());
                inDictionary = node != FlatTrie::kNone;
            }
            if (inLexicon) {
                lexiconNode = lexicon.child(lexiconNode, run[j].unicode());
                inLexicon = lexiconNode != FlatTrie::kNone;
            }
            if (!inDictionary && !inLexicon)
                break;
            const quint32 frequency = inDictionary ? trie.frequency(node) : 0;
            const bool lexiconWord = inLexicon && lexicon.frequency(lexiconNode) > 0;
            if (frequency == 0 && !lexiconWord)
                continue;
            double wordScore = frequency > 0 ? std::log(double(frequency)) - dictionary.logTotal()
                                             : lexiconScore;
            // A character of the lexicon keeps the dictionary's score: it is a word of its own
            // where the dictionary leaves it alone (below), but pulls no word apart.
            if (lexiconWord && j > i)
                wordScore = qMax(wordScore, lexiconScore);
            const double score = wordScore + best[size_t(j) + 1];
            // Of equal scores the longer word wins.
            if (!found || score >= bestScore) {
                bestScore = score;
                bestEnd = j + 1;
                found = true;
            }
        }
        if (!found)
            bestScore = -dictionary.logTotal() + best[size_t(i) + 1]; // log(1) for the character
        best[size_t(i)] = bestScore;
        end[size_t(i)] = bestEnd;
    }

    // A character that the DP leaves alone joins the stretch of singles that the model cuts,
    // unless the lexicon has it as a word (女, 男, 夏).
    const auto isLexiconCharacter = [&](QChar c) {
        const quint32 child = lexicon.nodeCount() > 0 ? lexicon.child(FlatTrie::kRoot, c.unicode())
                                                      : FlatTrie::kNone;
        return child != FlatTrie::kNone && lexicon.frequency(child) > 0;
    };
    qsizetype singlesStart = 0;
    qsizetype at = 0;
    while (at < n) {
        const qsizetype next = end[size_t(at)];
        if (next - at == 1 && !isLexiconCharacter(run[at])) {
            at = next;
            continue;
        }
        flushSingles(dictionary, run.sliced(singlesStart, at - singlesStart), words, &work);
        const qsizetype split = lexiconSplit(lexicon, run.sliced(at, next - at), &work);
        if (split > 0) {
            words->append(run.sliced(at, split).toString());
            words->append(run.sliced(at + split, next - at - split).toString());
        } else {
            words->append(run.sliced(at, next - at).toString());
        }
        at = next;
        singlesStart = at;
    }
    flushSingles(dictionary, run.sliced(singlesStart, n - singlesStart), words, &work);
    if (steps)
        *steps += work;
}

void unknownWordCut(const WordDictionary &dictionary, QStringView run, QStringList *words)
{
    const qsizetype n = run.size();
    if (n == 0)
        return;
    std::vector<std::array<double, 4>> score(static_cast<size_t>(n));
    std::vector<std::array<State, 4>> from(static_cast<size_t>(n));
    qsizetype index = dictionary.modelIndex(run[0].unicode());
    for (State s : kStates)
        score[0][s] = dictionary.startScore(s) + dictionary.emissionScore(s, index);
    for (qsizetype t = 1; t < n; ++t) {
        index = dictionary.modelIndex(run[t].unicode());
        for (State s : kStates) {
            const double emission = dictionary.emissionScore(s, index);
            bool first = true;
            double bestScore = 0;
            State bestState = s;
            for (State p : kPrevious[s]) {
                const double candidate
                    = score[size_t(t) - 1][p] + dictionary.transitionScore(p, s) + emission;
                if (first || better(candidate, p, bestScore, bestState)) {
                    bestScore = candidate;
                    bestState = p;
                    first = false;
                }
            }
            score[size_t(t)][s] = bestScore;
            from[size_t(t)][s] = bestState;
        }
    }
    // The last character ends a word or is one.
    const auto &last = score[size_t(n) - 1];
    State state = better(last[WordDictionary::S], WordDictionary::S, last[WordDictionary::E],
                      WordDictionary::E)
        ? WordDictionary::S
        : WordDictionary::E;
    std::vector<State> path(static_cast<size_t>(n));
    for (qsizetype t = n - 1; t >= 0; --t) {
        path[size_t(t)] = state;
        if (t > 0)
            state = from[size_t(t)][state];
    }

    qsizetype begin = 0;
    qsizetype next = 0;
    for (qsizetype i = 0; i < n; ++i) {
        switch (path[size_t(i)]) {
        case WordDictionary::B:
            begin = i;
            break;
        case WordDictionary::E:
            words->append(run.sliced(begin, i + 1 - begin).toString());
            next = i + 1;
            break;
        case WordDictionary::S:
            words->append(run.sliced(i, 1).toString());
            next = i + 1;
            break;
        case WordDictionary::M:
            break;
        }
    }
    if (next < n)
        words->append(run.sliced(next).toString());
}

} // namespace queyu
