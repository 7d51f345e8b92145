#include "app/app.h"

namespace skarvel {

void registerFlightScenes(App&) {}

}  // namespace skarvel
