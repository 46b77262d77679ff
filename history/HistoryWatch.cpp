#include "HistoryWatch.h"

#include "HistoryFile.h"
#include "SqliteDatabase.h"

#include <chrono>

namespace queyu {

using namespace std::chrono_literals;

struct HistoryWatch::Private
{
    QString path;
    SqliteDatabase db;
    SqliteStatement version; // PRAGMA data_version, of db
    qint64 seen = -1;        // its last value; -1 while the file is not read

    bool open();
    void close();
};

bool HistoryWatch::Private::open()
{
    HistoryFileRefusal refusal;
    if (!HistoryFile::open(path, HistoryAccess::Read, &db, &refusal))
        return false;
    // A writer's commit holds the file for a moment only.
    db.setBusyTimeout(200ms);
    version = db.prepare(QStringLiteral("PRAGMA data_version"));
    if (!version.isValid()) {
        close();
        return false;
    }
    return true;
}

void HistoryWatch::Private::close()
{
    version = SqliteStatement();
    db.close();
    seen = -1;
}

HistoryWatch::HistoryWatch(const QString &path)
    : d(std::make_unique<Private>())
{
    d->path = path;
}

HistoryWatch::~HistoryWatch() = default;

bool HistoryWatch::changed()
{
    if (d->db.isOpen() && d->db.fileHasMoved())
        d->close();
    if (!d->db.isOpen() && !d->open())
        return false;
    bool found = false;
    if (!d->version.fetch(&found).ok() || !found) {
        // Busy or gone: asked again next time, from a fresh start.
        d->close();
        return false;
    }
    const qint64 version = d->version.columnInt64(0);
    d->version.reset();
    const bool changed = version != d->seen;
    d->seen = version;
    return changed;
}

} // namespace queyu
