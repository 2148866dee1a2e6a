#include "shell/sdl_screen.h"

#include <chrono>
#include <cstdlib>

#include "platform/ui/application_events.h"
#include "platform/ui/key_input.h"
#include "platform/ui/notice_banner.h"
#include "platform/ui/screen.h"
#include "platform/web/web_engine.h"
#include "platform/web_view/web_view.h"
#include "shell/sdl_library.h"

namespace zelvo::shell {

using platform::KeyboardFocus;
using platform::UIScreen;

namespace {

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Somewhere a window could go: an X or Wayland display, or a driver SDL is told to use
// ("dummy" runs without a display).
bool mayHaveDisplay() { return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER"); }

}  // namespace

std::unique_ptr<SdlScreen> SdlScreen::open() {
  if (!mayHaveDisplay()) return nullptr;
  const SdlLibrary* sdl = SdlLibrary::load();
  if (!sdl || sdl->Init(SDL_INIT_VIDEO) != 0) return nullptr;
  std::unique_ptr<SdlScreen> screen(new SdlScreen(*sdl));
  const auto size = UIScreen::mainScreen().bounds().size;
  screen->scale_ = UIScreen::mainScreen().scale();
  // A window of the phone's size in points; the frame has its pixels and is scaled to fit.
  screen->window_ = sdl->CreateWindow("Zelvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     static_cast<int>(size.width), static_cast<int>(size.height),
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!screen->window_) return nullptr;
  sdl->SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // The frame is drawn already; showing it needs no GPU. An accelerated renderer, or a window
  // surface kept in a texture, would load OpenGL and, on a machine without a GPU, Mesa's LLVM
  // rasteriser: a hundred megabytes of resident memory to copy one picture.
  sdl->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  screen->renderer_ = sdl->CreateRenderer(screen->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!screen->renderer_) return nullptr;
  sdl->StartTextInput();
  // The pages of web views are drawn only while there is a display to show them.
  platform::UIWebView::setDrawsPagesOnScreen(true);
  // A notice shown while the app is not in front waits on a banner, to be clicked open.
  platform::NoticeBanner::shared().install();
  screen->timer_ = platform::RunLoop::main().scheduleTimer(
      std::chrono::nanoseconds(16'666'667), true, [raw = screen.get()] { raw->tick(); });
  return screen;
}

SdlScreen::~SdlScreen() {
  platform::UIWebView::setDrawsPagesOnScreen(false);
  if (timer_) timer_->cancel();
  if (texture_) sdl_->DestroyTexture(texture_);
  if (renderer_) sdl_->DestroyRenderer(renderer_);
  if (window_) sdl_->DestroyWindow(window_);
  sdl_->Quit();
}

void SdlScreen::tick() {
  SDL_Event event;
  while (sdl_->PollEvent(&event)) handle(event);
  placeInputMethod();
  if (frames_.needsFrame()) {
    present();
  } else if (presentedOnce_ && !browserStarted_) {
    // The first turn with nothing to draw after the first frame: the browser's start no longer
    // delays the launch, and the first exercise screen's page finds it running.
    browserStarted_ = true;
    platform::WebEngine::shared().warmUp();
  }
}

void SdlScreen::placeInputMethod() {
  // An input method shows what it composes next to the view that takes the text.
  auto responder = KeyboardFocus::shared().firstResponder();
  if (responder.get() == imeTarget_) return;
  imeTarget_ = responder.get();
  if (!responder) return;
  const auto frame = responder->convertRectToView(responder->bounds(), nullptr);
  int width = 0, height = 0;
  sdl_->GetWindowSize(window_, &width, &height);
  // From points to the desktop window's coordinates, which may be scaled.
  const auto screen = UIScreen::mainScreen().bounds().size;
  const double sx = width / screen.width, sy = height / screen.height;
  SDL_Rect rect{static_cast<int>(frame.minX() * sx), static_cast<int>(frame.minY() * sy),
                static_cast<int>(frame.width() * sx), static_cast<int>(frame.height() * sy)};
  sdl_->SetTextInputRect(&rect);
}

platform::CGPoint SdlScreen::toPoints(int x, int y) const {
  // With the renderer's logical size set, SDL reports the pointer in frame pixels.
  return {x / scale_, y / scale_};
}

void SdlScreen::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      platform::RunLoop::main().stop();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) input_.mouseDown(toPoints(event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (input_.isPressed()) input_.mouseMoved(toPoints(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) input_.mouseUp(toPoints(event.button.x, event.button.y));
      break;
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      sdl_->GetMouseState(&x, &y);
      float lx = 0, ly = 0;
      sdl_->RenderWindowToLogical(renderer_, x, y, &lx, &ly);
      const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      input_.wheel({lx / scale_, ly / scale_}, event.wheel.x * flip, event.wheel.y * flip);
      break;
    }
    case SDL_TEXTINPUT:
      KeyboardFocus::shared().typeText(event.text.text);
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_BACKSPACE) KeyboardFocus::shared().typeBackspace();
      if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
        KeyboardFocus::shared().typeText("\n");
      }
      break;
    case SDL_WINDOWEVENT:
      followWindow(event.window.event);
      // The last frame again, at the window's new size or after it was covered.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        present();
      }
      break;
    default:
      break;
  }
}

void SdlScreen::followWindow(std::uint8_t windowEvent) {
  // The desktop window stands for the phone's screen: losing the focus is what a call coming in
  // does to the app, minimising is going to the home screen.
  using platform::ApplicationEvents;
  switch (windowEvent) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input_.cancel();
      ApplicationEvents::resignActive();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      ApplicationEvents::becomeActive();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      ApplicationEvents::enterBackground();
      break;
    case SDL_WINDOWEVENT_RESTORED:
      ApplicationEvents::enterForeground();
      if (sdl_->GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) ApplicationEvents::becomeActive();
      break;
    default:
      break;
  }
}

void SdlScreen::present() {
  const auto frame = frames_.renderFrame();
  if (!frame) return;
  if (!texture_ || textureWidth_ != frame->width() || textureHeight_ != frame->height()) {
    if (texture_) sdl_->DestroyTexture(texture_);
    // cairo's ARGB32 words are SDL's ARGB8888.
    texture_ = sdl_->CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 frame->width(), frame->height());
    if (!texture_) return;
    textureWidth_ = frame->width();
    textureHeight_ = frame->height();
    sdl_->RenderSetLogicalSize(renderer_, textureWidth_, textureHeight_);
  }
  sdl_->UpdateTexture(texture_, nullptr, frame->pixels(), frame->width() * 4);
  sdl_->SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  sdl_->RenderClear(renderer_);
  sdl_->RenderCopy(renderer_, texture_, nullptr, nullptr);
  sdl_->RenderPresent(renderer_);
  presentedOnce_ = true;
}

}  // namespace zelvo::shell
