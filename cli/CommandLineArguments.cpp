/*
 * Collects the program's arguments as bytes, on Windows by encoding the wide command line unit by
 * unit, elsewhere by copying argv.
 */
#include "CommandLineArguments.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>

#endif

namespace queyu {

namespace CommandLineArguments {

QByteArray utf8Bytes(QStringView text)
{
    QByteArray bytes;
    // A single unit gives at most three bytes and a surrogate pair four for its two units, so this
    // size is enough for any text.
    bytes.reserve(text.size() * 3);
    const auto put = [&bytes](unsigned value) { bytes.append(char(value)); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        // The units D83D DE00 join into U+1F600, four bytes F0 9F 98 80, and the extra ++i steps
        // over the second. A lone D800 stays as it is and takes the three-byte branch: ED A0 80.
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(char16_t(code), text[i + 1].unicode());
            ++i;
        }
        if (code < 0x80) {
            put(code);
        } else if (code < 0x800) {
            put(0xc0 | (code >> 6));
            put(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            put(0xe0 | (code >> 12));
            put(0x80 | ((code >> 6) & 0x3f));
            put(0x80 | (code & 0x3f));
        } else {
            put(0xf0 | (code >> 18));
            put(0x80 | ((code >> 12) & 0x3f));
            put(0x80 | ((code >> 6) & 0x3f));
            put(0x80 | (code & 0x3f));
        }
    }
    return bytes;
}

QList<QByteArray> read(int argc, char *argv[])
{
    QList<QByteArray> arguments;
#ifdef Q_OS_WIN
    int count = 0;
    if (wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) {
            arguments.append(utf8Bytes(QStringView(
                reinterpret_cast<const char16_t *>(wide[i]), qsizetype(wcslen(wide[i])))));
        }
        // The pointers and their strings are one block, so one LocalFree after the copying
        // releases both.
        LocalFree(wide);
        return arguments;
    }
#endif
    // On Windows this is reached only when the command line could not be split.
    for (int i = 0; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    return arguments;
}

} // namespace CommandLineArguments

} // namespace queyu
