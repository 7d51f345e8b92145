#include "app/app.h"

namespace skarvel {

void registerDesignerScene(App&) {}

}  // namespace skarvel
