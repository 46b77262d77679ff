#pragma once

#include <QString>
#include <QStringView>
#include <cmath>

namespace queyu {

// One cell of an analytics export, read as the marketplace's pages write numbers.
struct ExportValue
{
    enum class Kind {
        Missing, // blank, "-", "--": the page has no figure
        Number,  // number holds it
        Text,    // no number: kept as written in shown
    };
    Kind kind = Kind::Missing;
    double number = 0;
    // What to show where it differs from the number: a range as written ("1,000-2,000"), or the
    // text of a Text cell. Empty otherwise.
    QString shown;

    bool isNumber() const { return kind == Kind::Number; }
};

// The value of a cell: "1,234" is 1234, "12.34%" the share 0.1234, "1.2万" 12 000 (亿 10^8),
// a range "1,000-2,000" (or with ~, ～, 至 between) its middle 1500 with the range in shown;
// full-width digits and signs read alike and white space does not matter. Blank, "-", "--",
// "—" and "N/A" are Missing. Anything else (a word, "1.2.3", "12%%") is Text. Cannot fail.
ExportValue readExportValue(QStringView cell);

} // namespace queyu
