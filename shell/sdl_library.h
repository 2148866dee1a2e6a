#pragma once

#include <SDL.h>

namespace zelvo::shell {

// The SDL calls the window makes.
#define ZELVO_SDL_FUNCTIONS(X)                                                                  \
  X(Init) X(Quit) X(SetHint) X(CreateWindow) X(DestroyWindow) X(GetWindowSize) X(GetWindowFlags) \
  X(CreateRenderer) X(DestroyRenderer) X(RenderSetLogicalSize) X(RenderWindowToLogical)          \
  X(SetRenderDrawColor) X(RenderClear) X(RenderCopy) X(RenderPresent) X(CreateTexture)           \
  X(DestroyTexture) X(UpdateTexture) X(PollEvent) X(GetMouseState) X(StartTextInput)            \
  X(SetTextInputRect)

// SDL, loaded only when a window opens: SDL and the libraries it stands on (display servers,
// sound, input) take longer to load than a headless run takes to draw its first frame.
struct SdlLibrary {
#define ZELVO_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
  ZELVO_SDL_FUNCTIONS(ZELVO_SDL_MEMBER)
#undef ZELVO_SDL_MEMBER

  // Loaded once; nothing when the library, or a call of it, is missing.
  static const SdlLibrary* load();
};

}  // namespace zelvo::shell
