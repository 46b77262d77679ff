#pragma once

// Small sets of suggestions as a run's answers list them for one item name, in the service's
// order, for the title builder's and the title check's tests. A keyword's heat is that of its
// place: 1 / √place, the first 1, the second 0.71...

#include "Lexicon.h"
#include "NormalForm.h"
#include "RootWords.h"
#include "WordCutter.h"
#include "WordDictionary.h"
#include "WordList.h"

#include <QList>
#include <QStringList>

#include <cmath>

namespace titlesets {

using namespace Qt::StringLiterals;

inline double placeHeat(qsizetype place)
{
    return 1 / std::sqrt(double(place));
}

inline const queyu::WordCutter &cutter()
{
    static const queyu::WordCutter cutter(
        queyu::WordDictionary::builtIn(), queyu::shippedLexicon());
    return cutter;
}

// The root words of keywords, each with the heat of its place.
inline queyu::RootWordTable tableOf(const QStringList &keywords)
{
    QList<queyu::KeywordHeat> heats;
    for (qsizetype i = 0; i < keywords.size(); ++i) {
        queyu::KeywordHeat k;
        k.keyword = keywords[i];
        k.normal = queyu::normalForm(keywords[i]);
        k.appearances = 1;
        k.bestPosition = int(i + 1);
        k.heat = placeHeat(i + 1);
        k.rootHeat = k.heat;
        heats.append(k);
    }
    return queyu::findRootWords(heats, cutter(),
        queyu::shippedWordList(queyu::ShippedWordList::StopWords),
        queyu::shippedWordList(queyu::ShippedWordList::Banned));
}

// The share of the heat of count keywords held by those at places (from 1).
inline double shareOf(const QList<int> &places, int count)
{
    double all = 0;
    for (int place = 1; place <= count; ++place)
        all += placeHeat(place);
    double held = 0;
    for (int place : places)
        held += placeHeat(place);
    return held / all;
}

inline const QStringList kDress{
    u"连衣裙女夏季新款"_s,
    u"连衣裙女夏 法式 显瘦"_s,
    u"碎花连衣裙女夏"_s,
    u"雪纺连衣裙女"_s,
    u"纯棉连衣裙女 夏季"_s,
    u"大码连衣裙女 胖mm 遮肉"_s,
    u"连衣裙 冬季 加厚"_s,
    u"连衣裙 男女"_s,
};

inline const QStringList kFlask{
    u"保温杯男士"_s,
    u"保温杯女 便携 大容量"_s,
    u"保温杯 316不锈钢"_s,
    u"膳魔师保温杯"_s,
    u"象印保温杯"_s,
    u"保温杯 儿童 吸管"_s,
    u"保温杯 大容量 户外"_s,
};

inline const QStringList kCatFood{
    u"猫粮 成猫"_s,
    u"猫粮 幼猫"_s,
    u"皇家猫粮"_s,
    u"渴望猫粮"_s,
    u"猫粮 无谷 冻干"_s,
    u"猫粮 10kg 包邮"_s,
    u"猫粮 英短 蓝猫"_s,
};

inline const QStringList kPhoneCase{
    u"苹果15手机壳"_s,
    u"iphone15手机壳 硅胶"_s,
    u"手机壳 透明 防摔"_s,
    u"手机壳 磁吸"_s,
    u"手机壳 华为mate60"_s,
};

inline const QStringList kSunscreen{
    u"防晒霜 spf50"_s,
    u"防晒霜 女 面部"_s,
    u"防晒霜 学生 平价"_s,
    u"防晒霜 男士"_s,
    u"防晒霜 清爽 不油腻"_s,
    u"防晒霜 官方旗舰店"_s,
};

inline const QStringList kGoji{
    u"枸杞 宁夏 特级"_s,
    u"黑枸杞"_s,
    u"枸杞子 泡水"_s,
    u"枸杞 免洗 500g"_s,
    u"枸杞 中宁 头茬"_s,
    u"枸杞 官方旗舰店"_s,
};

inline const QStringList kSneakers{
    u"运动鞋男"_s,
    u"运动鞋女"_s,
    u"跑步鞋男 减震"_s,
    u"运动鞋男 透气 夏季"_s,
    u"耐克运动鞋"_s,
    u"运动鞋男 秋冬"_s,
    u"运动鞋男 休闲 百搭"_s,
};

inline const QStringList kToothbrush{
    u"电动牙刷 成人"_s,
    u"电动牙刷 情侣"_s,
    u"电动牙刷 男士"_s,
    u"电动牙刷 女士"_s,
    u"飞利浦电动牙刷"_s,
    u"电动牙刷 声波 软毛"_s,
    u"电动牙刷 充电式 全自动"_s,
};

inline const QStringList kBedding{
    u"四件套 纯棉"_s,
    u"四件套 全棉 100支"_s,
    u"四件套 冰丝 夏季"_s,
    u"床上四件套 ins风"_s,
    u"四件套 秋冬 加厚"_s,
    u"四件套 1.8m床"_s,
};

inline const QStringList kCharger{
    u"苹果充电器 20w"_s,
    u"充电器 快充 typec"_s,
    u"华为充电器 66w"_s,
    u"充电器 pd 快充头"_s,
};

} // namespace titlesets
