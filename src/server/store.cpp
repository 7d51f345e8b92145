/*
 * Holds what the leaderboard's two databases have in common: picking the store from its address,
 * the schema statements in either dialect, and the ranking of rows already fetched. Only openStore
 * looks at the address; migration is told its dialect.
 */
#include <string_view>

#include "server/store_sql.h"

namespace skarvel::server {

std::unique_ptr<Store> openSqliteStore(const std::string& path, int connections);
std::unique_ptr<Store> openPostgresStore(const std::string& url, int connections);

std::unique_ptr<Store> openStore(const std::string& where, int connections) {
  std::string_view w = where;
  if (w.starts_with("postgresql://") || w.starts_with("postgres://"))
    return openPostgresStore(where, connections);
  return openSqliteStore(where, connections);
}

namespace sql {

std::vector<const char*> migration(int v, Dialect d) {
  bool pg = d == Dialect::Postgres;
  switch (v) {
    case 1:
      // The order matters: scores refers to players, and the index needs scores. The index sorts
      // as the neighbour queries do, by score, then time reached, then player.
      return {
          pg ? "CREATE TABLE players (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
               "public_id TEXT NOT NULL UNIQUE, handle TEXT NOT NULL, token_hash TEXT NOT NULL UNIQUE, "
               "created_at BIGINT NOT NULL)"
             : "CREATE TABLE players (id INTEGER PRIMARY KEY, public_id TEXT NOT NULL UNIQUE, "
               "handle TEXT NOT NULL, token_hash TEXT NOT NULL UNIQUE, created_at INTEGER NOT NULL)",
          "CREATE TABLE scores (board TEXT NOT NULL, player BIGINT NOT NULL REFERENCES players (id), "
          "score INTEGER NOT NULL CHECK (score BETWEEN 0 AND 1000), reached_at BIGINT NOT NULL, "
          "PRIMARY KEY (board, player))",
          "CREATE INDEX scores_order ON scores (board, score DESC, reached_at, player)",
      };
    default:
      return {};
  }
}

void rankInOrder(std::vector<std::pair<std::int64_t, Row>>& rows, std::optional<std::int64_t> me) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Row& r = rows[i].second;
    // A tie copies the rank above it, otherwise the position counts: 900, 700, 700, 400 gives 1,
    // then 2, a copied 2, and 4 from i = 3. The list must therefore start at the top of the board.
    r.rank = (i > 0 && rows[i - 1].second.score == r.score) ? rows[i - 1].second.rank
                                                            : static_cast<std::int64_t>(i) + 1;
    r.me = me && rows[i].first == *me;
  }
}

}  // namespace sql
}  // namespace skarvel::server
