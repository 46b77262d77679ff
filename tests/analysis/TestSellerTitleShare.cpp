#include "NormalForm.h"
#include "SellerReadings.h"
#include "SellerTitles.h"
#include "TitleBuilder.h"
#include "TitleSets.h"
#include "WordList.h"

#include <QSet>
#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

// How close the title builder comes to the titles sellers write for the same suggestions: the
// share of a seller's words (cut as the program cuts them) that the builder's title holds too.
class TestSellerTitleShare : public QObject
{
    Q_OBJECT

private slots:
    void sellerTitlesAreTitles();
    void shareOfSellersWords();
};

namespace {

// The suggestions of the set of that name, as the title tests list them.
QStringList suggestionsOf(const QString &name)
{
    for (const sellerreadings::SuggestionSet &set : sellerreadings::kSuggestionSets) {
        if (name == QString::fromUtf16(set.name)) {
            QStringList keywords;
            for (const char16_t *suggestion : set.suggestions)
                keywords.append(QString::fromUtf16(suggestion).remove(u'/'));
            return keywords;
        }
    }
    const QList<std::pair<QString, const QStringList *>> lists{{u"kDress"_s, &titlesets::kDress},
        {u"kFlask"_s, &titlesets::kFlask}, {u"kCatFood"_s, &titlesets::kCatFood},
        {u"kPhoneCase"_s, &titlesets::kPhoneCase}, {u"kSunscreen"_s, &titlesets::kSunscreen},
        {u"kGoji"_s, &titlesets::kGoji}, {u"kSneakers"_s, &titlesets::kSneakers},
        {u"kToothbrush"_s, &titlesets::kToothbrush}, {u"kBedding"_s, &titlesets::kBedding},
        {u"kCharger"_s, &titlesets::kCharger}};
    for (const auto &[listName, list] : lists) {
        if (name == listName)
            return *list;
    }
    return {};
}

// The distinct words of text as the program cuts them, in their order.
QStringList wordsOf(const QString &text)
{
    QStringList words = titlesets::cutter().cut(normalForm(text));
    words.removeDuplicates();
    return words;
}

} // namespace

// Every seller's title names a set of the tests and is a title the marketplace takes: within the
// units, without a banned word.
void TestSellerTitleShare::sellerTitlesAreTitles()
{
    const WordList banned = shippedWordList(ShippedWordList::Banned);
    QSet<QString> categories;
    for (const sellertitles::SellerTitle &seller : sellertitles::kSellerTitles) {
        const QString title = QString::fromUtf16(seller.title);
        QVERIFY2(!suggestionsOf(QString::fromUtf16(seller.set)).isEmpty(), qPrintable(title));
        QVERIFY2(titleUnits(title) <= kDefaultTitleBudget, qPrintable(title));
        QVERIFY2(!banned.matches(normalForm(title)), qPrintable(title));
        categories.insert(QString::fromUtf16(seller.category));
    }
    QVERIFY(std::size(sellertitles::kSellerTitles) >= 15);
    QVERIFY(categories.size() >= 8);
}

// For each set, the share of the seller's words that the builder's title (made with the default
// options) holds as words of its own; the mean over the sets may not fall below 35 %.
void TestSellerTitleShare::shareOfSellersWords()
{
    double sum = 0;
    for (const sellertitles::SellerTitle &seller : sellertitles::kSellerTitles) {
        const RootWordTable table
            = titlesets::tableOf(suggestionsOf(QString::fromUtf16(seller.set)));
        const TitleBuilding building = buildTitle(table, TitleOptions());
        QVERIFY2(building.title, qPrintable(building.error));
        QSet<QString> built;
        for (const TitleWord &word : building.title->words)
            built.insert(word.word);
        for (const QString &word : wordsOf(building.title->text))
            built.insert(word);
        const QStringList sellers = wordsOf(QString::fromUtf16(seller.title));
        QStringList held;
        QStringList missed;
        for (const QString &word : sellers)
            (built.contains(word) ? held : missed).append(word);
        const double share = double(held.size()) / double(sellers.size());
        sum += share;
        qInfo().noquote()
            << u"%1: %2 % of %3 seller's words | builder: %4 | seller: %5 | missed: %6"_s
                   .arg(QString::fromUtf16(seller.set))
                   .arg(100 * share, 0, 'f', 0)
                   .arg(sellers.size())
                   .arg(building.title->text, sellers.join(u' '), missed.join(u' '));
    }
    const double mean = sum / double(std::size(sellertitles::kSellerTitles));
    qInfo("seller's words in the builder's titles: %.1f %% on average over %d sets", 100 * mean,
        int(std::size(sellertitles::kSellerTitles)));
    QVERIFY2(mean >= 0.35, qPrintable(u"%1 %"_s.arg(100 * mean, 0, 'f', 1)));
}

QTEST_GUILESS_MAIN(TestSellerTitleShare)
#include "TestSellerTitleShare.moc"
