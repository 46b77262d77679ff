/*
 * Decides how far a unit of letters and digits reaches in listing text. The model mark is measured
 * first; only a mark that is a plain number may then take a measure word, and only one that is
 * exactly a letter size may take 码. The character classes defined here also decide what a mark may
 * contain. Nothing is kept between calls, and the tables are matched as written, so Latin sizes
 * must arrive in lower case.
 */
#include "ListingUnits.h"

#include "DictionaryCut.h"

#include <QChar>

#include <string_view>

namespace queyu {

namespace {

// Measure words and units written in ideographs after a number; of those that follow one, the
// longest is taken (个月 rather than 个).
constexpr std::u16string_view kMeasureWords[]{u"毫安时", u"毫安", u"英寸", u"寸", u"公斤", u"千克",
    u"斤", u"克", u"两", u"个月", u"个", u"周岁", u"岁", u"码", u"毫升", u"升", u"包", u"盒", u"抽",
    u"号", u"段", u"年级", u"年", u"月", u"天", u"片", u"只", u"支", u"瓶", u"罐", u"袋", u"箱",
    u"件套", u"件", u"套", u"条", u"双", u"张", u"本", u"层", u"人", u"匹", u"度", u"瓦", u"伏",
    u"档", u"挡", u"代", u"块", u"粒", u"颗", u"根", u"卷", u"厘米", u"毫米", u"米", u"色", u"格",
    u"孔", u"位", u"头", u"口", u"门", u"座", u"开", u"成新", u"节", u"枚", u"朵"};

// Words that start with a measure word but are none (3口红 is 3 | 口红, 满30包邮 is 30 | 包邮).
constexpr std::u16string_view kNotMeasured[]{u"口红", u"包邮", u"天然", u"开关", u"门店", u"号店",
    u"条纹", u"位置", u"块钱", u"人气", u"节日", u"度假", u"头绳", u"头层"};

// Sizes written in letters that take 码 after them.
constexpr std::u16string_view kSizes[]{u"xxxxl", u"xxxl", u"xxl", u"xl", u"l", u"m", u"s", u"xs",
    u"xxs", u"nb", u"2xl", u"3xl", u"4xl", u"5xl"};

// Positions outside the text give false, so callers may probe one past the end. A combining mark
// counts after the first position, which keeps it with the letter before it.
bool isLetterOrDigitAt(QStringView text, qsizetype at)
{
    if (at < 0 || at >= text.size())
        return false;
    const CharAt c = charAt(text, at);
    return classOf(c.code) == CharClass::LetterOrDigit || (at > 0 && QChar::isMark(c.code));
}

bool isDigitAt(QStringView text, qsizetype at)
{
    return at >= 0 && at < text.size() && text[at] >= u'0' && text[at] <= u'9';
}

// The end of the model mark that starts at text[at].
qsizetype markEnd(QStringView text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size()) {
        if (isLetterOrDigitAt(text, end)) {
            end += charAt(text, end).size;
            continue;
        }
        const QChar c = text[end];
        // A joiner counts only with a letter or digit right after it: x-200 is one mark, while x-
        // ends after the x.
        const bool joins = (c == u'-' || c == u'+') && isLetterOrDigitAt(text, end + 1);
        const bool point = c == u'.' && isDigitAt(text, end - 1) && isDigitAt(text, end + 1);
        if (!joins && !point)
            break;
        ++end;
    }
    // In pa++++ the first plus is followed by another plus, so the loop above stops there and this
    // one takes all four.
    while (end < text.size() && text[end] == u'+')
        ++end;
    return end;
}

// 6-12 and 1.5 pass; 3+1 and 30+ do not, so no measure word is added to them.
bool isNumber(QStringView mark)
{
    if (mark.isEmpty() || !isDigitAt(mark, 0) || !isDigitAt(mark, mark.size() - 1))
        return false;
    for (QChar c : mark) {
        if (!(c.isDigit() || c == u'.' || c == u'-'))
            return false;
    }
    return true;
}

// The length of the measure word at the start of rest; 0 when none.
qsizetype measureLength(QStringView number, QStringView rest)
{
    // These go first because they begin with a measure word: in 3条纹, 条 would otherwise be taken
    // and 纹 left over.
    for (std::u16string_view word : kNotMeasured) {
        if (rest.startsWith(QStringView(word.data(), qsizetype(word.size()))))
            return 0;
    }
    qsizetype longest = 0;
    // The longest match wins whatever the table's order: after 6-12, 个月 gives 2 although 个 matches
    // too.
    for (std::u16string_view word : kMeasureWords) {
        const QStringView measure(word.data(), qsizetype(word.size()));
        if (measure.size() > longest && rest.startsWith(measure))
            longest = measure.size();
    }
    // 95新 gives 1, but 95新款 gives 0, since 新款 is a word of its own there.
    if (longest == 0 && rest.startsWith(u'新') && number.size() == 2
        && (number[0] == u'8' || number[0] == u'9') && number[1].isDigit()
        && !(rest.size() > 1 && (rest[1] == u'款' || rest[1] == u'品')))
        return 1;
    // 5斤装 grows from 1 to 2, while 3套装修 keeps only 套 because 装修 starts another word.
    if (longest > 0 && rest.sliced(longest).startsWith(u'装')
        && !rest.sliced(longest).startsWith(u"装饰") && !rest.sliced(longest).startsWith(u"装修"))
        ++longest;
    return longest;
}

} // namespace

CharAt charAt(QStringView text, qsizetype at)
{
    const QChar c = text[at];
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[at + 1]), 2};
    return {c.unicode(), 1};
}

CharClass classOf(char32_t code)
{
    if (code < 0x10000 && isDictionaryIdeograph(char16_t(code)))
        return CharClass::Ideograph;
    // The mask drops the low 11 bits, so this holds for U+D800..U+DFFF, the lone halves that
    // charAt() returns as they are.
    if ((code & 0xFFFFF800) == 0xD800)
        return CharClass::Separator;
    // Must come before the general letter test, which ideographs pass too: they would otherwise be
    // glued to neighbouring letters and digits.
    if (QChar::script(code) == QChar::Script_Han && QChar::isLetterOrNumber(code))
        return CharClass::OtherIdeograph;
    if (QChar::isLetterOrNumber(code))
        return CharClass::LetterOrDigit;
    return CharClass::Separator;
}

qsizetype listingUnitLength(QStringView text, qsizetype at)
{
    const qsizetype end = markEnd(text, at);
    const QStringView mark = text.sliced(at, end - at);
    const QStringView rest = text.sliced(end);
    if (isNumber(mark))
        return mark.size() + measureLength(mark, rest);
    // The whole mark has to equal a size: xl码 is one unit, but in abxl码 the unit ends before 码.
    if (rest.startsWith(u'码')) {
        for (std::u16string_view size : kSizes) {
            if (mark == QStringView(size.data(), qsizetype(size.size())))
                return mark.size() + 1;
        }
    }
    return mark.size();
}

} // namespace queyu
