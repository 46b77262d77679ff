#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace queyu {

// What a column of an analytics export holds, as far as the sums per root word go.
enum class ExportColumnRole {
    Keyword, // the search word
    Count,   // a figure that adds up over keywords (搜索人气, 在线商品数, 交易指数...)
    Share, // a share of the searchers (点击率, 支付转化率, 商城点击占比): averaged, weighted
    Price, // a price per click or item (直通车参考价, 市场均价): averaged, weighted
};

// A column header as it is compared: full-width forms made plain, white space left out.
QString headerKey(QStringView header);

// The role of a header the marketplace's exports use, by the names below; Count for any other
// name (a column of its own, summed like the rest). Keyword: 搜索词, 关键词, 关键字, 词,
// 搜索关键词. Share: 点击率, 支付转化率, 转化率, 商城点击占比. Price: 直通车参考价, 市场均价,
// 平均点击单价. The demand columns (搜索人气, 搜索人数, 搜索热度, 搜索次数, 搜索量), the
// clicks' (点击人气, 点击人数, 点击热度, 点击次数), trade's (交易指数, 支付买家数, 支付件数,
// 访客数, 浏览量) and the supply's (在线商品数, 商品数, 宝贝数) are Count.
ExportColumnRole headerRole(QStringView header);

// Whether the header names a column the marketplace's exports have (any of the names above).
bool isKnownHeader(QStringView header);

// The names, in order of preference, of the column that counts searchers (demand) and the one
// that counts competing listings (supply).
const QStringList &demandHeaders();
const QStringList &supplyHeaders();

// The first row of rows that holds a keyword column (a cell whose headerKey() is a Keyword
// name), and that column, from 0; -1 for both when no row does.
struct HeaderPlace
{
    int row = -1;
    int keywordColumn = -1;
};
HeaderPlace findHeaderRow(const QList<QStringList> &rows);

// The period of the title lines above a header, such as "统计时间：2026-12-01 ~ 2026-12-30":
// the first two dates found (yyyy-mm-dd, yyyy/mm/dd, yyyy.mm.dd or yyyy年m月d日), as ISO dates;
// one date alone is both ends, none leaves both empty.
struct ExportPeriod
{
    QString from;
    QString to;
};
ExportPeriod periodOf(const QList<QStringList> &titleRows);

} // namespace queyu
