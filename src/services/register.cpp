#include "app/app.h"

namespace skarvel {

void registerSideScenes(App&) {}

}  // namespace skarvel
