/*
 * Ties each front-end scene name to its builder; the screens pass these same strings to gotoScene,
 * so a rename must reach both.
 */
#include "screens/register.h"

#include "app/app.h"
#include "screens/screens.h"

namespace skarvel {

void registerFrontEndScenes(App& app) {
  registerScene(app, "menu", screens::buildMenu);
  registerScene(app, "upgrade_items", screens::buildUpgradeItems);
  registerScene(app, "terrain", screens::buildTerrain);
  registerScene(app, "speed", screens::buildSpeed);
  registerScene(app, "please_wait", screens::buildPleaseWait);
}

}  // namespace skarvel
