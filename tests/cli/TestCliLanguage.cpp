/*
 * Checks the choice of language and the translations built into the program. The rows of choose()
 * fix an order: a known QUEYU_LANG wins, then the Windows UI language if one is given, then the
 * first of LC_ALL, LC_MESSAGES and LANG that is not empty, and English when nothing speaks for
 * Chinese. The second test loads each language into a translator, installs it in the application,
 * looks up texts, and removes it again.
 */
#include "CliLanguage.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

using namespace queyu;

// Which language the command line speaks, from an environment the test gives (never the test's
// own), and the translations it carries.
class TestCliLanguage : public QObject
{
    Q_OBJECT
private slots:
    void choose_data();
    void choose();
    void translationsAreBuiltIn_data();
    void translationsAreBuiltIn();
};

// No Windows UI language given: the locale variables decide.
constexpr int kNoUiLanguage = -1;
// LANGIDs: Chinese (PRC), Chinese (Taiwan), English (United States), German.
constexpr int kChineseSimplified = 0x0804;
// The low ten bits of a LANGID name the language, the bits above them the region: 0x0804 and
// 0x0404 both give 0x04, Chinese, while 0x0409 gives 0x09 and 0x0407 gives 0x07.
constexpr int kChineseTaiwan = 0x0404;
constexpr int kEnglishUs = 0x0409;
constexpr int kGerman = 0x0407;

void TestCliLanguage::choose_data()
{
    QTest::addColumn<QStringList>("variables"); // NAME=value
    QTest::addColumn<int>("uiLanguage");
    QTest::addColumn<bool>("chinese");

    QTest::newRow("nothing set") << QStringList{} << kNoUiLanguage << false;
    QTest::newRow("LANG C") << QStringList{"LANG=C"} << kNoUiLanguage << false;
    QTest::newRow("LANG zh_CN.UTF-8") << QStringList{"LANG=zh_CN.UTF-8"} << kNoUiLanguage << true;
    // The region doesn't matter: zh_TW and a bare zh choose Chinese just as zh_CN does.
    QTest::newRow("LANG zh_TW") << QStringList{"LANG=zh_TW.UTF-8"} << kNoUiLanguage << true;
    QTest::newRow("LANG zh") << QStringList{"LANG=zh"} << kNoUiLanguage << true;
    QTest::newRow("LANG zu is not zh") << QStringList{"LANG=zu_ZA.UTF-8"} << kNoUiLanguage << false;
    QTest::newRow("LANG en_US") << QStringList{"LANG=en_US.UTF-8"} << kNoUiLanguage << false;
    QTest::newRow("LC_MESSAGES before LANG")
        << QStringList{"LANG=en_US.UTF-8", "LC_MESSAGES=zh_CN.UTF-8"} << kNoUiLanguage << true;
    // The first variable with a value decides, even when that value is not Chinese: C here ends
    // the search, and LC_MESSAGES is not asked.
    QTest::newRow("LC_ALL before LC_MESSAGES")
        << QStringList{"LC_MESSAGES=zh_CN.UTF-8", "LC_ALL=C"} << kNoUiLanguage << false;
    // An empty value counts as not set, as POSIX has it for the locale variables.
    QTest::newRow("empty LC_ALL is passed over")
        << QStringList{"LC_ALL=", "LANG=zh_CN.UTF-8"} << kNoUiLanguage << true;
    QTest::newRow("QUEYU_LANG en over LANG zh")
        << QStringList{"LANG=zh_CN.UTF-8", "QUEYU_LANG=en"} << kNoUiLanguage << false;
    QTest::newRow("QUEYU_LANG zh_CN over LC_ALL C")
        << QStringList{"LC_ALL=C", "QUEYU_LANG=zh_CN"} << kNoUiLanguage << true;
    // An unknown value is neither an error nor a choice of English; the search goes on as if it
    // were not there.
    QTest::newRow("unknown QUEYU_LANG leaves it to LANG")
        << QStringList{"LANG=zh_CN.UTF-8", "QUEYU_LANG=fr"} << kNoUiLanguage << true;
    // Windows: the user's UI language, not the locale variables (Wine passes LANG on).
    QTest::newRow("Windows Chinese (PRC)") << QStringList{"LANG=C"} << kChineseSimplified << true;
    QTest::newRow("Windows Chinese (Taiwan)") << QStringList{} << kChineseTaiwan << true;
    // Once a UI language is given, LANG has no say, not even when the two disagree.
    QTest::newRow("Windows English over LANG zh")
        << QStringList{"LANG=zh_CN.UTF-8"} << kEnglishUs << false;
    QTest::newRow("Windows German") << QStringList{} << kGerman << false;
    QTest::newRow("QUEYU_LANG en over Windows Chinese")
        << QStringList{"QUEYU_LANG=en"} << kChineseSimplified << false;
    QTest::newRow("QUEYU_LANG zh_CN over Windows English")
        << QStringList{"QUEYU_LANG=zh_CN"} << kEnglishUs << true;
}

void TestCliLanguage::choose()
{
    QFETCH(QStringList, variables);
    QFETCH(int, uiLanguage);
    QFETCH(bool, chinese);
    QProcessEnvironment environment;
    for (const QString &variable : variables) {
        // Splits at the first equals sign. "LC_ALL=" gives the name with an empty value, which is
        // how the row for the empty variable gets its case.
        const qsizetype equals = variable.indexOf(u'=');
        environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    // A LANGID has 16 bits, so -1 can't be one. It has to be told apart before the cast, which
    // would turn it into 0xFFFF, a language that was given.
    const std::optional<quint16> ui
        = uiLanguage == kNoUiLanguage ? std::nullopt : std::optional<quint16>(quint16(uiLanguage));
    QCOMPARE(CliLanguage::choose(environment, ui) == CliLanguage::Language::Chinese, chinese);
}

void TestCliLanguage::translationsAreBuiltIn_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Chinese") << true << QStringLiteral("运行 \"%1 --help\" 查看更多说明");
    QTest::newRow("English") << false << QStringLiteral("try \"%1 --help\" for more information");
}

// The program's resources carry both translations: Chinese for every text, English for its
// plural forms.
void TestCliLanguage::translationsAreBuiltIn()
{
    QFETCH(bool, chinese);
    QFETCH(QString, expected);
    QTranslator translator;
    QVERIFY(CliLanguage::load(
        translator, chinese ? CliLanguage::Language::Chinese : CliLanguage::Language::English));
    // Asks the translator itself, which returns an empty string for a text it doesn't have. The
    // English one has none for this text, so the lookup through the application below falls back
    // on the source text.
    QCOMPARE(translator.translate("Messages", "try \"%1 --help\" for more information").isEmpty(),
        !chinese);
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QCOMPARE(QCoreApplication::translate("Messages", "try \"%1 --help\" for more information"),
        expected);
    // With the count 1, Qt picks the singular form and fills in %n, leaving %1 and %2 for the
    // caller. The source text says "queries", so "1 query" can only come from the loaded English
    // translation; without it the result would read "1 queries".
    QCOMPARE(QCoreApplication::translate(
                 "MineCommand", "%1; stopped after %2 of %n queries", nullptr, 1),
        chinese ? QStringLiteral("%1；已在 1 次查询中完成 %2 次后停止")
                : QStringLiteral("%1; stopped after %2 of 1 query"));
    // Takes the translator out before it goes out of scope, so that the next row starts without
    // the texts of this one.
    QVERIFY(QCoreApplication::removeTranslator(&translator));
}

QTEST_GUILESS_MAIN(TestCliLanguage)
#include "TestCliLanguage.moc"
