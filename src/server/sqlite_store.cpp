/*
 * Implements the Store interface on one SQLite file with a fixed set of connections, all opened by
 * the constructor and handed out by Lease. Requests run statements cached on their connection, and
 * scopes end in reverse order, so a statement is reset and a transaction closed before the
 * connection goes back. Writers take writeMutex_ after their Lease, in that order; reads do
 * without it and rely on WAL. The schema is migrated on the first connection before any becomes
 * available.
 */
#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "server/store_sql.h"

namespace skarvel::server {
namespace {

// A statement compiled once per connection and kept: compiling took a quarter of a request's time. The
// connection's own list of statements is the cache (a dozen of them); one is reset and unbound after each
// use. No request uses the same text twice at once on one connection.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    for (sqlite3_stmt* p = sqlite3_next_stmt(db, nullptr); p; p = sqlite3_next_stmt(db, p)) {
      // A busy statement has been stepped and not yet reset, so sharing it would disturb its
      // reader; in that case the search goes on and may end in compiling a second copy.
      if (!sqlite3_stmt_busy(p) && std::strcmp(sqlite3_sql(p), sql) == 0) {
        stmt_ = p;
        return;
      }
    }
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) fail();
  }
  // Resetting ends the statement's hold on the database while keeping it compiled. Clearing the
  // bindings makes a parameter left unbound next time NULL instead of an earlier request's value.
  ~Statement() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameter numbers start at 1, while the columns read by integer and text start at 0.
  Statement& bind(int i, std::int64_t v) {
    if (sqlite3_bind_int64(stmt_, i, v) != SQLITE_OK) fail();
    return *this;
  }
  Statement& bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's string need not live
    // until step.
    if (sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) != SQLITE_OK)
      fail();
    return *this;
  }
  // True while there is a row to read.
  bool step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail();
  }
  std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
  std::string text(int col) const {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    // The byte count is asked for after the text, so it matches the form the text was returned in,
    // and it keeps any embedded zero bytes. A NULL column reads as an empty string.
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
  }

 private:
  [[noreturn]] void fail() { throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_)); }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// sqlite3_close refuses a connection that still has statements, and the cached ones are never
// finalized elsewhere. The loop asks for the first one each time because the previous one is gone.
void close(sqlite3* db) {
  while (sqlite3_stmt* p = sqlite3_next_stmt(db, nullptr)) sqlite3_finalize(p);
  sqlite3_close(db);
}

void exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    // The message is copied before its buffer is freed, since the exception outlives it.
    std::string text = err ? err : "unknown error";
    sqlite3_free(err);
    throw StoreError("sqlite: " + text);
  }
}

// Rolls back unless committed, so an error inside leaves nothing half-written.
class Transaction {
 public:
  // If BEGIN fails the constructor throws and the destructor does not run, so there is no ROLLBACK
  // without a transaction.
  Transaction(sqlite3* db, const char* begin) : db_(db) { exec(db_, begin); }
  ~Transaction() {
    // Calls SQLite directly and ignores the result, because exec could throw from a destructor.
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void commit() {
    exec(db_, "COMMIT");
    // Set only once COMMIT has succeeded, so a failed one is still rolled back.
    done_ = true;
  }

 private:
  sqlite3* db_;
  bool done_ = false;
};

class SqliteStore final : public Store {
 public:
  SqliteStore(std::string path, int connections) : path_(std::move(path)) {
    try {
      for (int i = 0; i < std::max(1, connections); ++i) all_.push_back(open());
      migrate(all_.front());
    } catch (...) {
      // The destructor does not run when the constructor throws, so the connections opened so far
      // are closed here.
      for (sqlite3* db : all_) close(db);
      throw;
    }
    free_ = all_;
  }
  ~SqliteStore() override {
    // Closes leased connections as well as idle ones, so no request may still be running.
    for (sqlite3* db : all_) close(db);
  }

  void addPlayer(const NewPlayer& p) override {
    Lease db(*this);
    std::lock_guard write(writeMutex_);
    Statement s(db,
                "INSERT INTO players (public_id, handle, token_hash, created_at) VALUES (?1, ?2, ?3, ?4)");
    // With no explicit transaction, this insert commits by itself as the step completes, still
    // under writeMutex_.
    s.bind(1, p.id).bind(2, p.handle).bind(3, p.tokenHash).bind(4, p.createdAt).step();
  }

  std::optional<Player> playerByTokenHash(const std::string& hash) override {
    Lease db(*this);
    Statement s(db, "SELECT id, public_id, handle FROM players WHERE token_hash = ?1");
    s.bind(1, hash);
    if (!s.step()) return std::nullopt;
    return Player{s.integer(0), s.text(1), s.text(2)};
  }

  Standing submit(const std::string& board, std::int64_t player, int score, std::int64_t now) override {
    Lease db(*this);
    std::lock_guard write(writeMutex_);
    // IMMEDIATE takes SQLite's write lock at the start, so waiting for another process happens
    // here and not halfway through, when a read would have to turn into a write.
    Transaction tx(db, "BEGIN IMMEDIATE");
    // The temporary Statement ends with this line, which resets it before the queries below and
    // the commit.
    Statement(db, sql::kUpsertSqlite).bind(1, board).bind(2, player).bind(3, score).bind(4, now).step();
    Standing out;
    {
      Statement s(db, "SELECT score FROM scores WHERE board = ?1 AND player = ?2");
      s.bind(1, board).bind(2, player);
      if (!s.step()) throw StoreError("sqlite: the score just written is missing");
      // The stored score is reported, which need not be the one submitted, and the rank is counted
      // from it before the commit.
      out.best = static_cast<int>(s.integer(0));
    }
    out.rank = rankOf(db, board, out.best);
    tx.commit();
    return out;
  }

  BoardView read(const std::string& board, int top, std::optional<std::int64_t> player,
                 int neighbours) override {
    Lease db(*this);
    // One read transaction: the top, the caller's row and the neighbours come from the same moment.
    Transaction tx(db, "BEGIN");
    BoardView view;
    {
      Statement s(db,
                  "SELECT s.player, p.handle, s.score FROM scores s JOIN players p ON p.id = s.player "
                  "WHERE s.board = ?1 ORDER BY s.score DESC, s.reached_at ASC, s.player ASC LIMIT ?2");
      s.bind(1, board).bind(2, top);
      std::vector<std::pair<std::int64_t, Row>> rows;
      while (s.step()) {
        rows.push_back({s.integer(0), Row{0, s.text(1), static_cast<int>(s.integer(2)), false}});
      }
      // The rows carry rank 0 until this call; the ids beside them serve it and are then dropped.
      sql::rankInOrder(rows, player);
      for (auto& r : rows) view.top.push_back(std::move(r.second));
    }
    if (player) {
      Statement s(db,
                  "SELECT p.handle, s.score, s.reached_at FROM scores s JOIN players p ON p.id = s.player "
                  "WHERE s.board = ?1 AND s.player = ?2");
      s.bind(1, board).bind(2, *player);
      // A player with no score on this board leaves only the top in the view.
      if (s.step()) {
        Row me{0, s.text(0), static_cast<int>(s.integer(1)), true};
        std::int64_t reached = s.integer(2);
        me.rank = rankOf(db, board, me.score);
        view.me = me;
        view.around = neighboursOf(db, board, *player, me, reached, neighbours);
      }
    }
    tx.commit();
    return view;
  }

  Counts counts() override {
    Lease db(*this);
    // The two counts run without a shared transaction, so a write between them can show in the
    // second alone.
    Counts c;
    Statement p(db, "SELECT COUNT(*) FROM players");
    if (p.step()) c.players = p.integer(0);
    Statement s(db, "SELECT COUNT(*) FROM scores");
    if (s.step()) c.scores = s.integer(0);
    return c;
  }

  std::string describe() const override { return "sqlite " + path_; }

 private:
  // Hands one connection to one request at a time.
  class Lease {
   public:
    explicit Lease(SqliteStore& store) : store_(store) {
      std::unique_lock lock(store_.mutex_);
      // The pool never grows: when every connection is out, a request waits here until another
      // Lease ends.
      store_.cv_.wait(lock, [&] { return !store_.free_.empty(); });
      db_ = store_.free_.back();
      store_.free_.pop_back();
    }
    ~Lease() {
      {
        std::lock_guard lock(store_.mutex_);
        store_.free_.push_back(db_);
      }
      store_.cv_.notify_one();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    operator sqlite3*() const { return db_; }

   private:
    SqliteStore& store_;
    sqlite3* db_ = nullptr;
  };

  sqlite3* open() {
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's own lock on the connection, so two threads must never use one at
    // the same time; Lease keeps to that.
    int rc = sqlite3_open_v2(path_.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      std::string text = db ? sqlite3_errmsg(db) : "out of memory";
      // A failed open can still return a handle that must be closed, after its message has been
      // copied; closing null does nothing.
      sqlite3_close(db);
      throw StoreError("sqlite: cannot open " + path_ + ": " + text);
    }
    sqlite3_busy_timeout(db, 5000);
    // WAL lets readers go on while one writer commits; NORMAL keeps every commit through a crash of the
    // process (only a power cut can lose the last ones).
    try {
      exec(db, "PRAGMA journal_mode = WAL");
      exec(db, "PRAGMA synchronous = NORMAL");
      // SQLite keeps this setting per connection, so each one has to turn it on.
      exec(db, "PRAGMA foreign_keys = ON");
    } catch (...) {
      sqlite3_close(db);
      throw;
    }
    return db;
  }

  void migrate(sqlite3* db) {
    // A second server process starting on the same file waits here, then reads the version the
    // first one left.
    Transaction tx(db, "BEGIN IMMEDIATE");
    exec(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    int version = 0;
    {
      Statement s(db, "SELECT MAX(version) FROM schema_version");
      // MAX over an empty table gives one row holding NULL, which reads as 0, so a new file runs
      // the steps from 1. The block resets the query before they change the schema.
      if (s.step()) version = static_cast<int>(s.integer(0));
    }
    if (version > kSchemaVersion) {
      throw StoreError("the database has schema version " + std::to_string(version) +
                       ", newer than this server's " + std::to_string(kSchemaVersion));
    }
    for (int v = version + 1; v <= kSchemaVersion; ++v) {
      for (const char* step : sql::migration(v, sql::Dialect::Sqlite)) exec(db, step);
    }
    if (version != kSchemaVersion) {
      exec(db, "DELETE FROM schema_version");
      Statement(db, "INSERT INTO schema_version (version) VALUES (?1)").bind(1, kSchemaVersion).step();
    }
    tx.commit();
  }

  static std::int64_t rankOf(sqlite3* db, const std::string& board, int score) {
    Statement s(db, "SELECT COUNT(*) FROM scores WHERE board = ?1 AND score > ?2");
    s.bind(1, board).bind(2, score);
    // Only strictly higher scores count, so equal ones share a rank: among 50, 40, 40 and 30, both
    // 40s are 2 and the 30 is 4.
    return s.step() ? s.integer(0) + 1 : 1;
  }

  // Returns at most n rows on each side of the caller, best first, with the caller's own row
  // between them.
  static std::vector<Row> neighboursOf(sqlite3* db, const std::string& board, std::int64_t player,
                                       const Row& me, std::int64_t reached, int n) {
    std::vector<Row> above, below;
    {
      Statement s(db, sql::kAboveSqlite);
      s.bind(1, board).bind(2, me.score).bind(3, reached).bind(4, player).bind(5, n);
      while (s.step()) above.push_back(Row{0, s.text(0), static_cast<int>(s.integer(1)), false});
    }
    {
      Statement s(db, sql::kBelowSqlite);
      s.bind(1, board).bind(2, me.score).bind(3, reached).bind(4, player).bind(5, n);
      while (s.step()) below.push_back(Row{0, s.text(0), static_cast<int>(s.integer(1)), false});
    }
    // The rows above are reversed: a query giving 41 then 45 around a caller at 40 yields 45, 41,
    // 40.
    std::vector<Row> out(above.rbegin(), above.rend());
    out.push_back(me);
    out.insert(out.end(), below.begin(), below.end());
    for (Row& r : out) {
      if (!r.me) r.rank = rankOf(db, board, r.score);
    }
    return out;
  }

  std::string path_;
  // SQLite takes one writer at a time; queueing them here spares them its busy handler's sleeps (which
  // grow to tens of milliseconds) while another commits.
  std::mutex writeMutex_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<sqlite3*> free_;
  // Holds every handle for closing; free_ lists just those not leased at the moment.
  std::vector<sqlite3*> all_;
};

}  // namespace

std::unique_ptr<Store> openSqliteStore(const std::string& path, int connections) {
  // SQLite counts its memory under one process-wide lock on every allocation; nothing here reads the
  // count, and the lock is what concurrent requests would queue on. Only possible before its first use.
  static const int unused = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)unused;
  // Must follow the configuration above, since the constructor opens connections and that
  // initializes SQLite.
  return std::make_unique<SqliteStore>(path, connections);
}

}  // namespace skarvel::server
