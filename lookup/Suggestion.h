#pragma once

#include <QList>
#include <QString>

namespace queyu {

// One search term that the suggestion service proposed.
struct Suggestion
{
    QString keyword; // listed as it stands, even when empty or blank
    QString count;   // the service's count for the term as text; empty when the reply gave none

    bool operator==(const Suggestion &) const = default;
};

using SuggestionList = QList<Suggestion>;

} // namespace queyu
