#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace queyu {

// The program's one place for secrets (webhook tokens, signing keys, a database password), kept
// apart from the keyword history so that a copied or shared history carries none. Each secret
// is kept under a key in a folder of the user's own:
// - Windows: protected with DPAPI for the current user (CryptProtectData), so that only this
//   user on this computer can read it back, whoever copies the file;
// - elsewhere: in the desktop's Secret Service (GNOME Keyring, KWallet) when one answers on the
//   session bus, through libsecret loaded at run time (SecretService.h);
// - otherwise, or when a call to the Secret Service fails: in a file only the user may read or
//   write (mode 0600, in a folder of mode 0700), as libpq keeps its password file; a file others
//   may read is refused, not read. A secret kept in a file before the Secret Service was there
//   is still found, and goes to the Secret Service when it is next stored.
//
// Messages (error(), description()) name keys and paths, never a secret; nothing is logged.
class SecretStore
{
public:
    enum class Kind {
        WindowsDpapi,  // protected for the user by Windows
        UserFile,      // a file only the user can read
        SecretService, // the desktop's Secret Service, through libsecret
    };

    // Secrets kept in folder; by default the secrets folder beside the history, in the user's
    // data folder.
    explicit SecretStore(const QString &folder = defaultFolder());

    static QString defaultFolder();
    // Which of them keeps the secrets; asked of the session bus once, on the first call, and the
    // file from the first failed call to the Secret Service on.
    Kind kind() const;
    QString folder() const { return m_folder; }
    // Where and how the secrets are kept, in the user's words: "protected for this Windows user
    // (DPAPI) in FOLDER", "in the desktop's Secret Service", "in files only you can read in
    // FOLDER".
    QString description() const;

    // Keeps secret under key, replacing what it held. False with error() saying why.
    bool store(const QString &key, const QByteArray &secret);
    // The secret kept under key; empty with error() empty when there is none, with error() set
    // when it cannot be read.
    std::optional<QByteArray> lookup(const QString &key);
    // Forgets the secret kept under key; true when there was none.
    bool remove(const QString &key);
    QString error() const { return m_error; }

    // Whether key can name a secret: 1 to 64 letters, digits, '.', '_' or '-', not starting
    // with '.'.
    static bool isValidKey(const QString &key);
    // A secret as it may be shown: the key and the last four characters, "access_token=…f3a9";
    // only "…" for a secret of eight characters or fewer.
    static QString masked(const QString &key, const QByteArray &secret);

private:
    QString pathOf(const QString &key) const;
    bool fail(const QString &why);

    bool storeInFile(const QString &key, const QByteArray &secret);
    std::optional<QByteArray> lookupInFile(const QString &key);
    bool removeFile(const QString &key);

    QString m_folder;
    QString m_error;
    mutable std::optional<Kind> m_kind;
};

} // namespace queyu
