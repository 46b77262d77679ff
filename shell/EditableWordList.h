#pragma once

#include "WordList.h"

#include <QString>

namespace queyu {

// A word list shipped with the program, as the user's own copy to edit: a text file beside the
// window's settings (queyuxingpan.ini), made from the shipped list the first time it is asked
// for. The file's format is WordList's: one word a line, UTF-8 or GBK, '#' starts a comment.
struct EditableWordList
{
    WordList words;  // the copy's words; the shipped ones when it cannot be read
    QString path;    // where the copy is, with the system's separators, to show the user
    QString problem; // why the shipped list is used instead, in Chinese; empty when it is not
};

// The user's copy of which, kept as fileName ("banned-words.txt").
EditableWordList editableWordList(ShippedWordList which, const QString &fileName);
// Where that copy is, or will be once used, with the system's separators; makes nothing.
QString editableWordListPath(const QString &fileName);

} // namespace queyu
