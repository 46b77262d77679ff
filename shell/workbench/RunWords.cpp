#include "RunWords.h"

#include "Lexicon.h"
#include "WordCutter.h"
#include "WordDictionary.h"

namespace queyu {

RunWords analyseRunWords(
    const QList<KeywordHeat> &heat, const MinedKeywordList &rows, const AnalysisWordLists &lists)
{
    RunWords words;
    const Lexicon lexicon = shippedLexicon().united(lists.userWords);
    const WordCutter cutter(WordDictionary::builtIn(), lexicon);
    words.cuts.reserve(heat.size());
    for (const KeywordHeat &keyword : heat) {
        // As the root words and the command line's cut take them: stop words left out, a word
        // repeated kept once.
        QStringList cut;
        for (const QString &word : cutter.cut(keyword.normal)) {
            if (!lists.stopWords.contains(word) && !cut.contains(word))
                cut.append(word);
        }
        words.cuts.append(std::move(cut));
    }
    NewWordDiscovery discovery;
    for (const MinedKeyword &row : rows)
        discovery.add(row.keyword, row.query);
    words.newWords = discovery.proposals(KnownWords(WordDictionary::builtIn(), lexicon.words()));
    return words;
}

} // namespace queyu
