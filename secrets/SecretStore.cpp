/*
 * Keeps secrets under keys: on Windows in files protected with DPAPI, elsewhere in the Secret
 * Service or in files only the user can read. store(), lookup() and remove() clear m_error and
 * check the key, then kind() decides between service and file. The answer of kind() is cached in
 * m_kind, and a store or lookup that fails in the service turns it to UserFile, so that later
 * calls on this object go straight to the files.
 */
#include "SecretStore.h"

#include "SecretService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>

#include <dpapi.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// Gives the code here a tr() with the context SecretStore, as SecretStore itself is no QObject.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(SecretStore)
};
} // namespace

namespace queyu {

namespace {

// The limit for the plain secret, 65536 bytes. lookupInFile() accepts four times as much, 262144
// bytes, because DPAPI's output is longer than its input.
constexpr qsizetype kMaxSecretBytes = 64 * 1024;

#ifdef Q_OS_WIN
// The bytes DPAPI protects for the current user, or unprotects; empty on failure.
std::optional<QByteArray> dpapi(const QByteArray &bytes, bool protect)
{
    // DPAPI asks for a pointer to non-const but only reads its input, so the cast changes nothing
    // in the caller's bytes.
    DATA_BLOB in{DWORD(bytes.size()), reinterpret_cast<BYTE *>(const_cast<char *>(bytes.data()))};
    DATA_BLOB out{0, nullptr};
    // With CRYPTPROTECT_UI_FORBIDDEN the call fails where it would otherwise have to prompt the
    // user.
    const BOOL done = protect ? CryptProtectData(&in, L"queyuxingpan", nullptr, nullptr, nullptr,
                          CRYPTPROTECT_UI_FORBIDDEN, &out)
                              : CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr,
                                  CRYPTPROTECT_UI_FORBIDDEN, &out);
    if (!done)
        return std::nullopt;
    // A deep copy, which has to come before the wipe. Windows allocates out, and the caller must
    // release it with LocalFree(); wiping it first keeps a plain secret from lingering in freed
    // memory.
    QByteArray result(reinterpret_cast<const char *>(out.pbData), qsizetype(out.cbData));
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return result;
}
#else
QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}
#endif

} // namespace

SecretStore::SecretStore(const QString &folder)
    : m_folder(folder)
{ }

QString SecretStore::defaultFolder()
{
    // The history's own data folder (HistoryFile::defaultPath()), a folder of its own in it.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("queyuxingpan/secrets"));
}

SecretStore::Kind SecretStore::kind() const
{
#ifdef Q_OS_WIN
    return Kind::WindowsDpapi;
#else
    // m_kind is mutable so that this const method can fill it. Clearing it would have the session
    // bus asked again.
    if (!m_kind)
        m_kind = SecretService::answers() ? Kind::SecretService : Kind::UserFile;
    return *m_kind;
#endif
}

QString SecretStore::description() const
{
    const QString where = QDir::toNativeSeparators(m_folder);
    switch (kind()) {
    case Kind::WindowsDpapi:
        return Tr::tr("protected for this Windows user (DPAPI) in %1").arg(where);
    case Kind::SecretService:
        return Tr::tr("in the desktop's Secret Service (libsecret), under the folder %1")
            .arg(where);
    case Kind::UserFile:
        break;
    }
    return Tr::tr("in files only you can read (mode 0600) in %1").arg(where);
}

bool SecretStore::isValidKey(const QString &key)
{
    // Without a slash, and without a dot in front, a key can neither leave the folder nor name a
    // hidden file: "a.b" passes, ".a" and "a/b" do not.
    static const QRegularExpression kKey(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,63}$"));
    return kKey.match(key).hasMatch();
}

QString SecretStore::masked(const QString &key, const QByteArray &secret)
{
    const QString text = QString::fromUtf8(secret);
    // At least five characters stay hidden: of the nine in "abcdefghi" the last four, "fghi", are
    // shown, of eight none.
    const QString tail = text.size() > 8 ? text.right(4) : QString();
    return key + u'=' + QChar(0x2026) + tail;
}

QString SecretStore::pathOf(const QString &key) const
{
    // The key goes into the path as it is, so callers must have passed it through isValidKey()
    // first.
    return QDir(m_folder).filePath(key + QStringLiteral(".secret"));
}

bool SecretStore::fail(const QString &why)
{
    m_error = why;
    // Returning false lets a bool method report and leave in one statement; the lookups ignore it
    // and return nullopt.
    return false;
}

bool SecretStore::store(const QString &key, const QByteArray &secret)
{
    m_error.clear();
    if (!isValidKey(key))
        return fail(Tr::tr("%1 cannot name a secret").arg(key));
    if (secret.size() > kMaxSecretBytes)
        return fail(Tr::tr("the secret %1 is longer than %2 bytes").arg(key).arg(kMaxSecretBytes));
#ifndef Q_OS_WIN
    if (kind() == Kind::SecretService) {
        // Kept by the service, the file of an older one goes; when the service fails, the file
        // keeps it from then on.
        if (SecretService(m_folder).store(key, secret))
            return removeFile(key);
        // Set before the file is written, so that lookup() on this object reads the new value from
        // the file rather than an older one from the service.
        m_kind = Kind::UserFile;
    }
#endif
    return storeInFile(key, secret);
}

bool SecretStore::storeInFile(const QString &key, const QByteArray &secret)
{
    const QString path = pathOf(key);
    const QString where = QDir::toNativeSeparators(path);
    if (!QDir().mkpath(m_folder))
        return fail(Tr::tr("cannot make the folder %1").arg(QDir::toNativeSeparators(m_folder)));
#ifdef Q_OS_WIN
    const std::optional<QByteArray> bytes = dpapi(secret, true);
    if (!bytes)
        return fail(
            Tr::tr("Windows cannot protect the secret %1: error %2").arg(key).arg(GetLastError()));
    // QSaveFile writes to a temporary file, and commit() puts it in place. On an early return the
    // old file is left as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        return fail(Tr::tr("cannot write %1: %2").arg(where, file.errorString()));
    return true;
#else
    // Done at every store, since mkpath() also succeeds on a folder that was already there,
    // perhaps with wider rights.
    if (::chmod(QFile::encodeName(m_folder).constData(), 0700) != 0)
        return fail(Tr::tr("cannot make %1 private: %2")
                        .arg(QDir::toNativeSeparators(m_folder), systemError(errno)));
    // Written whole under another name, made only the user's from its creation, then renamed
    // over the old one: a reader never sees half a secret, nor one that others could read.
    const QByteArray temporary = QFile::encodeName(path + QStringLiteral(".new"));
    ::unlink(temporary.constData());
    // O_EXCL refuses a name that exists, links included, which is why a leftover from an
    // interrupted store is unlinked first. O_CLOEXEC keeps the descriptor from programs started
    // meanwhile.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(Tr::tr("cannot write %1: %2").arg(where, systemError(errno)));
    qsizetype written = 0;
    // write() may take only part: if it takes 60 of 100 bytes, the next round starts at 60 with 40
    // left. An interrupted call is repeated, and an empty secret skips the loop.
    while (written < secret.size()) {
        const ssize_t n
            = ::write(fd, secret.constData() + written, size_t(secret.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    // Synced before the rename, so that the new name does not reach the disk ahead of its
    // contents. errno is kept here because close() may change it.
    const int code = written == secret.size() ? (::fsync(fd) == 0 ? 0 : errno) : errno;
    ::close(fd);
    if (code != 0 || ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        // Taken before unlink(), which may overwrite the errno that rename() left.
        const int failure = code != 0 ? code : errno;
        ::unlink(temporary.constData());
        return fail(Tr::tr("cannot write %1: %2").arg(where, systemError(failure)));
    }
    return true;
#endif
}

std::optional<QByteArray> SecretStore::lookup(const QString &key)
{
    m_error.clear();
    if (!isValidKey(key)) {
        fail(Tr::tr("%1 cannot name a secret").arg(key));
        return std::nullopt;
    }
#ifndef Q_OS_WIN
    if (kind() == Kind::SecretService) {
        SecretService service(m_folder);
        // A secret found in the service wins over a file. With none there, the file is tried
        // below, where an older one may still lie.
        if (std::optional<QByteArray> secret = service.lookup(key))
            return secret;
        if (!service.error().isEmpty())
            m_kind = Kind::UserFile;
    }
#endif
    return lookupInFile(key);
}

std::optional<QByteArray> SecretStore::lookupInFile(const QString &key)
{
    const QString path = pathOf(key);
    const QString where = QDir::toNativeSeparators(path);
    QFile file(path);
    // A missing file is no failure: m_error stays empty, which is how callers tell it from an
    // unreadable one.
    if (!file.exists())
        return std::nullopt;
#ifndef Q_OS_WIN
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        fail(Tr::tr("cannot read %1: %2").arg(where, systemError(errno)));
        return std::nullopt;
    }
    // Any right for group or others refuses the file: 0644 leaves 0044 under the mask, while 0600
    // and 0400 leave 0.
    if (!S_ISREG(status.st_mode) || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0
        || status.st_uid != ::getuid()) {
        fail(Tr::tr("%1 is not read: others may read or change it; it must be yours with "
                    "mode 0600 (chmod 600)")
                 .arg(where));
        return std::nullopt;
    }
#endif
    if (!file.open(QIODevice::ReadOnly)) {
        fail(Tr::tr("cannot read %1: %2").arg(where, file.errorString()));
        return std::nullopt;
    }
    // Asks for one byte more than allowed, so that a file at the limit can be told from a longer
    // one without reading all of it.
    const QByteArray bytes = file.read(kMaxSecretBytes * 4 + 1);
    if (bytes.size() > kMaxSecretBytes * 4) {
        fail(Tr::tr("%1 is too long to hold a secret").arg(where));
        return std::nullopt;
    }
#ifdef Q_OS_WIN
    std::optional<QByteArray> secret = dpapi(bytes, false);
    if (!secret)
        fail(Tr::tr("%1 cannot be read by this Windows user: error %2")
                 .arg(where)
                 .arg(GetLastError()));
    return secret;
#else
    return bytes;
#endif
}

bool SecretStore::remove(const QString &key)
{
    m_error.clear();
    if (!isValidKey(key))
        return fail(Tr::tr("%1 cannot name a secret").arg(key));
#ifndef Q_OS_WIN
    if (kind() == Kind::SecretService) {
        SecretService service(m_folder);
        if (!service.remove(key))
            return fail(service.error());
    }
#endif
    // Also needed after the service has forgotten the secret: lookup() falls back to the file, and
    // a copy left there would come back.
    return removeFile(key);
}

bool SecretStore::removeFile(const QString &key)
{
    QFile file(pathOf(key));
    if (!file.exists() || file.remove())
        return true;
    return fail(Tr::tr("cannot remove %1: %2")
                    .arg(QDir::toNativeSeparators(pathOf(key)), file.errorString()));
}

} // namespace queyu
