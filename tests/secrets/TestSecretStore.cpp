#include "SecretStore.h"
#include "WatchStore.h"

#include <QDirIterator>
#include <QFile>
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
    void roundTrip_data();
    void roundTrip();
    void badKeys_data();
    void badKeys();
    void masked_data();
    void masked();
    void keptOnlyForTheUser();
    void neverInTheHistory();
};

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

QTEST_GUILESS_MAIN(TestSecretStore)
#include "TestSecretStore.moc"
