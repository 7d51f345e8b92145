/*
 * Pairs each SDL handle type with the call that releases it, for the owning pointers in the
 * header.
 */
#include "engine/assets/sdl_ptr.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace eng {

void SdlFree::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
void SdlFree::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
void SdlFree::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
void SdlFree::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
void SdlFree::operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
void SdlFree::operator()(TTF_Font* f) const {
  // TTF_Quit shuts down the font library that TTF_CloseFont relies on.
  if (TTF_WasInit()) TTF_CloseFont(f);
}

}  // namespace eng
