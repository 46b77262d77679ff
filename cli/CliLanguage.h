#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <optional>

class QTranslator;

namespace queyu {

// The language queyuxingpan-cli speaks to its user: its help, messages and text reports. Rows
// of data (tsv, csv, jsonl, the lines format) and exit statuses are the same in every language.
class CliLanguage
{
public:
    enum class Language { English, Chinese };

    // QUEYU_LANG=en or QUEYU_LANG=zh_CN decides, for scripts; any other value is left aside.
    // Otherwise uiLanguage decides when it is given (Windows: the user's UI language, a LANGID
    // whose primary language is Chinese means Chinese); without it the first non-empty of
    // LC_ALL, LC_MESSAGES and LANG does (zh, zh_CN.UTF-8, zh_TW... mean Chinese). English
    // whenever nothing asks for Chinese.
    static Language choose(
        const QProcessEnvironment &environment, std::optional<quint16> uiLanguage);

    // The user's UI language on Windows (GetUserDefaultUILanguage()); nullopt elsewhere.
    static std::optional<quint16> systemUiLanguage();

    // The language this process's environment and system ask for.
    static Language ofThisProcess();

    // Loads the program's built-in translation for language into translator; false when it
    // holds none (then the English source texts are shown as they are).
    static bool load(QTranslator &translator, Language language);
};

} // namespace queyu
