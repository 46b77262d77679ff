#pragma once

#include <QStringView>

namespace queyu {

// Whether a spreadsheet program would take a cell holding text for a formula and run it: the
// text starts with =, +, -, @, a tab or a CR. Every table this program writes for a spreadsheet
// (the window's exports, the command line's csv and tsv files) puts a ' before such a text, which
// the spreadsheet shows as text and hides, and every reader of those tables takes it off again.
bool startsLikeFormula(QStringView text);

} // namespace queyu
