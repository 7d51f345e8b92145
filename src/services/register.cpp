/*
 * Ties the side screens' builders to their scene names; "buy_gold" must match the name watch_video
 * goes back to.
 */
#include "services/register.h"

#include "app/app.h"
#include "services/about.h"
#include "services/get_coins.h"
#include "services/watch_video.h"

namespace skarvel {

void registerSideScenes(App& app) {
  registerScene(app, "buy_gold", services::buildGetCoins);
  registerScene(app, "watch_video", services::buildWatchVideo);
  registerScene(app, "more", services::buildAbout);
}

}  // namespace skarvel
