#include "SecretStore.h"
#include "WatchStore.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace queyu;

class TestSecretStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void badKeys_data();
    void badKeys();
    void masked_data();
    void masked();
    void keptOnlyForTheUser();
    void neverInTheHistory();
    void errorsNeverHoldTheSecret_data();
    void errorsNeverHoldTheSecret();
    void fileWithoutASessionBus_data();
    void fileWithoutASessionBus();
    void fileWhenNoSecretServiceAnswers();
    void throughTheSecretService();
};

namespace {

// Set in the test's own child, run in a private session bus with a Secret Service of its own.
const char kInPrivateSession[] = "QUEYU_TEST_IN_PRIVATE_SESSION";

bool inPrivateSession()
{
    return qEnvironmentVariableIsSet(kInPrivateSession);
}

// Starts a session bus of the test's own as bus's child, with the configuration file config when
// one is given; its address, empty when it did not start. The bus stops with bus.
[[maybe_unused]] QString startBus(QProcess &bus, const QString &config = QString())
{
    const QString program = QStandardPaths::findExecutable("dbus-daemon");
    if (program.isEmpty())
        return QString();
    bus.start(program,
        {config.isEmpty() ? QStringLiteral("--session") : QStringLiteral("--config-file=") + config,
            "--nofork", "--print-address=1"});
    if (!bus.waitForStarted())
        return QString();
    while (!bus.canReadLine() && bus.waitForReadyRead(10000)) { }
    return QString::fromUtf8(bus.readLine().trimmed());
}

} // namespace

// The tests about files keep to files: no session bus, whatever desktop runs them. The child
// started by throughTheSecretService() keeps its private one.
void TestSecretStore::initTestCase()
{
    if (!inPrivateSession()) {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("XDG_RUNTIME_DIR");
    }
}

void TestSecretStore::roundTrip_data()
{
    QTest::addColumn<QByteArray>("secret");
    QTest::newRow("token") << QByteArray("xoxb-1234-5678-abcdef0123456789f3a9");
    QTest::newRow("Chinese") << QByteArray("密码：春天的风");
    QTest::newRow("any byte") << QByteArray("a\0b\r\n\xff", 6);
    QTest::newRow("empty") << QByteArray("");
}

void TestSecretStore::roundTrip()
{
    QFETCH(QByteArray, secret);
    QTemporaryDir dir;
    SecretStore store(dir.filePath("secrets"));
    QVERIFY(!store.lookup("webhook"));
    QVERIFY(store.error().isEmpty());
    QVERIFY2(store.store("webhook", "old"), qPrintable(store.error()));
    QVERIFY2(store.store("webhook", secret), qPrintable(store.error()));
    QCOMPARE(SecretStore(dir.filePath("secrets")).lookup("webhook"), secret);
    QVERIFY(!store.lookup("other"));
    QVERIFY(store.remove("webhook"));
    QVERIFY(!store.lookup("webhook"));
    QVERIFY(store.remove("webhook"));
    QVERIFY(store.error().isEmpty());
    if (inPrivateSession())
        QCOMPARE(store.kind(), SecretStore::Kind::SecretService);
}

void TestSecretStore::badKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("empty") << "";
    QTest::newRow("a path") << "../history";
    QTest::newRow("hidden") << ".secret";
    QTest::newRow("a space") << "access token";
    QTest::newRow("too long") << QString(65, u'k');
}

void TestSecretStore::badKeys()
{
    QFETCH(QString, key);
    QTemporaryDir dir;
    SecretStore store(dir.filePath("secrets"));
    const QByteArray secret = "s3cr3t-value-f3a9";
    QVERIFY(!store.store(key, secret));
    QVERIFY(!store.error().isEmpty());
    QVERIFY(!store.error().contains(QString::fromLatin1(secret)));
    QVERIFY(!store.lookup(key));
    QVERIFY(!store.error().isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath("history.secret")));
}

void TestSecretStore::masked_data()
{
    QTest::addColumn<QByteArray>("secret");
    QTest::addColumn<QString>("shown");
    QTest::newRow("long") << QByteArray("0123456789abcdef3a9f3a9") << "access_token=…f3a9";
    QTest::newRow("short: nothing of it") << QByteArray("12345678") << "access_token=…";
    QTest::newRow("Chinese, by characters")
        << QByteArray("一二三四五六七八九十") << "access_token=…七八九十";
}

void TestSecretStore::masked()
{
    QFETCH(QByteArray, secret);
    QFETCH(QString, shown);
    QCOMPARE(SecretStore::masked("access_token", secret), shown);
}

// Kept with mode 0600 in a folder of mode 0700; a file others may read is refused, and the
// refusal does not quote it.
void TestSecretStore::keptOnlyForTheUser()
{
#ifdef Q_OS_WIN
    QSKIP("Windows protects the secrets with DPAPI, not with file modes");
#else
    QTemporaryDir dir;
    SecretStore store(dir.filePath("secrets"));
    const QByteArray secret = "hunter2-hunter2-f3a9";
    QVERIFY(store.store("db", secret));
    QCOMPARE(QFileInfo(dir.filePath("secrets/db.secret")).permissions()
            & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
        QFile::Permissions());
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(dir.filePath("secrets")).constData(), &status), 0);
    QCOMPARE(status.st_mode & 0777, 0700u);
    QCOMPARE(::stat(QFile::encodeName(dir.filePath("secrets/db.secret")).constData(), &status), 0);
    QCOMPARE(status.st_mode & 0777, 0600u);

    QVERIFY(::chmod(QFile::encodeName(dir.filePath("secrets/db.secret")).constData(), 0644) == 0);
    QVERIFY(!store.lookup("db"));
    QVERIFY(store.error().contains("0600"));
    QVERIFY(!store.error().contains(QString::fromLatin1(secret)));
    // Storing again makes it the user's only.
    QVERIFY(store.store("db", secret));
    QCOMPARE(store.lookup("db"), secret);
#endif
}

// The history beside the secrets holds none of them, however it is copied.
void TestSecretStore::neverInTheHistory()
{
    QTemporaryDir dir;
    SecretStore store(dir.filePath("queyuxingpan/secrets"));
    const QByteArray secret = "webhook-token-0123456789-f3a9";
    QVERIFY(store.store("webhook", secret));
    std::unique_ptr<WatchStore> watches
        = WatchStore::open(dir.filePath("queyuxingpan/history.sqlite3"));
    QVERIFY(watches);
    Watch watch;
    watch.name = "w";
    watch.names = {"a"};
    watch.schedule = WatchSchedule::every(6);
    QVERIFY(watches->add(watch));
    watches.reset();
    QDirIterator files(dir.filePath("queyuxingpan"), QDir::Files);
    int historyFiles = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains(secret), qPrintable(file.fileName()));
        ++historyFiles;
    }
    QVERIFY(historyFiles >= 1);
    QVERIFY(!store.description().isEmpty());
}

// However a secret fails to be kept, the message names the key, never the secret.
void TestSecretStore::errorsNeverHoldTheSecret_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("secret");
    QTest::addColumn<bool>("folderIsAFile");
    const QByteArray secret = "s3cr3t-0123456789-f3a9";
    QTest::newRow("bad key") << "../x" << secret << false;
    QTest::newRow("too long") << "webhook" << QByteArray(secret).repeated(4000) << false;
    QTest::newRow("folder is a file") << "webhook" << secret << true;
}

void TestSecretStore::errorsNeverHoldTheSecret()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, secret);
    QFETCH(bool, folderIsAFile);
    QTemporaryDir dir;
    if (folderIsAFile) {
        QFile file(dir.filePath("secrets"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    SecretStore store(dir.filePath("secrets"));
    QVERIFY(!store.store(key, secret));
    QVERIFY(!store.error().isEmpty());
    QVERIFY(!store.error().contains(QString::fromLatin1(secret.left(16))));
}

// Without a session bus to reach, or with one that is not there, the secrets go to files only
// the user can read.
void TestSecretStore::fileWithoutASessionBus_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::newRow("no session bus") << QByteArray();
    QTest::newRow("a bus that is not there") << QByteArray("unix:path=/nonexistent/queyu-bus");
    QTest::newRow("not an address") << QByteArray("\xff:garbage");
}

void TestSecretStore::fileWithoutASessionBus()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps its secrets with DPAPI");
#else
    QFETCH(QByteArray, address);
    if (inPrivateSession())
        QSKIP("run outside the private session");
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    QTemporaryDir dir;
    SecretStore store(dir.filePath("secrets"));
    QCOMPARE(store.kind(), SecretStore::Kind::UserFile);
    QVERIFY(store.description().contains("0600"));
    QVERIFY2(store.store("webhook", "token-f3a9"), qPrintable(store.error()));
    QVERIFY(QFile::exists(dir.filePath("secrets/webhook.secret")));
    QCOMPARE(store.lookup("webhook"), QByteArray("token-f3a9"));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
#endif
}

// A session bus on which no Secret Service answers, nor can be started: the secrets go to files.
void TestSecretStore::fileWhenNoSecretServiceAnswers()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps its secrets with DPAPI");
#else
    if (inPrivateSession())
        QSKIP("run outside the private session");
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
        QSKIP("needs dbus-daemon");
    QTemporaryDir dir;
    QFile config(dir.filePath("bus.conf"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
        "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:dir="
        + QFile::encodeName(dir.path())
        + "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow "
          "send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow "
          "own=\"*\"/></policy></busconfig>\n");
    config.close();
    QProcess bus;
    const QString address = startBus(bus, config.fileName());
    QVERIFY2(!address.isEmpty(), "the session bus gave no address");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    SecretStore store(dir.filePath("secrets"));
    const SecretStore::Kind kind = store.kind();
    const bool stored = store.store("webhook", "token-f3a9");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QCOMPARE(kind, SecretStore::Kind::UserFile);
    QVERIFY2(stored, qPrintable(store.error()));
    QCOMPARE(store.lookup("webhook"), QByteArray("token-f3a9"));
    QVERIFY(QFile::exists(dir.filePath("secrets/webhook.secret")));
    bus.terminate();
    QVERIFY(bus.waitForFinished(10000));
#endif
}

// Where the desktop's Secret Service answers, it keeps the secrets and no file holds them; a
// secret kept in a file before it answered is still found, and moves to it when stored again.
// The test starts a session bus and GNOME Keyring of its own, in a home of its own, and runs
// this test and the round trip again in it; both end with the session.
void TestSecretStore::throughTheSecretService()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps its secrets with DPAPI");
#else
    if (!inPrivateSession()) {
        const QString keyring = QStandardPaths::findExecutable("gnome-keyring-daemon");
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty() || keyring.isEmpty())
            QSKIP("needs dbus-daemon and gnome-keyring-daemon");
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath("run"));
        QVERIFY(QFile::setPermissions(
            home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The bus is this process's child, stopped when it goes out of scope however the test
        // ends; the keyring ends with the bus it serves.
        QProcess bus;
        const QString address = startBus(bus);
        QVERIFY2(!address.isEmpty(), "the session bus gave no address");

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
        environment.insert("XDG_RUNTIME_DIR", home.filePath("run"));
        environment.insert("DBUS_SESSION_BUS_ADDRESS", address);
        environment.remove("DISPLAY");
        environment.insert(kInPrivateSession, "1");
        // The keyring makes its login keyring, and unlocks it, with a password of the test's (an
        // empty one would leave it asking a prompter for one); it has taken its name on the bus
        // when it returns.
        const QString script = QStringLiteral(
            "printf queyu-test | \"$1\" --unlock --components=secrets >/dev/null || exit 3\n"
            "shift\n"
            "exec \"$@\"\n");
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start("sh",
            {"-c", script, "sh", keyring, QCoreApplication::applicationFilePath(),
                "throughTheSecretService", "roundTrip"});
        QVERIFY(child.waitForStarted());
        const bool ended = child.waitForFinished(60000);
        const QByteArray output = child.readAll();
        bus.terminate();
        QVERIFY(bus.waitForFinished(10000));
        QVERIFY2(ended, "the test in its own session did not end");
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
            output.constData());
        return;
    }
    QTemporaryDir dir;
    const QString folder = dir.filePath("secrets");
    SecretStore store(folder);
    QCOMPARE(store.kind(), SecretStore::Kind::SecretService);
    QVERIFY(store.description().contains("Secret Service"));
    static constexpr char bytes[] = "a\0b\xff token-f3a9";
    const QByteArray secret(bytes, sizeof bytes - 1); // a NUL and a byte that is no UTF-8 inside
    QVERIFY2(store.store("webhook", secret), qPrintable(store.error()));
    QCOMPARE(SecretStore(folder).lookup("webhook"), secret);
    QVERIFY(!QFile::exists(dir.filePath("secrets/webhook.secret")));
    // Another folder is another store.
    QVERIFY(!SecretStore(dir.filePath("other")).lookup("webhook"));
    QCOMPARE(store.kind(), SecretStore::Kind::SecretService);

    // A secret kept in a file earlier.
    QVERIFY(QDir().mkpath(folder));
    {
        QFile file(dir.filePath("secrets/older.secret"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        file.write("older-token");
    }
    QCOMPARE(store.lookup("older"), QByteArray("older-token"));
    QVERIFY(store.store("older", "newer-token"));
    QVERIFY(!QFile::exists(dir.filePath("secrets/older.secret")));
    QCOMPARE(store.lookup("older"), QByteArray("newer-token"));

    QVERIFY(store.remove("webhook"));
    QVERIFY(store.remove("older"));
    QVERIFY(!SecretStore(folder).lookup("webhook"));
    QVERIFY(!store.lookup("older"));
    QVERIFY(store.error().isEmpty());
    QCOMPARE(store.kind(), SecretStore::Kind::SecretService);
#endif
}

QTEST_GUILESS_MAIN(TestSecretStore)
#include "TestSecretStore.moc"
