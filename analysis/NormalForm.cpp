#include "NormalForm.h"

namespace queyu {

QString normalForm(QStringView text)
{
    // Case folding can undo NFKC (a few folded letters decompose), so the text is normalised
    // again after it.
    const QString folded = text.toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
    return folded.normalized(QString::NormalizationForm_KC).simplified();
}

} // namespace queyu
