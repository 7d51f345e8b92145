#include <SDL.h>

#include "engine/platform/backends.h"
#include "engine/runtime/engine.h"

namespace eng {

namespace {
// No window and no sound device; the engine draws only when a script asks for a picture.
class HeadlessBackend : public Backend {
 public:
  HeadlessBackend() { SDL_Init(0); }
  ~HeadlessBackend() override { SDL_Quit(); }
  bool headless() const override { return true; }
  std::unique_ptr<AudioBackend> makeAudio() override { return makeSilentAudio(); }
};
}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace eng
