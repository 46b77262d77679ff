#pragma once

#include <QString>

namespace queyu {

// Where the user's own word lists live: beside the window's settings (queyuxingpan.ini in the
// user's configuration folder), so that the window and the command line count alike.
inline const QString kUserDictionaryFileName = QStringLiteral("user-dict.txt");
inline const QString kUserStopWordsFileName = QStringLiteral("stop-words.txt");

// The path of the user's list fileName beside the settings (with '/' separators); makes nothing.
QString userWordListPath(const QString &fileName);

} // namespace queyu
