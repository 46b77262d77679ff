#pragma once

#include "AnalysisInput.h"
#include "RootsCommand.h"

#include <QCoreApplication>

namespace queyu {

class RootsWithData
{
    Q_DECLARE_TR_FUNCTIONS(RootsCommand)
};

// "roots --data": the root words of the input's keywords joined with the data settings.data
// names (RootNumbers.h), or the keywords of settings.word with the data's columns. Returns as
// RootsCommand::execute() does; 2 also when the data cannot be read or --sort names no column.
int writeRootsWithData(const RootsSettings &settings, AnalysisInput input);

} // namespace queyu
