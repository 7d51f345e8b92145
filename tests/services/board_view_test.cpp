#include "board_view.h"

namespace skarvel::test {
namespace {

using eng::TouchPhase;

struct Screen {
  const char* scene;
  const char* title;
};
const Screen kScreens[] = {{"menu", "SELECT JET"},          {"upgrade_items", "UPGRADE ITEMS"},
                           {"terrain", "SELECT WORLD"},     {"speed", "SELECT SPEED"},
                           {"buy_gold", "GET EXTRA COINS"}, {"more", "ABOUT"}};

enum class CloseBy { BackButton, Escape, PadB };

// Without a server the view is the player's own best in each world. It hides the screen that opened it
// (nothing beneath takes a touch or a key), and every way of closing it leads back to that screen as it was.
TEST(BoardView, LocalBestsOverEveryScreenAndBackWhereItOpened) {
  for (const Screen& s : kScreens) {
    for (CloseBy by : {CloseBy::BackButton, CloseBy::Escape, CloseBy::PadB}) {
      SCOPED_TRACE(std::string(s.scene) + " close " + std::to_string(int(by)));
      Harness h({.startScene = s.scene,
                 .settingsFile = recordWith({{"HighScoreWorldOne", 37},
                                             {"HighScoreWorld_5", 12},
                                             {"HighScoreWorld_8", 1000},
                                             {"Coin", 4321}})});
      h.frames(3);  // the game service starts with the application
      ASSERT_TRUE(h.tapImage("leaderboard_btn.png"));
      ASSERT_TRUE(boardOpen(h));
      EXPECT_EQ(boardStatus(h), "YOUR BEST IN EACH WORLD");
      std::vector<ShownRow> expected;
      const char* bests[] = {"37", "0", "0", "0", "12", "0", "0", "1000"};
      for (int w = 0; w < 8; ++w) expected.push_back({"", "WORLD " + std::to_string(w + 1), bests[w], false});
      EXPECT_EQ(boardRows(h), expected);

      // The screen beneath is hidden: its buttons and keys do nothing.
      auto* title = h.text(s.title);
      ASSERT_TRUE(title);
      EXPECT_FALSE(title->shown());
      EXPECT_FALSE(h.tapImage("leaderboard_btn.png"));
      h.tap(150, 390);  // the bottom row's left button, where the screen has one
      h.engine().key("m", true), h.engine().key("m", false);
      h.frames(2);
      EXPECT_EQ(h.scene(), s.scene);
      EXPECT_EQ(h.fileSettings()["musicOn"], false);

      if (by == CloseBy::BackButton) {
        auto* back = boardObject(h, "boardClose");
        ASSERT_TRUE(back);
        h.touch(TouchPhase::Began, back->screenCentre().x, back->screenCentre().y);
        EXPECT_DOUBLE_EQ(back->xScale(), 0.9);
        h.touch(TouchPhase::Ended, back->screenCentre().x, back->screenCentre().y);
      } else {
        const char* key = by == CloseBy::Escape ? "escape" : "pad_b";
        h.engine().key(key, true), h.engine().key(key, false);
      }
      h.frames(2);
      EXPECT_FALSE(boardOpen(h));
      EXPECT_EQ(h.scene(), s.scene);
      EXPECT_TRUE(title->shown());
      EXPECT_TRUE(h.text("4321")->shown());
      // Escape closed only the view: the screen's own back control was not pressed with it.
      h.frames(2);
      EXPECT_EQ(h.scene(), s.scene);
    }
  }
}

// The view shows the bests as they are when it opens: a record set since then shows the next time.
TEST(BoardView, ShowsTheBestsOfTheMomentItOpens) {
  Harness h({.startScene = "menu", .settingsFile = recordWith({})});
  h.frames(3);
  h.tapImage("leaderboard_btn.png");
  EXPECT_EQ(boardRows(h)[0].score, "0");
  h.engine().key("escape", true), h.engine().key("escape", false);
  h.settings().set("HighScoreWorldOne", 44);
  h.frames(2);
  h.tapImage("leaderboard_btn.png");
  EXPECT_EQ(boardRows(h)[0].score, "44");
}

}  // namespace
}  // namespace skarvel::test
