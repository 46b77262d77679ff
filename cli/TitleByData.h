#pragma once

#include "AnalysisInput.h"
#include "RootWords.h"
#include "TitleCommand.h"

#include <QCoreApplication>
#include <QString>
#include <optional>

namespace queyu {

class TitleByData
{
    Q_DECLARE_TR_FUNCTIONS(TitleCommand)
};

// "title --data": the root words of the input's keywords joined with the data settings.data
// names, the export's own keywords among them, each keyword weighed by the column settings.by
// names (default: the data's demand column, 搜索人气...) instead of its heat (weighByColumn()),
// so that the title chooses its words and counts its coverage by that column; *weight is the
// column's name. The input's keywords are taken. On failure (the data cannot be read, the
// column is none of its columns of numbers) says why on standard error and returns nullopt.
std::optional<queyu::RootWordTable> rootWordsByData(
    const TitleSettings &settings, AnalysisInput &input, QString *weight);

} // namespace queyu
