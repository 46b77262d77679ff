#pragma once

#include "Suggestion.h"

#include <QChar>
#include <QString>
#include <QStringList>

// Reading a suggestion reply as plain text: twelve fixed replacements strip the punctuation and
// start a new line per suggestion, the text is cut into lines, and each line's keyword is the
// text before its first comma. Used for replies that are not JSON objects.
namespace queyu {

// The twelve replacements, in order, on the reply text; the tenth removes "," + itemName.
QString applySuggestionReplacements(const QString &replyText, const QString &itemName);

// Cuts text into lines at CR, LF, CR LF (one break) or LF CR (two breaks); stops at the end or
// at the first U+0000. Empty text gives no lines; a break at the very end adds no empty line.
QStringList cutLines(const QString &text);

// Splits text at every occurrence of delimiter: n delimiters give n + 1 pieces (possibly empty);
// empty text gives an empty list.
QStringList SplitByDelimiter(const QString &text, QChar delimiter);

// applySuggestionReplacements followed by cutLines.
QStringList flattenSuggestions(const QString &replyText, const QString &itemName);

// The keywords of the flattened reply, in order: the first comma field of each line. The
// listing ends at the first line that has no field (an empty line); no count is known.
SuggestionList readFlattenedReply(const QString &replyText, const QString &itemName);

} // namespace queyu
