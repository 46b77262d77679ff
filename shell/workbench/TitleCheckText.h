#pragma once

#include "RootWords.h"
#include "TitleCheck.h"

#include <QString>

namespace queyu {

// What a title check found, in lines a seller reads (the workbench's 检查标题): the length
// against budget, each kind of fault found (违禁词, 重复, 碎片, 别家品牌, 店铺词), the coverage,
// the best swap and the hottest keywords missed (of table, the run checked against).
QString titleCheckText(const TitleCheck &check, const RootWordTable &table, int budget);

} // namespace queyu
