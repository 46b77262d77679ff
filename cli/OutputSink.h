#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>
#include <memory>

namespace queyu {

// Where --output points, looked at before the run.
struct OutputTarget
{
    enum class Kind {
        StandardOutput, // no --output
        Stream,         // a device, FIFO or socket (also through symbolic links): written straight
        File,           // a regular file, or none yet: replaced when the run has ended
    };
    Kind kind = Kind::StandardOutput;
    // Stream: the path as given. File: the path after following symbolic links, so that the
    // file they point to is replaced and the links stay.
    QString path;
    // Stream: for /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N, the descriptor N
    // itself, written through a copy so that its offset and append mode are kept; else -1.
    int descriptor = -1;
    QString problem; // why the path cannot be written; empty when it looks writable
};

// Looks at the path without changing anything. An empty path means standard output.
OutputTarget inspectOutput(const QString &path);

// The run's output. Standard output and streams are written as the rows come; a regular file gets
// the rows in a temporary file beside it that replaces it at finish(), so the file is never left
// half-written, and discard() leaves it as it was. The replacement is a new file under the old
// name with the old one's permissions, group and set-group-ID bit (where the system lets the
// program keep the group); another hard link of the old file keeps the old contents. Standard
// output and streams other than a terminal hold rows back until 64 KiB have gathered or flush() is
// called, so that a run of many small answers does not make a system call for each.
class OutputSink
{
public:
    explicit OutputSink(const OutputTarget &target);
    ~OutputSink(); // discards what finish() did not keep

    OutputSink(const OutputSink &) = delete;
    OutputSink &operator=(const OutputSink &) = delete;

    // Opens the target; false when it cannot be written, errorString() says why.
    bool open();
    // Writes all bytes: to a file or terminal at once, to a pipe or device once 64 KiB have
    // gathered. False when they, or bytes held back before, could not be written;
    // errorString() says why, isBrokenPipe() whether the reader went away.
    bool write(QByteArrayView bytes);
    // Passes on what write() held back; false when it could not be written, as write().
    bool flush();
    // Ends the output, flushing it: a regular file is replaced by what was written. False when
    // that fails.
    bool finish();
    // Leaves a regular file as it was and removes the temporary copy. Streams keep what they got,
    // held-back bytes included.
    void discard();

    QString errorString() const { return m_error; }
    bool isBrokenPipe() const { return m_brokenPipe; }
    // True when the rows reach a terminal, so control characters should be shown escaped.
    bool isTerminal() const;
    // True when the rows go where the progress line may stand (a stream or standard output).
    bool sharesTerminal() const { return m_target.kind != OutputTarget::Kind::File; }
    QString displayName() const;   // "standard output" (in the user's language) or the path
    bool isStandardOutput() const; // true when the rows go to standard output (no --output)

private:
    bool openTarget();
    void keepGroup(); // a regular file's group and set-group-ID bit, onto its replacement
    bool pass(QByteArrayView bytes);
    bool writeDescriptor(int fd, QByteArrayView bytes);

    OutputTarget m_target;
    std::unique_ptr<QSaveFile> m_file;
    int m_fd = -1;           // Stream: the descriptor we opened
    QByteArray m_held;       // written, not passed on yet
    bool m_holdBack = false; // not a terminal: gather bytes before passing them on
    QString m_error;
    bool m_brokenPipe = false;
};

} // namespace queyu
