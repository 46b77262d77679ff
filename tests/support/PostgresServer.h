#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#endif

namespace queyu::test {

// A PostgreSQL 15 server of the test's own: a cluster made by initdb in a temporary folder,
// listening on 127.0.0.1 on a free port with fsync off, and stopped when the object goes. When
// the test process dies first, a watchdog started beside the server stops it and removes the
// folder. initdb refuses to run as root, so under root the cluster belongs to the postgres user
// and the server programs run as that user. The superuser is "queyu_admin" with password
// adminPassword(); host logins take passwords (scram-sha-256).
class PostgresServer
{
public:
    static QString binDirectory() { return QStringLiteral("/usr/lib/postgresql/15/bin"); }
    static QString adminPassword() { return QStringLiteral("admin-secret"); }

    // Why no server can be started here (for QSKIP), or empty when one can.
    static QString missing()
    {
#ifdef Q_OS_WIN
        return QStringLiteral("no PostgreSQL server on Windows");
#else
        for (const char *program : {"initdb", "pg_ctl", "psql"}) {
            if (!QFile::exists(binDirectory() + u'/' + QString::fromLatin1(program)))
                return QStringLiteral("PostgreSQL 15's %1 is not installed").arg(program);
        }
        if (geteuid() == 0 && !getpwnam("postgres"))
            return QStringLiteral("running as root and there is no postgres user");
        return {};
#endif
    }

    // Makes the cluster and starts the server; false and error when either fails.
    bool start(QString *error)
    {
#ifdef Q_OS_WIN
        *error = missing();
        return false;
#else
        if (!m_folder.isValid()) {
            *error = QStringLiteral("no temporary folder");
            return false;
        }
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) {
            *error = QStringLiteral("no free port");
            return false;
        }
        m_port = probe.serverPort();
        probe.close();
        if (geteuid() == 0) {
            const passwd *user = getpwnam("postgres");
            if (!user
                || chown(m_folder.path().toLocal8Bit().constData(), user->pw_uid, user->pw_gid)
                    != 0) {
                *error = QStringLiteral("cannot give the folder to postgres");
                return false;
            }
            m_asUser = {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")};
        }
        const QString passwordFile = m_folder.filePath(QStringLiteral("password"));
        QFile file(passwordFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(adminPassword().toUtf8()) < 0) {
            *error = QStringLiteral("cannot write the password file");
            return false;
        }
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        if (!runProgram(QStringLiteral("initdb"),
                {QStringLiteral("-D"), dataDirectory(), QStringLiteral("-U"),
                    QStringLiteral("queyu_admin"), QStringLiteral("--pwfile=") + passwordFile,
                    QStringLiteral("--auth-local=trust"),
                    QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("-E"),
                    QStringLiteral("UTF8"), QStringLiteral("--no-sync"),
                    QStringLiteral("--locale=C")},
                error))
            return false;
        if (!startServer(error))
            return false;
        m_started = true;
        startWatchdog();
        return true;
#endif
    }

    ~PostgresServer()
    {
        if (m_started) {
            QString ignored;
            stop(&ignored);
        }
    }

    // Stops the server at once, as a crash or a pulled cable would (-m immediate).
    bool stop(QString *error)
    {
        return runProgram(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), dataDirectory(), QStringLiteral("-m"),
                QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
            error);
    }

    // Starts the stopped server again on the same port.
    bool startServer(QString *error)
    {
        const QString options = QStringLiteral(
            "-c listen_addresses=127.0.0.1 -p %1 -c fsync=off -c unix_socket_directories=%2")
                                    .arg(m_port)
                                    .arg(m_folder.path());
        return runProgram(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), dataDirectory(), QStringLiteral("-l"),
                m_folder.filePath(QStringLiteral("server.log")), QStringLiteral("-o"), options,
                QStringLiteral("-w"), QStringLiteral("start")},
            error);
    }

    int port() const
    {
        return m_port;
    }

    // libpq's connection text for user on database, without a password.
    QString connection(
        const QString &user, const QString &database = QStringLiteral("postgres")) const
    {
        return QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3 connect_timeout=5")
            .arg(m_port)
            .arg(database, user);
    }

    // Runs sql as the superuser on database with psql, stopping at the first error.
    bool runSql(
        const QString &sql, QString *error, const QString &database = QStringLiteral("postgres"))
    {
        QProcess psql;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PGPASSWORD"), adminPassword());
        psql.setProcessEnvironment(environment);
        psql.start(binDirectory() + QStringLiteral("/psql"),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"),
                connection(QStringLiteral("queyu_admin"), database), QStringLiteral("-c"), sql});
        psql.waitForFinished(60000);
        if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0) {
            *error = QString::fromLocal8Bit(psql.readAllStandardError());
            return false;
        }
        return true;
    }

private:
    QString dataDirectory() const
    {
        return m_folder.filePath(QStringLiteral("data"));
    }

    bool runProgram(const QString &program, const QStringList &arguments, QString *error)
    {
        QProcess process;
        QStringList command = arguments;
        QString executable = binDirectory() + u'/' + program;
        if (!m_asUser.isEmpty()) {
            command = m_asUser + QStringList{executable} + arguments;
            executable = QStringLiteral("runuser");
        }
        process.setWorkingDirectory(m_folder.path());
        process.start(executable, command);
        process.waitForFinished(120000);
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            *error = QStringLiteral("%1 failed: %2%3")
                         .arg(program, QString::fromLocal8Bit(process.readAllStandardError()),
                             QString::fromLocal8Bit(process.readAllStandardOutput()));
            return false;
        }
        return true;
    }

    // Stops the server and removes its folder once this process is gone, however it ended.
    void startWatchdog()
    {
#ifndef Q_OS_WIN
        const QString stop
            = (m_asUser.isEmpty() ? QString() : QStringLiteral("runuser -u postgres -- "))
            + binDirectory() + QStringLiteral("/pg_ctl");
        const QString script = QStringLiteral(
            "while kill -0 %1 2>/dev/null; do sleep 1; done; "
            "if [ -d '%2' ]; then %3 -D '%2' -m immediate stop >/dev/null 2>&1; rm -rf '%4'; fi")
                                   .arg(QString::number(getpid()), dataDirectory(), stop,
                                       m_folder.path());
        QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), script});
#endif
    }

    QTemporaryDir m_folder;
    QStringList m_asUser;
    int m_port = 0;
    bool m_started = false;
};

} // namespace queyu::test
