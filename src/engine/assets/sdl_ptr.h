#pragma once
#include <memory>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Window;
typedef struct _SDL_GameController SDL_GameController;
typedef struct _TTF_Font TTF_Font;

namespace eng {

// Owning handles for SDL's resources: each frees its object with the matching SDL call, so no class
// writes a cleanup loop of its own. Headers that hold them need no SDL header.
struct SdlFree {
  void operator()(SDL_Surface* s) const;
  void operator()(SDL_Texture* t) const;
  void operator()(SDL_Renderer* r) const;
  void operator()(SDL_Window* w) const;
  void operator()(SDL_GameController* c) const;
  // Closes only while SDL_ttf is up: the assets cache is a static and goes last.
  void operator()(TTF_Font* f) const;
};

template <class T>
using SdlPtr = std::unique_ptr<T, SdlFree>;
using SurfacePtr = SdlPtr<SDL_Surface>;
using TexturePtr = SdlPtr<SDL_Texture>;
using RendererPtr = SdlPtr<SDL_Renderer>;
using WindowPtr = SdlPtr<SDL_Window>;
using ControllerPtr = SdlPtr<SDL_GameController>;
using FontPtr = SdlPtr<TTF_Font>;

}  // namespace eng
