/*
 * Creates or upgrades the team store's tables and finds out what the connected role may do with
 * them. The version stored in queyu_schema counts the steps of kSteps already applied, so
 * upgrading means running the steps from that index onward. prepareTeamSchema() does the lock, the
 * look, the changes and the check of rights in a single transaction, and any failure rolls it all
 * back. In the tables, answers hang on runs and keywords on answers by cascading foreign keys, and
 * a trigger sets made_by whatever the client sends.
 */
#include "TeamSchema.h"

#include "PqConnection.h"

#include <QCoreApplication>
#include <iterator>
#include <vector>

namespace queyu {

namespace {

struct Tr
{
    // Uses the store's translation context, since these problems are shown as the store's own.
    Q_DECLARE_TR_FUNCTIONS(TeamStore)
};

// The steps of the schema, each a list of statements (libpq runs one statement per call).
const std::vector<std::vector<const char *>> kSteps = {
    {
        R"(CREATE TABLE queyu_schema (version integer NOT NULL))",
        R"(INSERT INTO queyu_schema (version) VALUES (0))",
        R"(CREATE TABLE queyu_runs (
            run_uuid uuid PRIMARY KEY,
            kind text NOT NULL,
            status text NOT NULL,
            started timestamptz NOT NULL,
            ended timestamptz,
            names jsonb NOT NULL,
            options text NOT NULL,
            digest text NOT NULL,
            answer_count integer NOT NULL,
            made_by name NOT NULL DEFAULT current_user,
            pc_name text NOT NULL,
            member_name text NOT NULL,
            pushed timestamptz NOT NULL DEFAULT now(),
            completed boolean NOT NULL DEFAULT false))",
        R"(CREATE TABLE queyu_answers (
            run_uuid uuid NOT NULL REFERENCES queyu_runs ON DELETE CASCADE,
            ordinal integer NOT NULL,
            seed text NOT NULL,
            query text NOT NULL,
            level integer NOT NULL,
            plan_index integer NOT NULL,
            http_status integer NOT NULL,
            PRIMARY KEY (run_uuid, ordinal)))",
        R"(CREATE TABLE queyu_keywords (
            run_uuid uuid NOT NULL,
            ordinal integer NOT NULL,
            position integer NOT NULL,
            keyword text NOT NULL,
            count text NOT NULL,
            PRIMARY KEY (run_uuid, ordinal, position),
            FOREIGN KEY (run_uuid, ordinal) REFERENCES queyu_answers ON DELETE CASCADE))",
        // Who made a run is the server's to say: the maker is the inserting role, and stays.
        R"(CREATE FUNCTION queyu_runs_maker() RETURNS trigger LANGUAGE plpgsql AS $$
            BEGIN
                IF TG_OP = 'INSERT' THEN
                    NEW.made_by := current_user;
                ELSE
                    NEW.made_by := OLD.made_by;
                END IF;
                RETURN NEW;
            END $$)",
        R"(CREATE TRIGGER queyu_runs_maker BEFORE INSERT OR UPDATE ON queyu_runs
            FOR EACH ROW EXECUTE FUNCTION queyu_runs_maker())",
        // The administrator's group roles, where made: members write, viewers read.
        R"(DO $$
            BEGIN
                IF to_regrole('queyu_members') IS NOT NULL
                        AND pg_has_role('queyu_members', 'MEMBER') THEN
                    ALTER TABLE queyu_schema OWNER TO queyu_members;
                    ALTER TABLE queyu_runs OWNER TO queyu_members;
                    ALTER TABLE queyu_answers OWNER TO queyu_members;
                    ALTER TABLE queyu_keywords OWNER TO queyu_members;
                    ALTER FUNCTION queyu_runs_maker() OWNER TO queyu_members;
                END IF;
                IF to_regrole('queyu_viewers') IS NOT NULL THEN
                    GRANT SELECT ON queyu_schema, queyu_runs, queyu_answers, queyu_keywords
                        TO queyu_viewers;
                END IF;
            END $$)",
    },
};

} // namespace

int teamSchemaVersion()
{
    // The version is the length of the list, so a new step goes at the end and raises it by one. A
    // database already past a step never runs it again, so a change to that step would reach new
    // databases only.
    return int(kSteps.size());
}

TeamSchemaState prepareTeamSchema(PqConnection &connection)
{
    TeamSchemaState state;
    // The problem is a copy taken before ROLLBACK runs, because a successful run() clears
    // lastError(). The outcome of ROLLBACK is ignored: the first failure is what the caller needs.
    // The state goes back with ready still false.
    const auto failed = [&](const QString &problem) {
        connection.run("ROLLBACK");
        state.problem = problem;
        return state;
    };
    // PostgreSQL rolls back table creation like any other change, so a step that fails halfway
    // leaves nothing behind. The advisory lock taken next also ends with this transaction.
    if (!connection.run("BEGIN"))
        return failed(connection.lastError());
    // One program at a time looks at and changes the schema.
    if (!connection.run("SELECT pg_advisory_xact_lock(7350172)"))
        return failed(connection.lastError());
    // Asked after the lock is held, so a schema that another program was just making is seen here.
    // to_regclass() gives null for a missing table instead of an error, which would abort the
    // transaction.
    const std::optional<PqRows> found
        = connection.query("SELECT current_user::text, to_regclass('queyu_schema') IS NOT NULL, "
                           "has_schema_privilege(current_schema(), 'CREATE')");
    if (!found || found->rows.size() != 1)
        return failed(connection.lastError());
    // Kept this early because the refusal below names the role.
    state.member = found->text(0, 0);
    const bool exists = found->isTrue(0, 1);
    const bool mayCreate = found->isTrue(0, 2);
    // Without the version table the database counts as version 0, and every step is still to run.
    // Reading the table without knowing that it exists would fail the whole transaction.
    int version = 0;
    if (exists) {
        const std::optional<PqRows> rows
            = connection.query("SELECT coalesce(max(version), 0) FROM queyu_schema");
        if (!rows)
            return failed(connection.lastError());
        version = int(rows->number(0, 0));
    }
    if (version > teamSchemaVersion()) {
        return failed(Tr::tr("the team store's tables are of a newer version (%1) than this "
                             "program reads (%2): update the program; nothing was changed")
                          .arg(version)
                          .arg(teamSchemaVersion()));
    }
    if (version < teamSchemaVersion()) {
        // The right to create matters only when there is something to create. A role without it
        // can still use a store that is up to date.
        if (!mayCreate) {
            return failed(Tr::tr("the team store's tables are missing or older (version %1) and "
                                 "role %2 may not make them: ask the database's administrator")
                              .arg(version)
                              .arg(state.member));
        }
        // Step n takes the schema from version n to n + 1. With one step in the list, an empty
        // database starts at 0, runs step 0 and is then marked as version 1; a database at 1 does
        // not get here.
        for (int step = version; step < teamSchemaVersion(); ++step) {
            for (const char *statement : kSteps.at(step)) {
                if (!connection.run(statement))
                    return failed(connection.lastError());
            }
        }
        // This updates the row that the first step inserted. It commits together with the steps,
        // so the stored number cannot run ahead of the tables.
        if (!connection.run("UPDATE queyu_schema SET version = $1::integer",
                {QByteArray::number(teamSchemaVersion())}))
            return failed(connection.lastError());
    }
    // Asked after the steps, when the tables are sure to exist. A push writes to all three, so
    // lacking INSERT on one of them makes the store read-only.
    const std::optional<PqRows> rights
        = connection.query("SELECT has_table_privilege('queyu_runs', 'INSERT') "
                           "AND has_table_privilege('queyu_answers', 'INSERT') "
                           "AND has_table_privilege('queyu_keywords', 'INSERT')");
    if (!rights)
        return failed(connection.lastError());
    state.readOnly = !rights->isTrue(0, 0);
    if (!connection.run("COMMIT"))
        return failed(connection.lastError());
    // Set only after COMMIT has succeeded, as until then the new tables could still be lost.
    state.ready = true;
    return state;
}

} // namespace queyu
