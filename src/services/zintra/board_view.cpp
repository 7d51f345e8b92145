/*
 * Draws the leaderboard over the current screen and takes it down again. open builds the fixed
 * frame once, hides the scene layer and starts watch, which queues itself again through the engine
 * for as long as the view is up. open and update both hand their content to fill, which replaces
 * the whole group of rows. close and the destructor bring the scene layer back. view_ doubles as
 * the open flag, and rows_ and status_ are valid only while it is set.
 */
#include "services/zintra/board_view.h"

#include <cmath>

#include "engine/widgets/button.h"

namespace skarvel::services {

namespace {
constexpr double kPanelX = 400, kPanelY = 232, kPanelW = 540, kPanelH = 254;
constexpr double kRowTop = 124, kRowStep = 28, kRowW = 500;
constexpr double kRankRight = 200, kHandleLeft = 222, kScoreRight = 630;
constexpr size_t kMaxRows = 8;
// With the player outside the top: this many of the top, a gap, then the player's neighbours.
constexpr size_t kTopAbovePlayer = 5;

std::string whole(double v) {
  // llround has no defined result for NaN or infinity, so those show as "0"; 1234.5 shows as
  // "1235".
  if (!std::isfinite(v)) return "0";
  return std::to_string((long long)std::llround(v));
}

// `anchorX` picks the edge that sits at `x`: 1 right-aligns ranks and scores so their digits line
// up, 0 left-aligns handles.
std::shared_ptr<eng::Text> cell(eng::Group& g, const std::string& text, double x, double y, double anchorX,
                                bool me) {
  auto t = eng::newText(text, x, y, "Antonio", 21);
  t->setAnchor(anchorX, 0.5);
  if (me)
    t->setFill(255, 222, 110);
  else
    t->setFill(236, 240, 250);
  g.insert(t);
  return t;
}
}  // namespace

BoardView::BoardView(eng::Engine& e) : engine_(e) {}

BoardView::~BoardView() {
  if (view_) {
    view_->removeSelf();
    engine_.scenes.layer->show();
  }
}

void BoardView::open(const BoardContent& content) {
  // An open view keeps its frame, and the layer is not hidden a second time; only the rows and
  // status change.
  if (!view_) {
    view_ = eng::newGroup();
    view_->name = "board";
    auto bg = eng::newImageRect("bg_home.png", eng::kContentWidth, eng::kContentHeight);
    bg->setPosition(eng::kContentWidth / 2, eng::kContentHeight / 2);
    view_->insert(bg);
    view_->insert(eng::newText("LEADERBOARD", 400, 39, "Antonio", 27));
    status_ = eng::newText("", 400, 79, "Antonio", 17);
    status_->name = "boardStatus";
    status_->setFill(250, 220, 120);
    view_->insert(status_);
    auto panel = eng::newRoundedRect(kPanelX, kPanelY, kPanelW, kPanelH, 14);
    panel->setFill(20, 32, 52, 215);
    panel->setStroke(250, 196, 60, 2);
    view_->insert(panel);
    auto back = eng::newImage("back_btn.png");
    back->name = kBoardCloseName;
    back->control = kBoardCloseControl;
    back->setPosition(400, 360 + back->height() / 2 + 10);
    eng::makePressable(*back, [this] { close(); });
    view_->insert(back);
    engine_.overlay->insert(view_);
    // The screen beneath is left exactly as it was, only hidden: no touch or key reaches it meanwhile.
    engine_.scenes.layer->hide();
    // Remembers which scene lies beneath, for watch to compare against.
    generation_ = engine_.scenes.generation();
    watch();
  }
  fill(content);
}

void BoardView::update(const BoardContent& content) {
  if (view_) fill(content);
}

void BoardView::close() {
  if (!view_) return;
  // The back button's own handler may be running: the group goes once the touch is delivered.
  auto gone = view_;
  // Cleared first, so isOpen is false at once and a new open builds a fresh group while the old
  // one awaits removal.
  view_.reset();
  rows_.reset();
  status_.reset();
  gone->hide();
  // Captures the group and not `this`, so the removal still works if the view object is destroyed
  // first.
  engine_.later([gone] { gone->removeSelf(); });
  engine_.scenes.layer->show();
}

// A screen that changes under the view (it never should: nothing beneath takes input) takes it along.
void BoardView::watch() {
  // Keeps a single callback queued: closing and reopening before it runs would otherwise start a
  // second chain.
  if (watching_) return;
  watching_ = true;
  std::weak_ptr<int> alive = alive_;
  engine_.later([this, alive] {
    // alive_ dies with the object, so an expired pointer means `this` must not be touched.
    if (alive.expired()) return;
    // Cleared before watch is called again below, which would otherwise return at once and end the
    // chain.
    watching_ = false;
    if (!view_) return;
    if (engine_.scenes.generation() != generation_) {
      close();
      return;
    }
    watch();
  });
}

void BoardView::fill(const BoardContent& c) {
  using State = BoardContent::State;
  // Needs view_ and status_ to exist, which both callers ensure. Dropping the old group whole
  // removes bands, notes and cells together.
  if (rows_) rows_->removeSelf();
  rows_ = eng::newGroup();
  view_->insert(rows_);
  double y = kRowTop;
  auto row = [&](const std::string& rank, const std::string& handle, const std::string& score, bool me) {
    if (me) {
      auto band = eng::newRoundedRect(400, y, kRowW, kRowStep - 2, 6);
      band->name = "boardMe";
      band->setFill(250, 196, 60, 70);
      band->setStroke(250, 196, 60, 1.5);
      rows_->insert(band);
    }
    cell(*rows_, rank, kRankRight, y, 1, me)->name = "boardRank";
    cell(*rows_, handle, kHandleLeft, y, 0, me)->name = "boardHandle";
    cell(*rows_, score, kScoreRight, y, 1, me)->name = "boardScore";
    // `y` is shared by all the rows of one fill, so each call lands one step below the last.
    y += kRowStep;
  };
  auto note = [&](const std::string& text) {
    auto t = eng::newText(text, 400, kPanelY, "Antonio", 22);
    t->name = "boardNote";
    t->setFill(236, 240, 250);
    rows_->insert(t);
  };
  auto bests = [&] {
    for (auto& b : c.bests) row("", b.world, whole(b.best), false);
  };

  switch (c.state) {
    case State::Loading:
      status_->setText("ALL-TIME BEST");
      note("LOADING...");
      break;
    case State::Local:
      status_->setText("YOUR BEST IN EACH WORLD");
      bests();
      break;
    case State::Offline:
      status_->setText("OFFLINE: YOUR BEST IN EACH WORLD, SENT WHEN THE LEADERBOARD CAN BE REACHED");
      bests();
      break;
    case State::Online: {
      status_->setText(c.handle.empty() ? "ALL-TIME BEST" : "ALL-TIME BEST  -  YOU ARE " + c.handle);
      if (c.top.empty()) {
        note("NO SCORES YET");
        break;
      }
      bool meInTop = false;
      // Only rows that would be drawn count: a player ninth in `top` is treated as outside it.
      for (size_t i = 0; i < c.top.size() && i < kMaxRows; ++i) meInTop = meInTop || c.top[i].me;
      auto put = [&](const BoardRow& r) {
        row(std::to_string(r.rank), r.handle, std::to_string(r.score), r.me);
      };
      if (meInTop || c.around.empty()) {
        for (size_t i = 0; i < c.top.size() && i < kMaxRows; ++i) put(c.top[i]);
        break;
      }
      for (size_t i = 0; i < c.top.size() && i < kTopAbovePlayer; ++i) put(c.top[i]);
      auto gap = eng::newText(". . .", 400, y - 4, "Antonio", 18);
      gap->setFill(200, 206, 220);
      rows_->insert(gap);
      // The gap takes 22 instead of 28: after five rows `y` is 264, so the player's rows fall at
      // 286, 314 and 342.
      y += kRowStep - 6;
      // The player's row with the nearest neighbours on each side, as many as fit.
      size_t me = 0;
      for (size_t i = 0; i < c.around.size(); ++i)
        if (c.around[i].me) me = i;
      size_t room = kMaxRows - kTopAbovePlayer;
      // Centres three rows on the player: index 4 of 9 shows 3 to 5. The test keeps the unsigned
      // subtraction from wrapping at index 0.
      size_t first = me > room / 2 ? me - room / 2 : 0;
      // Near the end the window slides back to stay full: index 4 of 5 starts at 3, then moves to
      // 2 and shows 2 to 4.
      if (first + room > c.around.size()) first = c.around.size() > room ? c.around.size() - room : 0;
      // Leaves out neighbours ranked no lower than the last top row drawn, as they may already
      // stand above the gap; the player's row is drawn regardless. `top` is not empty here, so the
      // index is valid.
      for (size_t i = first; i < c.around.size() && i < first + room; ++i)
        if (c.around[i].rank > c.top[std::min(c.top.size(), kTopAbovePlayer) - 1].rank || c.around[i].me)
          put(c.around[i]);
      break;
    }
  }
}

}  // namespace skarvel::services
