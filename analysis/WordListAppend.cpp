/*
 * Adds words to a list file by reading it whole, appending what is missing and replacing the file.
 * The bytes are read in two ways: parseWordList() tells which words are listed already, while
 * decodeUtf8OrGbk() gives the full text, comments included, to write back. When no word is new,
 * nothing is written, and a GBK file stays GBK.
 */
#include "WordListAppend.h"

#include "LineList.h"
#include "NormalForm.h"
#include "WordList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace queyu {

WordListAppending appendToWordListFile(const QString &path, const QStringList &words)
{
    WordListAppending result;
    const QString shown = QDir::toNativeSeparators(path);
    QString text;
    QSet<QString> known;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            result.error = QStringLiteral("%1: %2").arg(shown, file.errorString());
            return result;
        }
        const QByteArray bytes = file.readAll();
        // Closed before the new file takes its place: Windows replaces no file that is open.
        file.close();
        const WordListReading reading = parseWordList(bytes);
        const std::optional<QString> decoded = decodeUtf8OrGbk(bytes);
        if (!reading.list || !decoded) {
            result.error = QStringLiteral("%1: %2").arg(shown, reading.error);
            return result;
        }
        text = *decoded;
        const QStringList listed = reading.list->words();
        known = QSet<QString>(listed.cbegin(), listed.cend());
    }
    for (const QString &word : words) {
        const QString normal = normalForm(word);
        // Read back, a word starting with '#' would be a comment, and one with a line break would
        // be two words.
        if (normal.isEmpty() || normal.startsWith(u'#') || normal.contains(u'\n')
            || normal.contains(u'\r') || known.contains(normal))
            continue;
        known.insert(normal);
        result.added.append(normal);
    }
    if (result.added.isEmpty())
        return result;
    // Without this, a last line "a" with no line end and a new word "b" would become "ab".
    if (!text.isEmpty() && !text.endsWith(u'\n') && !text.endsWith(u'\r'))
        text += u'\n';
    text += result.added.join(u'\n') + u'\n';
    const QByteArray bytes = text.toUtf8();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and replaces the old one only in commit(), so a failed
    // or short write leaves the list as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        result.error = QStringLiteral("%1: %2").arg(shown, out.errorString());
        result.added.clear();
    }
    return result;
}

} // namespace queyu
