/*
 * Builds a screen made of its chrome alone, with the leaderboard option off and buy_gold behind
 * it.
 */
#include "services/watch_video.h"

#include "app/app.h"
#include "app/chrome.h"

namespace skarvel::services {

eng::GroupPtr buildWatchVideo(App& app, eng::SceneContext&) {
  return buildChrome(app, {.title = "WATCH VIDEO", .leaderboard = false, .backTo = "buy_gold"}).view;
}

}  // namespace skarvel::services
