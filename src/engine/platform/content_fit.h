#pragma once
#include <SDL_rect.h>
#include <SDL_touch.h>

#include <map>

#include "engine/core/geometry.h"

struct SDL_Renderer;
struct SDL_Window;

namespace eng {

class DisplayObject;
class Renderer;

// How the 800 x 480 content sits on an output of w x h pixels: stretched over all of it, or letterboxed (one
// scale, centred, with bars). Shared by every back end that draws on a real screen.
SDL_FRect contentRect(int w, int h, bool letterbox);
// Output pixels per content unit on a renderer; (1, 1) when it cannot tell.
Vec2 pixelsPerUnit(SDL_Renderer* sdl, bool letterbox);
// A point in the window's coordinates as content units; false while the window has no area.
bool windowToContent(SDL_Window* window, bool letterbox, double wx, double wy, double& x, double& y);
// Clears the output and draws the stage straight at the output's pixel size, so text is rasterised for it;
// nothing spills into the letterbox bands. The caller presents.
void drawAtPixelSize(SDL_Renderer* sdl, Renderer& r, const DisplayObject& stage, bool letterbox);

// Touch ids for a touch screen's fingers: the mouse is touch 1, and every finger down gets the lowest free id
// from 2 up for as long as it is down.
class FingerIds {
 public:
  int idFor(SDL_FingerID f);
  bool known(SDL_FingerID f) const { return ids_.count(f) != 0; }
  void release(SDL_FingerID f) { ids_.erase(f); }

 private:
  std::map<SDL_FingerID, int> ids_;
};

}  // namespace eng
