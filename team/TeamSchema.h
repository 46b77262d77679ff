#pragma once

#include <QString>

namespace queyu {

class PqConnection;

// What the team database's schema says about this program and the member's role.
struct TeamSchemaState
{
    bool ready = false;   // the schema is this program's version
    bool readOnly = true; // the role may not add runs
    QString member;       // current_user
    QString problem;      // when not ready: why, in one line
};

// The number of steps from an empty database to this program's schema.
int teamSchemaVersion();

// Brings the database's schema to teamSchemaVersion() in one transaction when it is older and
// the role may create tables; refuses a newer schema (changing nothing). Several programs
// connecting at once wait for each other.
TeamSchemaState prepareTeamSchema(PqConnection &connection);

} // namespace queyu
