/*
 * Implements the Store interface on PostgreSQL with a pool of libpqxx connections that grows on
 * demand up to a fixed size. A request runs inside guarded, takes a Lease on a connection, opens a
 * transaction on it and mostly runs statements that connect prepared under fixed names. The
 * constructor opens the first connection and migrates the schema, so a store that exists has its
 * tables ready. Waiting requests share the idle list and the count of open connections, both
 * guarded by one mutex.
 */
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <pqxx/pqxx>

#include "server/store_sql.h"

namespace skarvel::server {
namespace {

// Any database error reaches the caller as a StoreError; a broken connection is opened afresh next time.
template <typename F>
auto guarded(F&& f) {
  // broken_connection and sql_error both derive from pqxx::failure, so the handler for failure has
  // to stay last or it would hide the other two.
  try {
    return f();
  } catch (const pqxx::broken_connection& e) {
    throw StoreError(std::string("postgresql: connection lost: ") + e.what());
  } catch (const pqxx::sql_error& e) {
    throw StoreError(std::string("postgresql: ") + e.what());
  } catch (const pqxx::failure& e) {
    throw StoreError(std::string("postgresql: ") + e.what());
  }
}

// The address without user or password, for the log.
std::string hostPart(const std::string& url) {
  auto scheme = url.find("://");
  std::string rest = scheme == std::string::npos ? url : url.substr(scheme + 3);
  // The search for '@' runs backwards from the first '/', so "user:pw@db:5432/game" becomes
  // "db:5432/game" and an '@' in the path is left alone.
  if (auto at = rest.rfind('@', rest.find('/')); at != std::string::npos) rest = rest.substr(at + 1);
  // Parameters after '?' can carry a password too, so they are cut as well.
  if (auto q = rest.find('?'); q != std::string::npos) rest = rest.substr(0, q);
  return rest;
}

using RepeatableRead = pqxx::transaction<pqxx::repeatable_read, pqxx::read_only>;

class PostgresStore final : public Store {
 public:
  // At least one connection is allowed, since with a size of zero a Lease could find neither an
  // idle connection nor room to open one.
  PostgresStore(std::string url, int connections) : url_(std::move(url)), size_(std::max(1, connections)) {
    guarded([&] {
      auto c = connect();
      migrate(*c);
      free_.push_back(std::move(c));
      return 0;
    });
    // Counts the connection just put in free_; without this the pool could open one more than
    // size_.
    opened_ = 1;
  }

  void addPlayer(const NewPlayer& p) override {
    guarded([&] {
      // The Lease is declared before the transaction and so destroyed after it: the transaction
      // ends while the connection still belongs to this request.
      Lease c(*this);
      pqxx::work w(*c);
      w.exec_prepared("add_player", p.id, p.handle, p.tokenHash, p.createdAt);
      w.commit();
      return 0;
    });
  }

  std::optional<Player> playerByTokenHash(const std::string& hash) override {
    return guarded([&]() -> std::optional<Player> {
      Lease c(*this);
      pqxx::read_transaction w(*c);
      pqxx::result r = w.exec_prepared("player_by_token", hash);
      if (r.empty()) return std::nullopt;
      return Player{r[0][0].as<std::int64_t>(), r[0][1].as<std::string>(), r[0][2].as<std::string>()};
    });
  }

  Standing submit(const std::string& board, std::int64_t player, int score, std::int64_t now) override {
    return guarded([&] {
      Lease c(*this);
      pqxx::work w(*c);
      w.exec_prepared("upsert", board, player, score, now);
      // The standing is built from the score the table now holds, which need not be the one
      // submitted. The rank is counted in the same transaction, so it sees this write; a throw
      // before commit rolls the write back.
      pqxx::result r = w.exec_prepared("score_of", board, player);
      if (r.empty()) throw StoreError("postgresql: the score just written is missing");
      Standing out;
      out.best = r[0][0].as<int>();
      out.rank = rankOf(w, board, out.best);
      w.commit();
      return out;
    });
  }

  BoardView read(const std::string& board, int top, std::optional<std::int64_t> player,
                 int neighbours) override {
    return guarded([&] {
      Lease c(*this);
      // One snapshot: the top, the caller's row and the neighbours come from the same moment.
      RepeatableRead w(*c);
      BoardView view;
      std::vector<std::pair<std::int64_t, Row>> rows;
      for (const auto& row : w.exec_prepared("top", board, top)) {
        // Rank 0 is a placeholder. The player ids travel beside the rows for rankInOrder and are
        // dropped when the Row halves move into the view.
        rows.push_back(
            {row[0].as<std::int64_t>(), Row{0, row[1].as<std::string>(), row[2].as<int>(), false}});
      }
      sql::rankInOrder(rows, player);
      for (auto& r : rows) view.top.push_back(std::move(r.second));
      if (player) {
        pqxx::result r = w.exec_prepared("mine", board, *player);
        // A player without a score on this board gives no row, and the view then carries the top
        // alone.
        if (!r.empty()) {
          Row me{0, r[0][0].as<std::string>(), r[0][1].as<int>(), true};
          auto reached = r[0][2].as<std::int64_t>();
          me.rank = rankOf(w, board, me.score);
          view.me = me;
          std::vector<Row> above, below;
          for (const auto& row : w.exec_prepared("above", board, me.score, reached, *player, neighbours)) {
            above.push_back(Row{0, row[0].as<std::string>(), row[1].as<int>(), false});
          }
          for (const auto& row : w.exec_prepared("below", board, me.score, reached, *player, neighbours)) {
            below.push_back(Row{0, row[0].as<std::string>(), row[1].as<int>(), false});
          }
          // The rows above are added in reverse: if the query gives 510 and then 520 and the
          // caller has 500, the list begins 520, 510, 500.
          view.around.assign(above.rbegin(), above.rend());
          view.around.push_back(me);
          view.around.insert(view.around.end(), below.begin(), below.end());
          for (Row& n : view.around) {
            // Each neighbour costs one more counting query; the caller's rank is already known.
            if (!n.me) n.rank = rankOf(w, board, n.score);
          }
        }
      }
      w.commit();
      return view;
    });
  }

  Counts counts() override {
    return guarded([&] {
      Lease c(*this);
      pqxx::read_transaction w(*c);
      Counts out;
      out.players = w.exec("SELECT COUNT(*) FROM players")[0][0].as<std::int64_t>();
      out.scores = w.exec("SELECT COUNT(*) FROM scores")[0][0].as<std::int64_t>();
      return out;
    });
  }

  std::string describe() const override { return "postgresql " + hostPart(url_); }

 private:
  // Prepared statements belong to a single connection, so each new one, including a replacement
  // for a broken one, must prepare the whole set before any request uses it.
  std::unique_ptr<pqxx::connection> connect() {
    auto c = std::make_unique<pqxx::connection>(url_);
    c->prepare("add_player",
               "INSERT INTO players (public_id, handle, token_hash, created_at) VALUES ($1, $2, $3, $4)");
    c->prepare("player_by_token", "SELECT id, public_id, handle FROM players WHERE token_hash = $1");
    c->prepare("upsert", sql::kUpsertPostgres);
    c->prepare("score_of", "SELECT score FROM scores WHERE board = $1 AND player = $2");
    c->prepare("rank_of", "SELECT COUNT(*) FROM scores WHERE board = $1 AND score > $2");
    c->prepare("top",
               "SELECT s.player, p.handle, s.score FROM scores s JOIN players p ON p.id = s.player "
               "WHERE s.board = $1 ORDER BY s.score DESC, s.reached_at ASC, s.player ASC LIMIT $2");
    c->prepare("mine",
               "SELECT p.handle, s.score, s.reached_at FROM scores s JOIN players p ON p.id = s.player "
               "WHERE s.board = $1 AND s.player = $2");
    c->prepare("above", sql::kAbovePostgres);
    c->prepare("below", sql::kBelowPostgres);
    return c;
  }

  template <typename Tx>
  static std::int64_t rankOf(Tx& w, const std::string& board, int score) {
    // The rank is one more than the number of strictly higher scores, so ties share it: 900, 800,
    // 800, 700 rank 1, 2, 2, 4.
    return w.exec_prepared("rank_of", board, score)[0][0].template as<std::int64_t>() + 1;
  }

  // The lock, the schema steps and the version row share one transaction. A failing step undoes
  // them all, and the lock goes at commit or rollback.
  void migrate(pqxx::connection& c) {
    pqxx::work w(c);
    // Several servers may start at once on one database: one migrates, the others wait and find it done.
    w.exec("SELECT pg_advisory_xact_lock(7240531)");
    w.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    // MAX over an empty table is NULL, which as<int> cannot convert; COALESCE makes a new database
    // version 0, so the steps start at 1.
    int version = w.exec("SELECT COALESCE(MAX(version), 0) FROM schema_version")[0][0].as<int>();
    if (version > kSchemaVersion) {
      throw StoreError("the database has schema version " + std::to_string(version) +
                       ", newer than this server's " + std::to_string(kSchemaVersion));
    }
    for (int v = version + 1; v <= kSchemaVersion; ++v) {
      for (const char* step : sql::migration(v, sql::Dialect::Postgres)) w.exec(step);
    }
    if (version != kSchemaVersion) {
      // Clearing the table first keeps it at one row.
      w.exec("DELETE FROM schema_version");
      w.exec_params("INSERT INTO schema_version (version) VALUES ($1)", kSchemaVersion);
    }
    w.commit();
  }

  // Hands one connection to one request at a time, opening up to `size_` of them as they are needed; a
  // connection that broke is dropped and a fresh one opened in its place.
  class Lease {
   public:
    explicit Lease(PostgresStore& s) : store_(s) {
      std::unique_lock lock(store_.mutex_);
      store_.cv_.wait(lock, [&] { return !store_.free_.empty() || store_.opened_ < store_.size_; });
      if (!store_.free_.empty()) {
        conn_ = std::move(store_.free_.back());
        store_.free_.pop_back();
      } else {
        // The place is claimed under the lock, before connecting, so the slow connect can run
        // unlocked without other requests pushing the pool past size_.
        ++store_.opened_;
      }
      lock.unlock();
      try {
        if (!conn_ || !conn_->is_open()) conn_ = store_.connect();
      } catch (...) {
        // A constructor that throws gets no destructor call, so the place is given back here.
        // Otherwise each failed connect would shrink the pool until requests waited forever.
        release(nullptr);
        throw;
      }
    }
    ~Lease() { release(std::move(conn_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    pqxx::connection& operator*() const { return *conn_; }

   private:
    void release(std::unique_ptr<pqxx::connection> c) {
      {
        std::lock_guard lock(store_.mutex_);
        if (c && c->is_open()) {
          store_.free_.push_back(std::move(c));
        } else {
          // A missing or closed connection gives up its place, and the next Lease that finds no
          // idle one may open another.
          --store_.opened_;
        }
      }
      store_.cv_.notify_one();
    }
    PostgresStore& store_;
    std::unique_ptr<pqxx::connection> conn_;
  };

  std::string url_;
  int size_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::unique_ptr<pqxx::connection>> free_;
  // Counts idle and leased connections together, including one still being opened.
  int opened_ = 0;
};

}  // namespace

std::unique_ptr<Store> openPostgresStore(const std::string& url, int connections) {
  return std::make_unique<PostgresStore>(url, connections);
}

}  // namespace skarvel::server
