-- The comparison of run 1 with run 2 of a history file in plain SQL, for the sqlite3 shell:
-- the same rows as `queyu_history_fixture diff FILE 1 2` prints (script/bench times the two).
-- Only the query texts that both runs answered are compared. It reads the file's copy made by
-- `queyu_history_fixture flat`, which keeps each keyword of an answer in a row of its own.
.mode tabs
.headers off
WITH
old_queries AS MATERIALIZED (
    SELECT max(id) AS id FROM queries WHERE run_id = 1 AND outcome = 'answered' GROUP BY text),
new_queries AS MATERIALIZED (
    SELECT max(id) AS id FROM queries WHERE run_id = 2 AND outcome = 'answered' GROUP BY text),
both_texts AS MATERIALIZED (
    SELECT text FROM queries WHERE id IN (SELECT id FROM old_queries)
    INTERSECT
    SELECT text FROM queries WHERE id IN (SELECT id FROM new_queries)),
old AS MATERIALIZED (
    SELECT q.text, q.plan_index, k.position, t.text AS keyword, k.count
    FROM queries q JOIN listings k ON k.query_id = q.id JOIN texts t ON t.id = k.text_id
    WHERE q.id IN (SELECT id FROM old_queries) AND q.text IN (SELECT text FROM both_texts)),
new AS MATERIALIZED (
    SELECT q.text, q.plan_index, k.position, t.text AS keyword, k.count
    FROM queries q JOIN listings k ON k.query_id = q.id JOIN texts t ON t.id = k.text_id
    WHERE q.id IN (SELECT id FROM new_queries) AND q.text IN (SELECT text FROM both_texts)),
pairs AS (
    SELECT n.text, n.plan_index AS new_index, o.plan_index AS old_index,
           coalesce(o.position, 0) AS old_position, n.position AS new_position, n.keyword,
           o.count AS old_count, n.count AS new_count
    FROM new n LEFT JOIN old o ON o.text = n.text AND o.keyword = n.keyword
    UNION ALL
    SELECT o.text, NULL, o.plan_index, o.position, 0, o.keyword, o.count, NULL
    FROM old o WHERE NOT EXISTS (SELECT 1 FROM new n WHERE n.text = o.text
                                 AND n.keyword = o.keyword))
SELECT text, old_position, new_position, keyword, coalesce(old_count, ''),
       coalesce(new_count, ''),
       CASE WHEN old_position > 0 AND new_position > 0 AND old_count IS NOT new_count
                 AND old_count GLOB '[0-9]*' AND new_count GLOB '[0-9]*' AND old_count <> 0
            THEN printf('%.1f', (new_count - old_count) * 100.0 / old_count) ELSE '' END
FROM pairs
WHERE old_position = 0 OR new_position = 0 OR old_position <> new_position
      OR old_count IS NOT new_count
ORDER BY
    coalesce(min(new_index) OVER (PARTITION BY text), 1e18),
    min(old_index) OVER (PARTITION BY text),
    new_position = 0, new_position, old_position;
