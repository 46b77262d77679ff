#include "KeywordHeat.h"
#include "Lexicon.h"
#include "NormalForm.h"
#include "RootWords.h"
#include "SellerReadings.h"
#include "WordCutter.h"
#include "WordList.h"

#include <QSet>
#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

// How far the cut agrees with a seller's reading of listing keywords (SellerReadings.h), and how
// close the root words of small sets of suggestions come to the ones a seller expects. Prints
// the figures (F1 of the word spans, strict and lenient; the share of the expected top root words
// found; broken pieces among the hottest) and checks them against the floors the cutter keeps.
class TestSellerReading : public QObject
{
    Q_OBJECT

private slots:
    void readingsSpellTheKeyword_data();
    void readingsSpellTheKeyword();
    void agreement();
    void rootWordsOfSuggestions();
};

namespace {

using sellerreadings::Reading;

WordCutter programCutter()
{
    return WordCutter(WordDictionary::builtIn(), shippedLexicon().words());
}

// One word of a reading: its text and, for a compound read either way, its parts.
struct ReadWord
{
    QString text;
    QStringList parts; // empty unless the word was written with '/'
};

QList<ReadWord> parseReading(const QString &reading)
{
    QList<ReadWord> words;
    for (const QString &token : reading.split(u' ', Qt::SkipEmptyParts)) {
        ReadWord word;
        word.text = QString(token).remove(u'/');
        if (token.contains(u'/'))
            word.parts = token.split(u'/', Qt::SkipEmptyParts);
        words.append(word);
    }
    return words;
}

using Span = std::pair<qsizetype, qsizetype>; // start, end in the keyword's normal form

// The spans of words found one after the other in text; a word not found gets an empty span
// that matches nothing.
QList<Span> spansOf(const QString &text, const QStringList &words)
{
    QList<Span> spans;
    qsizetype at = 0;
    for (const QString &word : words) {
        const qsizetype found = text.indexOf(word, at);
        if (found < 0) {
            spans.append({-1, -1});
            continue;
        }
        spans.append({found, found + word.size()});
        at = found + word.size();
    }
    return spans;
}

struct Counts
{
    qsizetype matched = 0;
    qsizetype cut = 0;
    qsizetype read = 0;

    Counts &operator+=(const Counts &other)
    {
        matched += other.matched;
        cut += other.cut;
        read += other.read;
        return *this;
    }
    double f1() const
    {
        if (cut == 0 || read == 0)
            return 0;
        const double precision = double(matched) / double(cut);
        const double recall = double(matched) / double(read);
        return precision + recall > 0 ? 2 * precision * recall / (precision + recall) : 0;
    }
};

// The agreement of cut with reading over normal (the keyword's normal form). Strict: every
// compound read whole. Lenient: a compound counts read in parts where the cut has it so.
Counts agreementOf(
    const QString &normal, const QList<ReadWord> &reading, const QStringList &cut, bool lenient)
{
    const QList<Span> cutSpans = spansOf(normal, cut);
    const QSet<Span> cutSet(cutSpans.begin(), cutSpans.end());
    QStringList readWords;
    for (const ReadWord &word : reading)
        readWords.append(word.text);
    const QList<Span> wholeSpans = spansOf(normal, readWords);
    QList<Span> readSpans;
    for (qsizetype i = 0; i < reading.size(); ++i) {
        const Span whole = wholeSpans[i];
        if (lenient && !reading[i].parts.isEmpty() && !cutSet.contains(whole)) {
            QList<Span> parts;
            qsizetype at = whole.first;
            for (const QString &part : reading[i].parts) {
                parts.append({at, at + part.size()});
                at += part.size();
            }
            if (std::all_of(
                    parts.begin(), parts.end(), [&](Span s) { return cutSet.contains(s); })) {
                readSpans.append(parts);
                continue;
            }
        }
        readSpans.append(whole);
    }
    Counts counts;
    counts.cut = cutSpans.size();
    counts.read = readSpans.size();
    const QSet<Span> readSet(readSpans.begin(), readSpans.end());
    for (const Span &span : cutSpans)
        counts.matched += span.first >= 0 && readSet.contains(span) ? 1 : 0;
    return counts;
}

struct Agreement
{
    Counts strict;
    Counts lenient;
};

// Prints the disagreements of the rows when asked to (QUEYU_SHOW_DISAGREEMENTS), for the tuning
// rows only: the others stay unseen.
template<typename Rows>
Agreement agreementOver(const Rows &rows, const WordCutter &cutter, bool show = false)
{
    Agreement total;
    for (const Reading &row : rows) {
        const QString normal = normalForm(QString::fromUtf16(row.keyword));
        const QList<ReadWord> reading = parseReading(QString::fromUtf16(row.words));
        const QStringList cut = cutter.cut(normal);
        total.strict += agreementOf(normal, reading, cut, false);
        total.lenient += agreementOf(normal, reading, cut, true);
        if (show && qEnvironmentVariableIsSet("QUEYU_SHOW_DISAGREEMENTS")
            && agreementOf(normal, reading, cut, true).matched != qsizetype(cut.size()))
            qInfo().noquote() << normal << "seller:" << QString::fromUtf16(row.words)
                              << "cut:" << cut.join(u" | ");
    }
    return total;
}

} // namespace

void TestSellerReading::readingsSpellTheKeyword_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("reading");
    for (const Reading &row : sellerreadings::kTuning)
        QTest::newRow(QString::fromUtf16(row.keyword).toUtf8().constData())
            << QString::fromUtf16(row.keyword) << QString::fromUtf16(row.words);
    for (const Reading &row : sellerreadings::kUnseen)
        QTest::newRow(QString::fromUtf16(row.keyword).toUtf8().constData())
            << QString::fromUtf16(row.keyword) << QString::fromUtf16(row.words);
    for (const Reading &row : sellerreadings::kHeldOut)
        QTest::newRow(QString::fromUtf16(row.keyword).toUtf8().constData())
            << QString::fromUtf16(row.keyword) << QString::fromUtf16(row.words);
}

void TestSellerReading::readingsSpellTheKeyword()
{
    // The table itself: a reading's words, put together, are the keyword without its spaces.
    QFETCH(QString, keyword);
    QFETCH(QString, reading);
    const QString letters = QString(reading).remove(u' ').remove(u'/');
    QCOMPARE(letters, normalForm(keyword).remove(u' '));
    // No character is lost between the keyword and its words.
    QCOMPARE(programCutter().cut(normalForm(keyword)).join(QString()), letters);
}

void TestSellerReading::agreement()
{
    const WordCutter cutter = programCutter();
    const Agreement tuning = agreementOver(sellerreadings::kTuning, cutter, true);
    const Agreement heldOut = agreementOver(sellerreadings::kHeldOut, cutter);
    qInfo("tuning: %d keywords, F1 %.3f, lenient F1 %.3f", int(std::size(sellerreadings::kTuning)),
        tuning.strict.f1(), tuning.lenient.f1());
    qInfo("held out: %d keywords, F1 %.3f, lenient F1 %.3f",
        int(std::size(sellerreadings::kHeldOut)), heldOut.strict.f1(), heldOut.lenient.f1());
    const Agreement unseen = agreementOver(sellerreadings::kUnseen, cutter);
    qInfo("held out, never looked at: %d keywords, F1 %.3f, lenient F1 %.3f",
        int(std::size(sellerreadings::kUnseen)), unseen.strict.f1(), unseen.lenient.f1());
    // The floors the cutter keeps, on every part.
    for (const Agreement &part : {tuning, heldOut, unseen}) {
        QVERIFY(part.strict.f1() >= 0.88);
        QVERIFY(part.lenient.f1() >= 0.93);
    }
}

void TestSellerReading::rootWordsOfSuggestions()
{
    const WordCutter cutter = programCutter();
    const WordList stopWords = shippedWordList(ShippedWordList::StopWords);
    const WordList banned = shippedWordList(ShippedWordList::Banned);
    double shareSum = 0;
    int hottest = 0;
    int broken = 0;
    for (const sellerreadings::SuggestionSet &set : sellerreadings::kSuggestionSets) {
        ListingAnswer answer;
        QSet<QString> sellerWords; // every word a seller reads in the set, either reading
        for (const char16_t *suggestion : set.suggestions) {
            const QString reading = QString::fromUtf16(suggestion);
            for (const ReadWord &word : parseReading(reading)) {
                sellerWords.insert(word.text);
                for (const QString &part : word.parts)
                    sellerWords.insert(part);
            }
            KeywordListing listing;
            listing.keyword = QString(reading).remove(u' ').remove(u'/');
            listing.position = int(answer.size()) + 1;
            answer.append(listing);
        }
        const RootWordTable table
            = findRootWords(tallyKeywordHeat({answer}), cutter, stopWords, banned);
        const QStringList expected
            = QString::fromUtf16(set.topWords).split(u' ', Qt::SkipEmptyParts);
        QStringList top;
        for (qsizetype i = 0; i < table.roots.size() && i < expected.size(); ++i)
            top.append(table.roots[i].word);
        const auto found = std::count_if(
            expected.begin(), expected.end(), [&](const QString &w) { return top.contains(w); });
        shareSum += double(found) / double(expected.size());
        QStringList pieces;
        for (qsizetype i = 0; i < table.roots.size() && i < 30; ++i) {
            ++hottest;
            if (!sellerWords.contains(table.roots[i].word))
                pieces.append(table.roots[i].word);
        }
        broken += int(pieces.size());
        if (qEnvironmentVariableIsSet("QUEYU_SHOW_DISAGREEMENTS"))
            qInfo().noquote() << QString::fromUtf16(set.name) << "top:" << top.join(u' ')
                              << "expected:" << expected.join(u' ')
                              << "pieces:" << pieces.join(u' ');
    }
    const auto sets = int(std::size(sellerreadings::kSuggestionSets));
    qInfo("root words: %d sets, %.0f %% of the expected top words among the hottest, "
          "%d of %d hottest (%.1f %%) broken pieces",
        sets, 100 * shareSum / sets, broken, hottest, 100.0 * broken / qMax(hottest, 1));
    QVERIFY(hottest > 0);
    QVERIFY(shareSum / sets >= 0.75);
    QVERIFY(broken < 0.05 * hottest);
}

QTEST_GUILESS_MAIN(TestSellerReading)
#include "TestSellerReading.moc"
