#include "NormalForm.h"

namespace queyu {

namespace {

// Whether every character of text is one that the normal form keeps or only lowers: printable
// ASCII and the unified ideographs U+4E00..U+9FFF, which have no compatibility forms and no case.
bool isPlain(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= 0x20 && u < 0x7F) || (u >= 0x4E00 && u <= 0x9FFF)))
            return false;
    }
    return true;
}

} // namespace

QString normalForm(QStringView text)
{
    if (isPlain(text)) {
        // The common case, done without Unicode tables: letters lowered, spaces collapsed.
        QString plain;
        plain.reserve(text.size());
        for (QChar c : text) {
            if (c == u' ' && (plain.isEmpty() || plain.back() == u' '))
                continue;
            plain += c.toLower();
        }
        if (plain.endsWith(u' '))
            plain.chop(1);
        return plain;
    }
    // Case folding can undo NFKC (a few folded letters decompose), so the text is normalised
    // again after it.
    const QString folded = text.toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
    return folded.normalized(QString::NormalizationForm_KC).simplified();
}

} // namespace queyu
