/*
 * Turns a finished title check into Chinese lines joined by newlines, working out only the overrun
 * and the percentages itself. The length and word lines come first. Fault, swap and missed-keyword
 * lines follow when there is something to tell, and a single line stands in when no fault was
 * found.
 */
#include "TitleCheckText.h"

#include <QLocale>
#include <QStringList>

namespace queyu {

namespace {

// share is a fraction: 0.525 gives "52.5%", with the decimal sign of the default locale.
QString percent(double share)
{
    return QLocale().toString(share * 100, 'f', 1) + u'%';
}

} // namespace

QString titleCheckText(const TitleCheck &check, const RootWordTable &table, int budget)
{
    QStringList lines;
    QString length = QStringLiteral("长度 %1 / %2").arg(check.units).arg(budget);
    if (check.units > budget)
        length += QStringLiteral("，超出 %1").arg(check.units - budget);
    lines.append(length + QStringLiteral("，覆盖 %1").arg(percent(check.coverage)));
    lines.append(QStringLiteral("词：%1").arg(check.words.join(u' ')));
    const std::pair<const char16_t *, const QStringList *> faults[] = {
        {u"违禁词", &check.banned},
        {u"重复的词", &check.repeated},
        {u"碎片（不成词的单字）", &check.pieces},
        {u"别家品牌", &check.rivalBrands},
        {u"店铺词", &check.storeWords},
    };
    bool clean = true;
    for (const auto &[name, words] : faults) {
        if (words->isEmpty())
            continue;
        clean = false;
        lines.append(QStringLiteral("%1：%2").arg(QString::fromUtf16(name), words->join(u'、')));
    }
    if (clean)
        lines.append(QStringLiteral("没有违禁词、重复的词、碎片、别家品牌或店铺词"));
    // With out empty, no word has to go, so only the one to add is named.
    if (check.swap && check.swap->out.isEmpty())
        lines.append(QStringLiteral("最好加上：%1（覆盖 %2）")
                         .arg(check.swap->in, percent(check.swap->coverage)));
    else if (check.swap)
        lines.append(QStringLiteral("最好的替换：去掉 %1，换上 %2（覆盖 %3）")
                         .arg(check.swap->out, check.swap->in, percent(check.swap->coverage)));
    // missed holds positions in table.keywords, so table must be the one the check was made with.
    if (!check.missed.isEmpty()) {
        QStringList missed;
        for (qsizetype k : check.missed)
            missed.append(table.keywords[k].keyword.keyword);
        lines.append(QStringLiteral("没有覆盖的热门关键词：%1").arg(missed.join(u'、')));
    }
    return lines.join(u'\n');
}

} // namespace queyu
