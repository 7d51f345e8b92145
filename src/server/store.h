#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// What the leaderboard keeps, behind one interface for the embedded and the shared database.
namespace skarvel::server {

struct Player {
  std::int64_t key = 0;  // the row's own number, never shown
  std::string id;        // the public id handed out at sign-in
  std::string handle;
};

struct NewPlayer {
  std::string id;
  std::string handle;
  std::string tokenHash;  // hex SHA-256 of the secret; the secret itself is never kept
  std::int64_t createdAt = 0;
};

struct Standing {
  int best = 0;
  std::int64_t rank = 0;
};

struct Row {
  std::int64_t rank = 0;
  std::string handle;
  int score = 0;
  bool me = false;
};

struct BoardView {
  std::vector<Row> top;
  std::optional<Row> me;
  std::vector<Row> around;  // the caller's neighbours and the caller, in board order
};

struct Counts {
  std::int64_t players = 0;
  std::int64_t scores = 0;
};

// A store that cannot do what was asked (lost connection, full disk): the request answers 503.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Store {
 public:
  virtual ~Store() = default;
  virtual void addPlayer(const NewPlayer& player) = 0;
  virtual std::optional<Player> playerByTokenHash(const std::string& tokenHash) = 0;
  // Keeps the higher of the stored and the new score; a best keeps the time it was first reached, which
  // orders equal scores.
  virtual Standing submit(const std::string& board, std::int64_t playerKey, int score,
                          std::int64_t nowMicros) = 0;
  virtual BoardView read(const std::string& board, int top, std::optional<std::int64_t> playerKey,
                         int neighbours) = 0;
  virtual Counts counts() = 0;
  virtual std::string describe() const = 0;  // for the start-up line; never holds a password
};

// "postgresql://..." or "postgres://..." opens the shared store, anything else is a SQLite file path.
// Both migrate their schema before returning. `connections` bounds the connections held open.
std::unique_ptr<Store> openStore(const std::string& where, int connections);

constexpr int kSchemaVersion = 1;

}  // namespace skarvel::server
