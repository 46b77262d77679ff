#pragma once

#include <QString>
#include <QStringList>

namespace queyu {

struct WordListAppending
{
    QStringList added; // the words written, in normal form, in the order given
    QString error;     // why the file was left as it was; empty when it was written or unchanged
};

// Adds words to the word list file at path (WordList's format; made when there is none): each
// word, in normal form, that the list has not yet, once, on a line of its own at the end. The
// file's other lines, comments and blank lines are kept as they are; the file is written whole
// or not at all, in UTF-8 (a GBK file is written again in UTF-8). A word blank in normal form,
// or holding a line break or '#' at its start, is left out. Refuses a file that cannot be read
// or is neither UTF-8 nor GBK, naming it.
WordListAppending appendToWordListFile(const QString &path, const QStringList &words);

} // namespace queyu
