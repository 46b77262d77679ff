/*
 * Maps the charset name a text is labelled with to a Windows code page number, and decodes bytes
 * with that code page through the Windows API. The name is first folded to bare lower-case letters
 * and digits, then looked up in a table, then tried as a windows-125x name and last as an ISO 8859
 * one. The number 0 stands for an unknown charset throughout. On other systems the lookup works
 * the same, but decoding gives nullopt for every input.
 */
#include "CodePageDecoding.h"

#include <QtGlobal>
#include <array>
#include <climits>
#include <string_view>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace queyu {

namespace {

// Lower-case letters and digits only: "Shift_JIS", "shift-jis" and "SHIFT JIS" are one name.
QByteArray folded(QByteArrayView name)
{
    QByteArray key;
    key.reserve(name.size());
    for (const char c : name) {
        if (c >= 'A' && c <= 'Z')
            key += char(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            key += c;
    }
    return key;
}

struct CodePageName
{
    // The lookup compares for equality with a folded key, so an entry with a capital, hyphen or
    // underscore would never match.
    std::string_view name; // folded
    unsigned codePage;
};

// The names that web servers and the IANA registry give these charsets, folded.
constexpr std::array kCodePages{
    CodePageName{"gbk", 936},
    CodePageName{"gb2312", 936},
    CodePageName{"xgbk", 936},
    CodePageName{"cp936", 936},
    CodePageName{"ms936", 936},
    CodePageName{"windows936", 936},
    CodePageName{"euccn", 936},
    CodePageName{"csgb2312", 936},
    CodePageName{"gb18030", 54936},
    CodePageName{"big5", 950},
    CodePageName{"csbig5", 950},
    CodePageName{"xxbig5", 950},
    CodePageName{"cp950", 950},
    CodePageName{"shiftjis", 932},
    CodePageName{"sjis", 932},
    CodePageName{"xsjis", 932},
    CodePageName{"mskanji", 932},
    CodePageName{"csshiftjis", 932},
    CodePageName{"windows31j", 932},
    CodePageName{"cp932", 932},
    CodePageName{"eucjp", 20932},
    CodePageName{"euckr", 949},
    CodePageName{"cseuckr", 949},
    CodePageName{"ksc56011987", 949},
    CodePageName{"cp949", 949},
    CodePageName{"windows949", 949},
    CodePageName{"windows874", 874},
    CodePageName{"tis620", 874},
    CodePageName{"koi8r", 20866},
    CodePageName{"cskoi8r", 20866},
    CodePageName{"koi8u", 21866},
    CodePageName{"usascii", 20127},
    CodePageName{"ascii", 20127},
    CodePageName{"latin2", 28592},
    CodePageName{"cyrillic", 28595},
    CodePageName{"greek", 28597},
    CodePageName{"hebrew", 28598},
    CodePageName{"latin5", 28599},
    CodePageName{"latin9", 28605},
};

// "windows-1250".."windows-1258" and "cp1250".."cp1258": 1250..1258.
unsigned windowsCodePage(const QByteArray &key)
{
    for (const char *prefix : {"windows", "xcp", "cp"}) {
        if (key.startsWith(prefix)) {
            bool ok = false;
            // The prefix is cut off and the rest must be a number as a whole: "Windows-1252" folds
            // to "windows1252" and gives 1252, while "cp1252a" fails to parse.
            const unsigned number = key.mid(qstrlen(prefix)).toUInt(&ok);
            if (ok && number >= 1250 && number <= 1258)
                return number;
        }
    }
    return 0;
}

// "iso-8859-x" and "iso8859-x": the ISO code pages 28591..28599, 28603 and 28605.
unsigned isoCodePage(const QByteArray &key)
{
    static constexpr std::string_view kPrefix = "iso8859";
    if (!key.startsWith(QByteArrayView(kPrefix.data(), qsizetype(kPrefix.size()))))
        return 0;
    const QByteArray part = key.mid(qsizetype(kPrefix.size()));
    // One digit is added to 28590, so "ISO-8859-2" leaves "2" and gives 28592; "iso88598i" leaves
    // "8i", which matches nothing here and ends as 0.
    if (part.size() == 1 && part.at(0) >= '1' && part.at(0) <= '9')
        return 28590 + unsigned(part.at(0) - '0');
    if (part == "13")
        return 28603;
    if (part == "15")
        return 28605;
    return 0;
}

} // namespace

unsigned codePageOfCharset(QByteArrayView charset)
{
    const QByteArray key = folded(charset);
    // A name without a single ASCII letter or digit, such as "--", folds to nothing.
    if (key.isEmpty())
        return 0;
    for (const CodePageName &entry : kCodePages) {
        if (QByteArrayView(entry.name.data(), qsizetype(entry.name.size())) == key)
            return entry.codePage;
    }
    if (const unsigned page = windowsCodePage(key))
        return page;
    return isoCodePage(key);
}

std::optional<QString> decodeWithCodePage(QByteArrayView charset, const QByteArray &bytes)
{
    const unsigned codePage = codePageOfCharset(charset);
    if (codePage == 0)
        return std::nullopt;
#ifdef Q_OS_WIN
    // MultiByteToWideChar takes the length as an int, so larger input is refused before the cast
    // below could cut it.
    if (!IsValidCodePage(codePage) || bytes.size() > INT_MAX)
        return std::nullopt;
    // The API reports a length of zero as an error, so empty input gets its empty string here
    // rather than nullopt.
    if (bytes.isEmpty())
        return QString();
    const int size = int(bytes.size());
    // With no output buffer the call only counts the UTF-16 units needed. Flags of 0 mean that
    // malformed bytes do not make it fail.
    const int length = MultiByteToWideChar(codePage, 0, bytes.constData(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    QString text(length, Qt::Uninitialized);
    // The cast holds because wchar_t is 16 bits wide on Windows, as QChar is.
    const int written = MultiByteToWideChar(
        codePage, 0, bytes.constData(), size, reinterpret_cast<wchar_t *>(text.data()), length);
    if (written <= 0)
        return std::nullopt;
    text.truncate(written);
    return text;
#else
    Q_UNUSED(bytes);
    return std::nullopt;
#endif
}

} // namespace queyu
