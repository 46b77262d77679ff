/*
 * Maps a charset name to a Windows code page number and lets the system decode bytes with it. A
 * name is first folded, then looked up in a table, then tried as a windows or cp name with a
 * number, and last as an ISO 8859 part; 0 means that no step knew it. decodeWithCodePage() takes
 * that number to systemDecode(), or to decodeGb18030() when the system lacks page 54936 but has
 * 936. That second path splits the bytes itself, sending the stretches between four-byte sequences
 * through systemDecode() and working out the four-byte ones from a table of ranges.
 */
#include "CodePageDecoding.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <climits>
#include <iterator>
#include <string_view>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace queyu {

namespace {

// Lower-case letters and digits only: "Shift_JIS", "shift-jis" and "SHIFT JIS" are one name.
QByteArray folded(QByteArrayView name)
{
    // Bytes outside ASCII letters and digits are dropped, not refused, so a name made only of
    // punctuation folds to an empty key. Case is changed by arithmetic, which keeps the result
    // independent of the locale.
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

// Entries are compared with the folded key byte for byte, so a name added with a capital or a
// hyphen would never match.
struct CodePageName
{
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
    // What follows the prefix must be a number as a whole: "windows1252" leaves "1252" and gives
    // 1252, while "cp936" leaves 936, outside the range, and gives 0. A bare "cp" leaves an empty
    // text, for which toUInt() clears ok.
    for (const char *prefix : {"windows", "xcp", "cp"}) {
        if (key.startsWith(prefix)) {
            bool ok = false;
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
    // A single digit is added to 28590, so "iso88592" has the part "2" and gives 28592. Two-digit
    // parts don't follow this rule here and are compared one by one; "iso885910" has the part "10"
    // and ends at 0.
    if (part.size() == 1 && part.at(0) >= '1' && part.at(0) <= '9')
        return 28590 + unsigned(part.at(0) - '0');
    if (part == "13")
        return 28603;
    if (part == "15")
        return 28605;
    return 0;
}

#ifdef Q_OS_WIN
// The system's decoding of bytes in a code page; no value when it refuses them, and with
// refuseInvalid also when they hold a sequence the code page cannot decode.
std::optional<QString> systemDecode(
    unsigned codePage, const char *bytes, int size, bool refuseInvalid)
{
    // MultiByteToWideChar() reports an error for a length of 0, so empty input is answered here;
    // otherwise it would look like bytes the system refused.
    if (size == 0)
        return QString();
    const DWORD flags = refuseInvalid ? MB_ERR_INVALID_CHARS : 0;
    // The first call has no output buffer and only returns the number of UTF-16 units needed. Both
    // calls must get the same flags and bytes, or the buffer made from this length may not fit. As
    // the size is passed explicitly, no terminating null is counted.
    const int length = MultiByteToWideChar(codePage, flags, bytes, size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    // The buffer may start uninitialized because the second call fills it and the text is cut to
    // the units written. The cast holds because wchar_t on Windows is 16 bits wide, like QChar.
    QString text(length, Qt::Uninitialized);
    const int written = MultiByteToWideChar(
        codePage, flags, bytes, size, reinterpret_cast<wchar_t *>(text.data()), length);
    if (written <= 0)
        return std::nullopt;
    text.truncate(written);
    return text;
}

// GB18030's four-byte sequences below U+10000: from each listed index on, the code points run
// on one by one from the listed one (the standard's mapping, in ranges).
struct Gb18030Range
{
    unsigned index;
    char16_t codePoint;
};

// Must stay sorted by index and start at index 0, as gb18030FourByte() searches it by halves. An
// entry holds until the next one's index: indexes 0 to 35 give U+0080 to U+00A3, and index 36 goes
// on at U+00A5, leaving out U+00A4. Surrogates are left out the same way: index 33468 gives U+D7FF
// and 33469 gives U+E76C.
constexpr Gb18030Range kGb18030Ranges[] = {{0, 0x0080}, {36, 0x00A5}, {38, 0x00A9}, {45, 0x00B2},
    {50, 0x00B8}, {81, 0x00D8}, {89, 0x00E2}, {95, 0x00EB}, {96, 0x00EE}, {100, 0x00F4},
    {103, 0x00F8}, {104, 0x00FB}, {105, 0x00FD}, {109, 0x0102}, {126, 0x0114}, {133, 0x011C},
    {148, 0x012C}, {172, 0x0145}, {175, 0x0149}, {179, 0x014E}, {208, 0x016C}, {306, 0x01CF},
    {307, 0x01D1}, {308, 0x01D3}, {309, 0x01D5}, {310, 0x01D7}, {311, 0x01D9}, {312, 0x01DB},
    {313, 0x01DD}, {341, 0x01FA}, {428, 0x0252}, {443, 0x0262}, {544, 0x02C8}, {545, 0x02CC},
    {558, 0x02DA}, {741, 0x03A2}, {742, 0x03AA}, {749, 0x03C2}, {750, 0x03CA}, {805, 0x0402},
    {819, 0x0450}, {820, 0x0452}, {7922, 0x2011}, {7924, 0x2017}, {7925, 0x201A}, {7927, 0x201E},
    {7934, 0x2027}, {7943, 0x2031}, {7944, 0x2034}, {7945, 0x2036}, {7950, 0x203C}, {8062, 0x20AD},
    {8148, 0x2104}, {8149, 0x2106}, {8152, 0x210A}, {8164, 0x2117}, {8174, 0x2122}, {8236, 0x216C},
    {8240, 0x217A}, {8262, 0x2194}, {8264, 0x219A}, {8374, 0x2209}, {8380, 0x2210}, {8381, 0x2212},
    {8384, 0x2216}, {8388, 0x221B}, {8390, 0x2221}, {8392, 0x2224}, {8393, 0x2226}, {8394, 0x222C},
    {8396, 0x222F}, {8401, 0x2238}, {8406, 0x223E}, {8416, 0x2249}, {8419, 0x224D}, {8424, 0x2253},
    {8437, 0x2262}, {8439, 0x2268}, {8445, 0x2270}, {8482, 0x2296}, {8485, 0x229A}, {8496, 0x22A6},
    {8521, 0x22C0}, {8603, 0x2313}, {8936, 0x246A}, {8946, 0x249C}, {9046, 0x254C}, {9050, 0x2574},
    {9063, 0x2590}, {9066, 0x2596}, {9076, 0x25A2}, {9092, 0x25B4}, {9100, 0x25BE}, {9108, 0x25C8},
    {9111, 0x25CC}, {9113, 0x25D0}, {9131, 0x25E6}, {9162, 0x2607}, {9164, 0x260A}, {9218, 0x2641},
    {9219, 0x2643}, {11329, 0x2E82}, {11331, 0x2E85}, {11334, 0x2E89}, {11336, 0x2E8D},
    {11346, 0x2E98}, {11361, 0x2EA8}, {11363, 0x2EAB}, {11366, 0x2EAF}, {11370, 0x2EB4},
    {11372, 0x2EB8}, {11375, 0x2EBC}, {11389, 0x2ECB}, {11682, 0x2FFC}, {11686, 0x3004},
    {11687, 0x3018}, {11692, 0x301F}, {11694, 0x302A}, {11714, 0x303F}, {11716, 0x3094},
    {11723, 0x309F}, {11725, 0x30F7}, {11730, 0x30FF}, {11736, 0x312A}, {11982, 0x322A},
    {11989, 0x3232}, {12102, 0x32A4}, {12336, 0x3390}, {12348, 0x339F}, {12350, 0x33A2},
    {12384, 0x33C5}, {12393, 0x33CF}, {12395, 0x33D3}, {12397, 0x33D6}, {12510, 0x3448},
    {12553, 0x3474}, {12851, 0x359F}, {12962, 0x360F}, {12973, 0x361B}, {13738, 0x3919},
    {13823, 0x396F}, {13919, 0x39D1}, {13933, 0x39E0}, {14080, 0x3A74}, {14298, 0x3B4F},
    {14585, 0x3C6F}, {14698, 0x3CE1}, {15583, 0x4057}, {15847, 0x4160}, {16318, 0x4338},
    {16434, 0x43AD}, {16438, 0x43B2}, {16481, 0x43DE}, {16729, 0x44D7}, {17102, 0x464D},
    {17122, 0x4662}, {17315, 0x4724}, {17320, 0x472A}, {17402, 0x477D}, {17418, 0x478E},
    {17859, 0x4948}, {17909, 0x497B}, {17911, 0x497E}, {17915, 0x4984}, {17916, 0x4987},
    {17936, 0x499C}, {17939, 0x49A0}, {17961, 0x49B8}, {18664, 0x4C78}, {18703, 0x4CA4},
    {18814, 0x4D1A}, {18962, 0x4DAF}, {19043, 0x9FA6}, {33469, 0xE76C}, {33470, 0xE7C8},
    {33471, 0xE7E7}, {33484, 0xE815}, {33485, 0xE819}, {33490, 0xE81F}, {33497, 0xE827},
    {33501, 0xE82D}, {33505, 0xE833}, {33513, 0xE83C}, {33520, 0xE844}, {33536, 0xE856},
    {33550, 0xE865}, {37845, 0xF92D}, {37921, 0xF97A}, {37948, 0xF996}, {38029, 0xF9E8},
    {38038, 0xF9F2}, {38064, 0xFA10}, {38065, 0xFA12}, {38066, 0xFA15}, {38069, 0xFA19},
    {38075, 0xFA22}, {38076, 0xFA25}, {38078, 0xFA2A}, {39108, 0xFE32}, {39109, 0xFE45},
    {39113, 0xFE53}, {39114, 0xFE58}, {39115, 0xFE67}, {39116, 0xFE6C}, {39265, 0xFF5F},
    {39394, 0xFFE6}};

// Two-byte sequences that GBK (code page 936) leaves in the private use area but GB18030 gives
// a character of their own (such as A2E3, the euro sign): the private use code point and the
// character.
struct PrivateUseChange
{
    char16_t privateUse;
    char16_t character;
};

// Must stay sorted by the private use code point, because applyGb18030Characters() finds entries
// with a binary search.
constexpr PrivateUseChange kGb18030PrivateUseChanges[] = {{0xE76C, 0x20AC}, {0xE7C8, 0x01F9},
    {0xE7E7, 0x303E}, {0xE7E8, 0x2FF0}, {0xE7E9, 0x2FF1}, {0xE7EA, 0x2FF2}, {0xE7EB, 0x2FF3},
    {0xE7EC, 0x2FF4}, {0xE7ED, 0x2FF5}, {0xE7EE, 0x2FF6}, {0xE7EF, 0x2FF7}, {0xE7F0, 0x2FF8},
    {0xE7F1, 0x2FF9}, {0xE7F2, 0x2FFA}, {0xE7F3, 0x2FFB}, {0xE815, 0x2E81}, {0xE819, 0x2E84},
    {0xE81A, 0x3473}, {0xE81B, 0x3447}, {0xE81C, 0x2E88}, {0xE81D, 0x2E8B}, {0xE81F, 0x359E},
    {0xE820, 0x361A}, {0xE821, 0x360E}, {0xE822, 0x2E8C}, {0xE823, 0x2E97}, {0xE824, 0x396E},
    {0xE825, 0x3918}, {0xE827, 0x39CF}, {0xE828, 0x39DF}, {0xE829, 0x3A73}, {0xE82A, 0x39D0},
    {0xE82D, 0x3B4E}, {0xE82E, 0x3C6E}, {0xE82F, 0x3CE0}, {0xE830, 0x2EA7}, {0xE833, 0x2EAA},
    {0xE834, 0x4056}, {0xE835, 0x415F}, {0xE836, 0x2EAE}, {0xE837, 0x4337}, {0xE838, 0x2EB3},
    {0xE839, 0x2EB6}, {0xE83A, 0x2EB7}, {0xE83C, 0x43B1}, {0xE83D, 0x43AC}, {0xE83E, 0x2EBB},
    {0xE83F, 0x43DD}, {0xE840, 0x44D6}, {0xE841, 0x4661}, {0xE842, 0x464C}, {0xE844, 0x4723},
    {0xE845, 0x4729}, {0xE846, 0x477C}, {0xE847, 0x478D}, {0xE848, 0x2ECA}, {0xE849, 0x4947},
    {0xE84A, 0x497A}, {0xE84B, 0x497D}, {0xE84C, 0x4982}, {0xE84D, 0x4983}, {0xE84E, 0x4985},
    {0xE84F, 0x4986}, {0xE850, 0x499F}, {0xE851, 0x499B}, {0xE852, 0x49B7}, {0xE853, 0x49B6},
    {0xE856, 0x4CA3}, {0xE857, 0x4C9F}, {0xE858, 0x4CA0}, {0xE859, 0x4CA1}, {0xE85A, 0x4C77},
    {0xE85B, 0x4CA2}, {0xE85C, 0x4D13}, {0xE85D, 0x4D14}, {0xE85E, 0x4D15}, {0xE85F, 0x4D16},
    {0xE860, 0x4D17}, {0xE861, 0x4D18}, {0xE862, 0x4D19}, {0xE863, 0x4DAE}};

// Code page 936's text with GB18030's characters where the two differ.
void applyGb18030Characters(QString &text)
{
    for (QChar &c : text) {
        // Characters outside the private use area U+E000 to U+F8FF can't be in the table, so
        // ordinary text skips the search.
        if (c.unicode() < 0xE000 || c.unicode() > 0xF8FF)
            continue;
        const auto *change = std::lower_bound(std::begin(kGb18030PrivateUseChanges),
            std::end(kGb18030PrivateUseChanges), c.unicode(),
            [](const PrivateUseChange &entry, char16_t value) { return entry.privateUse < value; });
        // lower_bound() gives the first entry not below the character, which may be a different
        // one: U+E816 lands on the entry for U+E819 and must stay as it is. A match replaces one
        // UTF-16 unit with one, so the text keeps its length.
        if (change != std::end(kGb18030PrivateUseChanges) && change->privateUse == c.unicode())
            c = QChar(change->character);
    }
}

// The code point of a four-byte GB18030 sequence by its index; U+FFFD for unassigned ones.
char32_t gb18030FourByte(unsigned index)
{
    // Code points from U+10000 on are one unbroken run: index 189000 (90 30 81 30) is U+10000, and
    // 1237575 is 1048575 further, U+10FFFF.
    if (index >= 189000 && index <= 1237575)
        return char32_t(0x10000 + index - 189000);
    // The last range ends at index 39419, which is U+FFFF. Without this check, larger indexes
    // would run on past it, since the last table entry has no end of its own.
    if (index >= 39420)
        return 0xFFFD;
    // upper_bound() finds the first range that starts after index, so the one before it holds
    // index. For 37 it finds the entry at 38, steps back to the one at 36 and gives U+00A5 + 1 =
    // U+00A6.
    const Gb18030Range *range
        = std::upper_bound(std::begin(kGb18030Ranges), std::end(kGb18030Ranges), index,
            [](unsigned value, const Gb18030Range &entry) { return value < entry.index; });
    --range; // the first entry has index 0, so there is always one at or below
    return char32_t(range->codePoint) + (index - range->index);
}

// GB18030 where the system has no code page 54936 (as under some Windows emulations): one and
// two-byte sequences as GBK (code page 936) with GB18030's own characters where they differ,
// four-byte sequences by the standard's mapping.
std::optional<QString> decodeGb18030(const QByteArray &bytes, bool refuseInvalid)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    const auto isDigit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
    const auto isLead = [](unsigned char b) { return b >= 0x81 && b <= 0xFE; };
    QString text;
    text.reserve(bytes.size());
    qsizetype runStart = 0; // the first byte not decoded yet, left to code page 936
    // Decodes the bytes from runStart up to end through page 936 and appends them; false means the
    // system refused them. An empty run succeeds, as happens between two adjacent four-byte
    // sequences. It doesn't move runStart, which the caller sets past the four-byte sequence.
    const auto decodeRun = [&](qsizetype end) {
        if (end <= runStart)
            return true;
        std::optional<QString> part
            = systemDecode(936, bytes.constData() + runStart, int(end - runStart), refuseInvalid);
        if (!part)
            return false;
        // Applied to this part alone, not to the whole text: a four-byte sequence can itself stand
        // for a private use character, as index 33469 does for U+E76C, and that one must not turn
        // into the euro sign.
        applyGb18030Characters(*part);
        text += *part;
        return true;
    };
    qsizetype i = 0;
    while (i < bytes.size()) {
        // ASCII, and the bytes 80 and FF, which can't lead a sequence, stay in the run for page
        // 936 to judge.
        if (!isLead(byte(i))) {
            ++i;
        } else if (i + 3 < bytes.size() && isDigit(byte(i + 1)) && isLead(byte(i + 2))
            && isDigit(byte(i + 3))) {
            // The pending run goes out first, so that the text keeps the order of the bytes.
            if (!decodeRun(i))
                return std::nullopt;
            // The four bytes are digits of a mixed-base number with 126, 10, 126 and 10 values
            // each, hence the weights 12600, 1260, 10 and 1. For 84 31 A4 37 that is 3 * 12600 + 1
            // * 1260 + 35 * 10 + 7 = 39417.
            const unsigned index = (byte(i) - 0x81u) * 12600 + (byte(i + 1) - 0x30u) * 1260
                + (byte(i + 2) - 0x81u) * 10 + (byte(i + 3) - 0x30u);
            const char32_t codePoint = gb18030FourByte(index);
            // 84 31 A4 37 (index 39417) is U+FFFD itself; every other U+FFFD is unassigned.
            constexpr unsigned kReplacementCharacterIndex = 39417;
            if (refuseInvalid && codePoint == 0xFFFD && index != kReplacementCharacterIndex)
                return std::nullopt;
            // Goes through fromUcs4() because a code point from U+10000 on takes two UTF-16 units.
            // Unless invalid input is refused, an unassigned sequence is appended as U+FFFD.
            text += QString::fromUcs4(&codePoint, 1);
            i += 4;
            runStart = i;
        } else {
            // Both bytes are passed over because the second may itself lie in the lead range; read
            // as a lead, it would put every later boundary out of step. Nothing is checked here: a
            // bad pair or a cut-off four-byte sequence stays in the run for page 936. After a lone
            // last byte i is one past the end, which ends the loop.
            i += 2; // a two-byte sequence, or a lead byte at the end
        }
    }
    // Takes bytes.size() and not i, which can be one too large here.
    if (!decodeRun(bytes.size()))
        return std::nullopt;
    return text;
}
#endif

} // namespace

unsigned codePageOfCharset(QByteArrayView charset)
{
    const QByteArray key = folded(charset);
    if (key.isEmpty())
        return 0;
    // The whole key has to match. Names like "cp936" and "windows874" share a prefix with the
    // numbered pages but lie outside 1250 to 1258, so only this table answers them.
    for (const CodePageName &entry : kCodePages) {
        if (QByteArrayView(entry.name.data(), qsizetype(entry.name.size())) == key)
            return entry.codePage;
    }
    if (const unsigned page = windowsCodePage(key))
        return page;
    return isoCodePage(key);
}

std::optional<QString> decodeWithCodePage(
    QByteArrayView charset, const QByteArray &bytes, bool refuseInvalid)
{
    const unsigned codePage = codePageOfCharset(charset);
    if (codePage == 0)
        return std::nullopt;
#ifdef Q_OS_WIN
    // MultiByteToWideChar() takes its length as an int, and the casts below and in decodeGb18030()
    // rely on this limit.
    if (bytes.size() > INT_MAX)
        return std::nullopt;
    // The system's own GB18030 page is preferred when installed. The fallback needs page 936 for
    // its one and two-byte sequences; with neither page the next check returns no value.
    if (codePage == 54936 && !IsValidCodePage(codePage) && IsValidCodePage(936))
        return decodeGb18030(bytes, refuseInvalid);
    if (!IsValidCodePage(codePage))
        return std::nullopt;
    return systemDecode(codePage, bytes.constData(), int(bytes.size()), refuseInvalid);
#else
    Q_UNUSED(bytes);
    Q_UNUSED(refuseInvalid);
    return std::nullopt;
#endif
}

} // namespace queyu
