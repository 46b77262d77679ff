/*
 * Recognises the headers of an export by fixed lists of names and finds where its table begins.
 * findHeaderRow() relies on headerRole() to spot the keyword column, and periodOf() reads the
 * dates from the rows above it. Lookups compare headerKey() forms, so the names listed here must
 * be in that form themselves, without white space or full-width Latin characters, or they would
 * never match.
 */
#include "ExportHeader.h"

#include <QDate>
#include <QRegularExpression>

namespace queyu {

namespace {

const QStringList kKeywordNames{QStringLiteral("搜索词"), QStringLiteral("关键词"),
    QStringLiteral("关键字"), QStringLiteral("词"), QStringLiteral("搜索关键词")};
const QStringList kShareNames{QStringLiteral("点击率"), QStringLiteral("支付转化率"),
    QStringLiteral("转化率"), QStringLiteral("商城点击占比")};
const QStringList kPriceNames{
    QStringLiteral("直通车参考价"), QStringLiteral("市场均价"), QStringLiteral("平均点击单价")};
// The order is the order of choice: an export with both 搜索量 and 搜索人气 is read by 搜索人气, wherever the
// columns stand.
const QStringList kDemandNames{QStringLiteral("搜索人气"), QStringLiteral("搜索人数"),
    QStringLiteral("搜索热度"), QStringLiteral("搜索次数"), QStringLiteral("搜索量")};
const QStringList kSupplyNames{
    QStringLiteral("在线商品数"), QStringLiteral("商品数"), QStringLiteral("宝贝数")};
// These matter to isKnownHeader() alone; headerRole() gives them Count as it does any name it does
// not find.
const QStringList kOtherCountNames{QStringLiteral("点击人气"), QStringLiteral("点击人数"),
    QStringLiteral("点击热度"), QStringLiteral("点击次数"), QStringLiteral("交易指数"),
    QStringLiteral("支付买家数"), QStringLiteral("支付件数"), QStringLiteral("访客数"),
    QStringLiteral("浏览量")};

} // namespace

QString headerKey(QStringView header)
{
    QString out;
    out.reserve(header.size());
    for (const QChar c : header) {
        const char16_t u = c.unicode();
        // U+FEFF is not white space to isSpace(), so it is named here.
        if (c.isSpace() || u == 0xFEFF || u == 0x3000)
            continue;
        // The full-width forms lie 0xFEE0 above their ASCII characters: U+FF08 becomes U+0028, a
        // plain opening bracket.
        out += (u >= 0xFF01 && u <= 0xFF5E) ? QChar(char16_t(u - 0xFEE0)) : c;
    }
    return out;
}

ExportColumnRole headerRole(QStringView header)
{
    const QString key = headerKey(header);
    if (kKeywordNames.contains(key))
        return ExportColumnRole::Keyword;
    if (kShareNames.contains(key))
        return ExportColumnRole::Share;
    if (kPriceNames.contains(key))
        return ExportColumnRole::Price;
    return ExportColumnRole::Count;
}

bool isKnownHeader(QStringView header)
{
    const QString key = headerKey(header);
    for (const QStringList *names : {&kKeywordNames, &kShareNames, &kPriceNames, &kDemandNames,
             &kSupplyNames, &kOtherCountNames}) {
        if (names->contains(key))
            return true;
    }
    return false;
}

const QStringList &demandHeaders()
{
    return kDemandNames;
}

const QStringList &supplyHeaders()
{
    return kSupplyNames;
}

HeaderPlace findHeaderRow(const QList<QStringList> &rows)
{
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        for (int c = 0; c < row.size(); ++c) {
            // The whole cell has to be a keyword name, so a title line that merely contains 关键词 is
            // passed over.
            if (headerRole(row.at(c)) == ExportColumnRole::Keyword)
                return {r, c};
        }
    }
    return {};
}

ExportPeriod periodOf(const QList<QStringList> &titleRows)
{
    static const QRegularExpression date(
        QStringLiteral("(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})"));
    QStringList found;
    for (const QStringList &row : titleRows) {
        for (const QString &cell : row) {
            auto matches = date.globalMatch(headerKey(cell));
            // Only valid dates count towards the two: 2026-02-30 fits the pattern but is dropped,
            // and a later date can take its place.
            while (matches.hasNext() && found.size() < 2) {
                const QRegularExpressionMatch match = matches.next();
                const QDate day(match.captured(1).toInt(), match.captured(2).toInt(),
                    match.captured(3).toInt());
                if (day.isValid())
                    found.append(day.toString(Qt::ISODate));
            }
        }
    }
    if (found.isEmpty())
        return {};
    // The dates stay in the order they were found, not sorted by time.
    return {found.first(), found.last()};
}

} // namespace queyu
