#pragma once

#include "QueryOptions.h"
#include "QueryRunner.h"
#include "QuerySource.h"

namespace queyu {

// Queries the service over HTTP through one QueryRunner, so a whole mining run shares one
// connection pool and keeps no cookies.
class RunnerQuerySource : public QuerySource
{
    Q_OBJECT
public:
    explicit RunnerQuerySource(const QueryOptions &options = {}, QObject *parent = nullptr);

    quint64 start(const QString &itemName) override;
    void cancel(quint64 id) override;
    QString serviceHost() const override;
    bool setRunningLimit(int count) override;
    QList<quint64> takeBackWaiting() override;

private:
    QueryRunner m_runner;
};

} // namespace queyu
