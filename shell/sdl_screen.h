#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/run_loop.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen_input.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace zelvo::shell {
struct SdlLibrary;
}

namespace zelvo::shell {

// The phone's screen in a desktop window: the rendered windows of the app, redrawn when they
// change or animate, at up to 60 frames a second; the mouse as a finger, the wheel as
// scrolling, keys as typed text; the window's focus, minimising and restoring as the app's
// life-cycle steps. Closing the window stops the main run loop.
class SdlScreen {
 public:
  // Nothing when there is no display to open a window on.
  static std::unique_ptr<SdlScreen> open();
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

 private:
  explicit SdlScreen(const SdlLibrary& sdl) : sdl_(&sdl) {}
  void tick();
  void handle(const SDL_Event& event);
  void followWindow(std::uint8_t windowEvent);
  void present();
  void placeInputMethod();
  platform::CGPoint toPoints(int x, int y) const;

  const SdlLibrary* sdl_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  double scale_ = 1;
  platform::ScreenRenderer frames_;
  platform::ScreenInput input_;
  std::shared_ptr<platform::Timer> timer_;
  bool presentedOnce_ = false;
  bool browserStarted_ = false;
  // Compared only, never followed: the view the input method was last placed at.
  const void* imeTarget_ = nullptr;
};

}  // namespace zelvo::shell
