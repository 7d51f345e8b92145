#include "app/app.h"

namespace skarvel {

void registerFrontEndScenes(App&) {}

}  // namespace skarvel
