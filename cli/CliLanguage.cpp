#include "CliLanguage.h"

#include <QCoreApplication>
#include <QTranslator>

#ifdef Q_OS_WIN
#include <windows.h>

#endif

namespace queyu {

namespace {

// Windows' primary language identifier of Chinese (LANG_CHINESE), in the low 10 bits of a
// LANGID, for every region and script.
constexpr quint16 kWindowsChinese = 0x04;

// The texts of Qt's option parser that the program shows (its usage line, and its errors about
// options), translated here with the program's own texts so that one translation holds them all.
[[maybe_unused]] constexpr const char *kParserTexts[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Usage: %1"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "[options]"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Options:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Arguments:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown option '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown options: %1."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Missing value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unexpected value after '%1'."),
};

bool isChineseLocale(const QString &value)
{
    return value == u"zh" || value.startsWith(u"zh_") || value.startsWith(u"zh.")
        || value.startsWith(u"zh-");
}

} // namespace

CliLanguage::Language CliLanguage::choose(
    const QProcessEnvironment &environment, std::optional<quint16> uiLanguage)
{
    const QString asked = environment.value(QStringLiteral("QUEYU_LANG"));
    if (asked == u"en")
        return Language::English;
    if (asked == u"zh_CN")
        return Language::Chinese;
    if (uiLanguage)
        return (*uiLanguage & 0x3ff) == kWindowsChinese ? Language::Chinese : Language::English;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = environment.value(QString::fromLatin1(name));
        if (!value.isEmpty())
            return isChineseLocale(value) ? Language::Chinese : Language::English;
    }
    return Language::English;
}

std::optional<quint16> CliLanguage::systemUiLanguage()
{
#ifdef Q_OS_WIN
    return quint16(GetUserDefaultUILanguage());
#else
    return std::nullopt;
#endif
}

CliLanguage::Language CliLanguage::ofThisProcess()
{
    return choose(QProcessEnvironment::systemEnvironment(), systemUiLanguage());
}

bool CliLanguage::load(QTranslator &translator, Language language)
{
    // English needs its plural forms ("1 keyword", "2 keywords"); Chinese needs everything.
    return translator.load(language == Language::Chinese
            ? QStringLiteral(":/i18n/queyuxingpan-cli_zh_CN.qm")
            : QStringLiteral(":/i18n/queyuxingpan-cli_en.qm"));
}

} // namespace queyu
