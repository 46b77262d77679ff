#pragma once

#include "MinedKeyword.h"
#include "Suggestion.h"

#include <QList>

namespace queyu {

// One answered query of a run as the history keeps it, with the suggestions of its answer in
// the service's order.
struct RecordedAnswer
{
    MinedQuery query;
    int httpStatus = 0;
    SuggestionList suggestions; // a count the service gave none for is empty text
};

} // namespace queyu
