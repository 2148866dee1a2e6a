/*
 * Opens the SDL shared library at run time and looks up its calls by name, so a caller gets either
 * a table with every call filled in or null.
 */
#include "shell/sdl_library.h"

#include <dlfcn.h>

#include <string>

#include "platform/foundation/log.h"

namespace zelvo::shell {

namespace {

bool resolve(void* library, SdlLibrary& sdl) {
  bool complete = true;
// X(Init) looks up "SDL_Init" and casts it to the member's own type; one missing call makes the
// whole table incomplete.
#define ZELVO_SDL_RESOLVE(name)                                                        \
  sdl.name = reinterpret_cast<decltype(sdl.name)>(dlsym(library, "SDL_" #name));       \
  complete = complete && sdl.name;
  ZELVO_SDL_FUNCTIONS(ZELVO_SDL_RESOLVE)
#undef ZELVO_SDL_RESOLVE
  return complete;
}

}  // namespace

const SdlLibrary* SdlLibrary::load() {
  // The static keeps a failure too: after a null, later calls return null without trying again.
  static const SdlLibrary* loaded = []() -> const SdlLibrary* {
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      platform::writeLog(platform::LogLevel::Warning, "shell", std::string("cannot load SDL: ") + dlerror());
      return nullptr;
    }
    static SdlLibrary sdl;
    if (!resolve(library, sdl)) {
      platform::writeLog(platform::LogLevel::Warning, "shell", "the SDL library lacks a call the window makes");
      return nullptr;
    }
    return &sdl;
  }();
  return loaded;
}

}  // namespace zelvo::shell
