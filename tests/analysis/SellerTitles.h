#pragma once

// For each set of suggestions the analysis tests use (SellerReadings.h's kSuggestionSets and
// TitleSets.h's lists), the title a Taobao seller would post for that item: within 60 units,
// whole words, the core product word and the attributes buyers type in those suggestions, no
// rival brand, no store word, no banned word, written as a seller writes them (words run
// together, a space only between two Latin words). They were written from the suggestions alone,
// before anyone looked at what the title builder makes of the sets, and are not to be tuned to it.

namespace sellertitles {

struct SellerTitle
{
    const char16_t *set; // the set's name: kSuggestionSets' name, or TitleSets.h's list
    const char16_t *category;
    const char16_t *title;
};

inline constexpr SellerTitle kSellerTitles[] = {
    // sellerreadings::kSuggestionSets
    {u"连衣裙", u"apparel", u"2026新款连衣裙女夏季法式复古小众雪纺碎花长裙大码显瘦高级感"},
    {u"手机壳", u"phone accessories", u"适用苹果iphone15手机壳磁吸透明硅胶防摔全包女款可爱新款"},
    {u"猫粮", u"pets", u"猫粮成猫幼猫通用型冻干双拼无谷全价10kg装20斤国产奶糕"},
    {u"充电宝", u"electronics", u"充电宝20000毫安超薄小巧便携自带线快充磁吸66w大容量移动电源"},
    {u"枸杞", u"food", u"宁夏中宁枸杞特级500g泡水茶枸杞子干果新货免洗"},
    {u"纸尿裤", u"mother and baby", u"纸尿裤l码超薄透气新生儿nb码m码xl码婴儿尿不湿拉拉裤"},
    {u"保温杯", u"home", u"保温杯女316不锈钢大容量高颜值便携男士儿童带吸管水杯"},
    {u"瑜伽垫", u"sports", u"瑜伽垫加厚加宽防滑家用女士专用tpe隔音减震健身垫儿童"},
    {u"口红", u"beauty", u"口红正品大牌小样套装礼盒哑光持久女学生小众平价"},
    {u"中性笔", u"stationery", u"中性笔0.5mm黑色按动式子弹头学生用考试签字笔红色0.38mm批发"},
    // titlesets
    {u"kDress", u"apparel", u"连衣裙女夏季新款法式显瘦碎花雪纺纯棉大码胖mm遮肉"},
    {u"kFlask", u"home", u"保温杯男士女便携大容量316不锈钢儿童吸管户外水杯"},
    {u"kCatFood", u"pets", u"猫粮成猫幼猫无谷冻干10kg英短蓝猫通用型全价"},
    {u"kPhoneCase", u"phone accessories", u"适用苹果15手机壳iphone15硅胶透明防摔磁吸全包新款"},
    {u"kSunscreen", u"beauty", u"防晒霜spf50女面部学生平价男士清爽不油腻防晒乳"},
    {u"kGoji", u"food", u"宁夏枸杞特级中宁头茬免洗500g枸杞子泡水"},
    {u"kSneakers", u"shoes", u"运动鞋男夏季透气跑步鞋减震休闲百搭秋冬男鞋"},
    {u"kToothbrush", u"personal care", u"电动牙刷成人声波软毛充电式全自动男士女士情侣款"},
    {u"kBedding", u"bedding", u"纯棉四件套全棉100支床上用品1.8m床秋冬加厚被套"},
    {u"kCharger", u"electronics", u"适用苹果充电器20w pd快充头typec手机充电插头"},
};

} // namespace sellertitles
