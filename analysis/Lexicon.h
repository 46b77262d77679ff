#pragma once

#include "WordList.h"

#include <QByteArrayView>
#include <QFlags>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace queyu {

// The kinds of listing words. A word may be of several (苹果: a fruit and a brand).
enum class WordKind : quint8 {
    Category = 0x01, // 品类: product words (连衣裙, 手机壳, 猫粮)
    Brand = 0x02,    // 品牌: brands and product lines (华为, 斯凯奇, iphone)
    Attribute = 0x04, // 属性: materials, sizes, styles, seasons, people, places (纯棉, 女, 宁夏)
    Modifier = 0x08, // 修饰: words that praise or place an item (新款, 网红, 高级感, 家用)
    Marketing = 0x10, // 营销: promotion and service (包邮, 正品, 特价)
    Shop = 0x20,      // 店铺: shop words (官方, 旗舰店, 专卖店)
};
Q_DECLARE_FLAGS(WordKinds, WordKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(WordKinds)

// The kinds in the lexicon's order, and the Chinese name of each (the lexicon file's headings,
// the names sellers read in the tables): 品类, 品牌, 属性, 修饰, 营销, 店铺.
inline constexpr WordKind kWordKinds[]{WordKind::Category, WordKind::Brand, WordKind::Attribute,
    WordKind::Modifier, WordKind::Marketing, WordKind::Shop};
QString wordKindName(WordKind kind);
// The names of kinds, in the lexicon's order.
QStringList wordKindNames(WordKinds kinds);

struct LexiconReading;

// The shop lexicon: listing words that the cutter keeps whole, each with its kinds.
//
// File format: a word list (WordList's rules: one word a line, UTF-8 or GBK, '#' comments, each
// word in normal form), where a line [品类], [品牌], [属性], [修饰], [营销] or [店铺] starts the
// words of that kind, up to the next such line. A word listed under several kinds has them all;
// a word before any such line has none.
class Lexicon
{
public:
    Lexicon() = default;

    // The words, each once, in the order they first come.
    const WordList &words() const { return m_words; }
    // The kinds of normalWord; none when it is no word of the lexicon or has no kind.
    WordKinds kinds(const QString &normalWord) const { return m_kinds.value(normalWord); }

    // The lexicon with the words of more (the user's dictionary) added, without kinds.
    Lexicon united(const WordList &more) const;

private:
    friend LexiconReading parseLexicon(QByteArrayView bytes);
    WordList m_words;
    QHash<QString, WordKinds> m_kinds;
};

struct LexiconReading
{
    std::optional<Lexicon> lexicon; // nullopt when the text was refused
    QString error;                  // then: what is wrong, naming the line (from 1)
};

// The lexicon of a lexicon file's bytes; refuses what parseWordList() refuses and a heading of
// an unknown kind. Reads nothing from disk.
LexiconReading parseLexicon(QByteArrayView bytes);

// The lexicon shipped with the program (resources/analysis/shop-lexicon.txt), read once.
const Lexicon &shippedLexicon();

} // namespace queyu
