#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace queyu {

// The Linux desktop's Secret Service (GNOME Keyring, KWallet), reached through libsecret, which is
// loaded when first needed rather than linked: where it is missing, or no Secret Service answers
// on the session bus, the store keeps its secrets in files instead. Each secret is kept under
// the store's folder and its key, so that two stores with different folders never share one.
// Messages name keys, never a secret. Not on Windows.
class SecretService
{
public:
    explicit SecretService(const QString &folder);

    // Whether libsecret is loaded and a Secret Service answers on the session bus now.
    static bool answers();

    bool store(const QString &key, const QByteArray &secret);
    // The secret kept under key; empty with error() empty when there is none.
    std::optional<QByteArray> lookup(const QString &key);
    // Forgets the secret kept under key; true when there was none.
    bool remove(const QString &key);
    QString error() const { return m_error; }

private:
    QString m_folder;
    QString m_error;
};

} // namespace queyu
