#include "MineInputLists.h"

#include "ExpansionSet.h"
#include "LineList.h"
#include "NameListFile.h"
#include "OptionReading.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace queyu {

namespace {

// Puts the texts under the translation context MineSettings, so translations of them have to be
// filed under that name.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(MineSettings)
};

// Why the file at path cannot be read, in the user's terms; detail is what reading it said.
QString readProblem(const QString &path, const QString &detail)
{
    // Asks from the outside in: for lists/a.txt with no folder lists, it is the folder that is
    // reported missing, not the file. Only when the path exists and is no folder does the reader's
    // own detail get through.
    const QFileInfo info(path);
    if (info.isDir())
        return Tr::tr("it is a folder");
    if (!info.exists() && !QFileInfo(info.absolutePath()).isDir())
        return Tr::tr("the folder \"%1\" does not exist").arg(info.absolutePath());
    if (!info.exists())
        return Tr::tr("there is no such file");
    return detail;
}

// What a list file holds.
enum class ListKind { Names, Suffixes };

// The entries of a list file; "-" is standard input. maxDistinct as readLineList() takes it.
// The header of a table saved as names is left out, with a line in *notices.
std::optional<QStringList> readListFile(const QString &path, ListKind kind,
    const CommandInput &input, QString *error, qsizetype maxDistinct = -1,
    QStringList *notices = nullptr)
{
    const bool fromStdin = path == u"-";
    // Read as the window's import reads a text file: UTF-8 or GBK, one entry a line.
    NameListReading list;
    if (fromStdin) {
        const std::unique_ptr<QIODevice> in = input.openStdin ? input.openStdin() : nullptr;
        if (in)
            list = readNameLines(*in, maxDistinct, input.listLimits);
    } else {
        list = readNameLinesFile(path, maxDistinct, input.listLimits);
    }
    const QString source = fromStdin
        ? Tr::tr("standard input")
        : (kind == ListKind::Names ? Tr::tr("name file %1") : Tr::tr("suffix file %1"))
              .arg(quoted(path));
    switch (list.problem) {
    case NameListProblem::None:
        // Suffixes are never a table's column: a title among them is a suffix.
        if (!list.header.isEmpty() && kind == ListKind::Suffixes)
            list.names.prepend(list.header);
        else if (!list.header.isEmpty() && notices)
            notices->append(Tr::tr("%1: the first line, %2, is a table's header; it was left out")
                                .arg(source, quoted(list.header)));
        return std::move(list.names);
    case NameListProblem::Unreadable:
    case NameListProblem::NotWorkbook: // not said of a file read one entry a line
        *error = (kind == ListKind::Names ? Tr::tr("cannot read name file %1: %2")
                                          : Tr::tr("cannot read suffix file %1: %2"))
                     .arg(quoted(path), readProblem(path, list.detail));
        break;
    case NameListProblem::TooLarge:
        *error = Tr::tr("%1 holds more than %2: no list of names or suffixes")
                     .arg(source, byteSizeText(input.listLimits.maxBytes));
        break;
    case NameListProblem::LineTooLong:
        *error = Tr::tr("%1, line %2: longer than %3, which no name or suffix is")
                     .arg(source)
                     .arg(list.line)
                     .arg(byteSizeText(input.listLimits.maxLineBytes));
        break;
    case NameListProblem::MixedEncodings:
        *error = Tr::tr("%1, line %2: UTF-8 text in a file read as GBK, as when two files of "
                        "different encodings are joined; save the file in one encoding")
                     .arg(source)
                     .arg(list.line);
        break;
    case NameListProblem::NotText:
        *error = Tr::tr("%1, line %2: neither UTF-8 nor GBK text").arg(source).arg(list.line);
        break;
    case NameListProblem::HoldsNul:
        *error = Tr::tr("%1, line %2: holds a NUL character").arg(source).arg(list.line);
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<QStringList> readSuffixSet(
    const QString &set, const CommandInput &input, QString *error)
{
    if (set.isEmpty()) {
        *error = Tr::tr("--expand takes letters, digits or a file of suffixes, not an "
                        "empty text");
        return std::nullopt;
    }
    if (set == u"-") {
        *error = Tr::tr("--expand takes letters, digits or a file of suffixes; \"-\" "
                        "(standard input) is for names only");
        return std::nullopt;
    }
    // Looked up before any file, so with SET letters a file of that name in the working folder is
    // not read.
    if (std::optional<QStringList> builtin = builtinExpansionSet(set))
        return builtin;
    const QString like = expansionSetNameLike(set);
    // The hint is given only when no such file exists: a real file whose name resembles a set's is
    // read as a file.
    if (!like.isEmpty() && !QFileInfo::exists(set)) {
        *error = Tr::tr("no file named %1; did you mean %2?").arg(set, like);
        return std::nullopt;
    }
    std::optional<QStringList> suffixes = readListFile(set, ListKind::Suffixes, input, error);
    if (suffixes && suffixes->isEmpty()) {
        *error = Tr::tr("suffix file %1 holds no suffixes").arg(quoted(set));
        return std::nullopt;
    }
    return suffixes;
}

std::optional<QStringList> readMineNames(const QStringList &arguments,
    const std::optional<QString> &inputPath, qsizetype maxDistinct, const CommandInput &input,
    QString *error, QStringList *notices)
{
    if (!arguments.isEmpty() && inputPath) {
        *error = Tr::tr("give the names as arguments or with --input, not both");
        return std::nullopt;
    }
    QStringList names;
    if (inputPath) {
        std::optional<QStringList> read
            = readListFile(*inputPath, ListKind::Names, input, error, maxDistinct, notices);
        if (!read)
            return std::nullopt;
        names = std::move(*read);
    } else if (!arguments.isEmpty()) {
        for (const QString &argument : arguments) {
            QString name = cleanListEntry(argument);
            if (!name.isEmpty())
                names.append(std::move(name));
        }
    } else if (!input.stdinIsTerminal) {
        // A terminal would wait for names typed by hand; it is taken as no names at all.
        std::optional<QStringList> read = readListFile(
            QStringLiteral("-"), ListKind::Names, input, error, maxDistinct, notices);
        if (!read)
            return std::nullopt;
        names = std::move(*read);
    }
    if (names.isEmpty()) {
        *error = Tr::tr("no names to query");
        return std::nullopt;
    }
    return names;
}

} // namespace queyu
