#include "SecretService.h"

#include "RuntimeLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(SecretStore)
};
} // namespace

namespace queyu {

namespace {

// The few GLib and libsecret types the calls take, declared as libsecret's and GLib's headers
// declare them (the layout is their ABI): the library is loaded, not linked, and its headers are
// not needed to build.
struct GError
{
    quint32 domain;
    int code;
    char *message;
};

enum SecretSchemaFlags { SecretSchemaNone = 0 };
enum SecretSchemaAttributeType { SecretSchemaAttributeString = 0 };

struct SecretSchemaAttribute
{
    const char *name;
    SecretSchemaAttributeType type;
};

struct SecretSchema
{
    const char *name;
    SecretSchemaFlags flags;
    SecretSchemaAttribute attributes[32];
    int reserved;
    void *reserved1;
    void *reserved2;
    void *reserved3;
    void *reserved4;
    void *reserved5;
    void *reserved6;
    void *reserved7;
};

// Each call ends its attributes, name and value pairs, with a null name.
using StoreSync = int (*)(const SecretSchema *, const char *collection, const char *label,
    const char *password, void *cancellable, GError **, ...);
using LookupSync = char *(*)(const SecretSchema *, void *cancellable, GError **, ...);
using ClearSync = int (*)(const SecretSchema *, void *cancellable, GError **, ...);

struct SecretLibrary
{
    StoreSync storeSync = nullptr;
    LookupSync lookupSync = nullptr;
    ClearSync clearSync = nullptr;
    void (*passwordFree)(char *) = nullptr;
    void (*errorFree)(GError *) = nullptr;
};

bool load(SecretLibrary &secret)
{
    RuntimeLibrary library{{QStringLiteral("secret-1"), 0}};
    if (!library.isLoaded())
        return false;
    library.resolve(secret.storeSync, "secret_password_store_sync");
    library.resolve(secret.lookupSync, "secret_password_lookup_sync");
    library.resolve(secret.clearSync, "secret_password_clear_sync");
    library.resolve(secret.passwordFree, "secret_password_free");
    // GLib's, which libsecret links: found through it.
    library.resolve(secret.errorFree, "g_error_free");
    return library.isComplete();
}

const SecretLibrary *secretLibrary()
{
    return loadedOnce<SecretLibrary, load>();
}

const SecretSchema kSchema = {"org.queyuxingpan.Secret", SecretSchemaNone,
    {{"folder", SecretSchemaAttributeString}, {"key", SecretSchemaAttributeString}}, 0, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// Whether a session bus can be reached without starting one: its address is set, or the
// user's bus socket is in its usual place. GLib would otherwise try to launch a bus for X11.
bool sessionBusKnown()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

// The text of error, freed; the service's own words, which never hold the secret.
QString taken(const SecretLibrary *library, GError *error)
{
    if (!error)
        return Tr::tr("no reply");
    const QString text = QString::fromUtf8(error->message ? error->message : "");
    library->errorFree(error);
    return text;
}

} // namespace

SecretService::SecretService(const QString &folder)
    : m_folder(QDir::cleanPath(QDir(folder).absolutePath()))
{ }

bool SecretService::answers()
{
    if (!sessionBusKnown())
        return false;
    const SecretLibrary *library = secretLibrary();
    if (!library)
        return false;
    GError *error = nullptr;
    char *found = library->lookupSync(&kSchema, nullptr, &error, "key", "", nullptr);
    if (found)
        library->passwordFree(found);
    if (error) {
        library->errorFree(error);
        return false;
    }
    return true;
}

bool SecretService::store(const QString &key, const QByteArray &secret)
{
    m_error.clear();
    const SecretLibrary *library = secretLibrary();
    if (!library) {
        m_error = Tr::tr("libsecret cannot be loaded");
        return false;
    }
    // Kept as Base64, text the service takes whatever bytes the secret holds.
    QByteArray text = secret.toBase64();
    const QByteArray folder = m_folder.toUtf8();
    const QByteArray name = key.toUtf8();
    const QByteArray label = QStringLiteral("雀羽星盘: %1").arg(key).toUtf8();
    GError *error = nullptr;
    const bool done
        = library->storeSync(&kSchema, "default", label.constData(), text.constData(), nullptr,
              &error, "folder", folder.constData(), "key", name.constData(), nullptr)
        && !error;
    text.fill('\0');
    if (!done)
        m_error = Tr::tr("the Secret Service cannot keep the secret %1: %2")
                      .arg(key, taken(library, error));
    return done;
}

std::optional<QByteArray> SecretService::lookup(const QString &key)
{
    m_error.clear();
    const SecretLibrary *library = secretLibrary();
    if (!library) {
        m_error = Tr::tr("libsecret cannot be loaded");
        return std::nullopt;
    }
    const QByteArray folder = m_folder.toUtf8();
    const QByteArray name = key.toUtf8();
    GError *error = nullptr;
    char *found = library->lookupSync(
        &kSchema, nullptr, &error, "folder", folder.constData(), "key", name.constData(), nullptr);
    if (error) {
        if (found)
            library->passwordFree(found);
        m_error = Tr::tr("the Secret Service cannot read the secret %1: %2")
                      .arg(key, taken(library, error));
        return std::nullopt;
    }
    if (!found)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        QByteArray(found), QByteArray::AbortOnBase64DecodingErrors);
    library->passwordFree(found); // which wipes it
    if (!decoded) {
        m_error = Tr::tr("the Secret Service holds something else than a secret under %1").arg(key);
        return std::nullopt;
    }
    return decoded.decoded;
}

bool SecretService::remove(const QString &key)
{
    m_error.clear();
    const SecretLibrary *library = secretLibrary();
    if (!library) {
        m_error = Tr::tr("libsecret cannot be loaded");
        return false;
    }
    const QByteArray folder = m_folder.toUtf8();
    const QByteArray name = key.toUtf8();
    GError *error = nullptr;
    library->clearSync(
        &kSchema, nullptr, &error, "folder", folder.constData(), "key", name.constData(), nullptr);
    if (!error)
        return true;
    m_error = Tr::tr("the Secret Service cannot forget the secret %1: %2")
                  .arg(key, taken(library, error));
    return false;
}

} // namespace queyu
