#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/engine.h"

namespace skarvel::services {

struct BoardRow {
  long rank = 0;
  std::string handle;
  long score = 0;
  bool me = false;
};

// The player's own best in one world, as the settings hold it.
struct WorldBest {
  std::string world;  // as the view names it, "WORLD 1"
  double best = 0;
};
using LocalBests = std::function<std::vector<WorldBest>()>;

struct BoardContent {
  enum class State {
    Loading,  // asked the service, no answer yet
    Online,   // the service's top rows, and the player's neighbours when outside them
    Offline,  // the service cannot be reached: the player's own bests instead
    Local,    // no service configured: the player's own bests
  };
  State state = State::Loading;
  std::vector<BoardRow> top;
  // Rows around the player when the player is outside the top; empty otherwise.
  std::vector<BoardRow> around;
  std::vector<WorldBest> bests;
  std::string handle;  // the player's handle, once signed in
};

// The leaderboard as a full screen over whatever screen opened it: the game's background and title, a
// panel of rows and a back button. While it is open the screen beneath is hidden, so it takes no touch and
// no key finds its controls; closing shows it again exactly as it was. Escape and the pad's B reach the
// back button through the bindings, by its control id kBoardCloseControl.
class BoardView {
 public:
  explicit BoardView(eng::Engine& e);
  ~BoardView();
  BoardView(const BoardView&) = delete;
  BoardView& operator=(const BoardView&) = delete;

  void open(const BoardContent& content);
  // Redraws the rows when open; nothing otherwise (an answer that comes after the player closed it).
  void update(const BoardContent& content);
  void close();
  bool isOpen() const { return bool(view_); }

 private:
  void fill(const BoardContent& content);
  void watch();

  eng::Engine& engine_;
  eng::GroupPtr view_;
  eng::GroupPtr rows_;
  std::shared_ptr<eng::Text> status_;
  uint64_t generation_ = 0;
  bool watching_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

inline constexpr const char* kBoardCloseName = "boardClose";
// Its control id, by which the keys find it.
inline constexpr const char* kBoardCloseControl = "control.board.close";

}  // namespace skarvel::services
