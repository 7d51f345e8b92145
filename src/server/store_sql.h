#pragma once
#include <utility>
#include <vector>

#include "server/store.h"

// The schema and the queries both stores share; every value goes in as a bound parameter.
namespace skarvel::server::sql {

enum class Dialect { Sqlite, Postgres };

// The statements that take the schema from version v-1 to v.
std::vector<const char*> migration(int v, Dialect d);

// Ranks rows listed best first: equal scores share the rank of the first of them, the next score takes its
// place in the list ("1, 2, 2, 4"). Marks the caller's row.
void rankInOrder(std::vector<std::pair<std::int64_t, Row>>& rows, std::optional<std::int64_t> me);

// Keeps the higher score; an equal or lower one changes nothing, so the time a best was first reached stays.
inline constexpr const char* kUpsertSqlite =
    "INSERT INTO scores (board, player, score, reached_at) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (board, player) DO UPDATE SET score = excluded.score, reached_at = excluded.reached_at "
    "WHERE excluded.score > scores.score";
inline constexpr const char* kUpsertPostgres =
    "INSERT INTO scores (board, player, score, reached_at) VALUES ($1, $2, $3, $4) "
    "ON CONFLICT (board, player) DO UPDATE SET score = excluded.score, reached_at = excluded.reached_at "
    "WHERE excluded.score > scores.score";

// The caller's nearest rows in board order (score, then time reached, then player), nearest first.
inline constexpr const char* kAboveSqlite =
    "SELECT p.handle, s.score FROM scores s JOIN players p ON p.id = s.player WHERE s.board = ?1 AND "
    "(s.score > ?2 OR (s.score = ?2 AND (s.reached_at < ?3 OR (s.reached_at = ?3 AND s.player < ?4)))) "
    "ORDER BY s.score ASC, s.reached_at DESC, s.player DESC LIMIT ?5";
inline constexpr const char* kBelowSqlite =
    "SELECT p.handle, s.score FROM scores s JOIN players p ON p.id = s.player WHERE s.board = ?1 AND "
    "(s.score < ?2 OR (s.score = ?2 AND (s.reached_at > ?3 OR (s.reached_at = ?3 AND s.player > ?4)))) "
    "ORDER BY s.score DESC, s.reached_at ASC, s.player ASC LIMIT ?5";
inline constexpr const char* kAbovePostgres =
    "SELECT p.handle, s.score FROM scores s JOIN players p ON p.id = s.player WHERE s.board = $1 AND "
    "(s.score > $2 OR (s.score = $2 AND (s.reached_at < $3 OR (s.reached_at = $3 AND s.player < $4)))) "
    "ORDER BY s.score ASC, s.reached_at DESC, s.player DESC LIMIT $5";
inline constexpr const char* kBelowPostgres =
    "SELECT p.handle, s.score FROM scores s JOIN players p ON p.id = s.player WHERE s.board = $1 AND "
    "(s.score < $2 OR (s.score = $2 AND (s.reached_at > $3 OR (s.reached_at = $3 AND s.player > $4)))) "
    "ORDER BY s.score DESC, s.reached_at ASC, s.player ASC LIMIT $5";

}  // namespace skarvel::server::sql
