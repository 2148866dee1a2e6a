#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/view.h"

namespace zelvo::platform {

enum class MPMoviePlaybackState : std::int32_t { Stopped = 0, Playing = 1, Paused = 2 };
enum class MPMovieRepeatMode : std::int32_t { None = 0, One = 1 };
enum class MPMovieControlStyle : std::int32_t { None = 0, Embedded = 1, Fullscreen = 2 };

// Stand-in of the media player: it keeps its content, its settings and the playback state that
// play, pause and stop give, and counts the plays. No sound is decoded or made here.
class MPMoviePlayerController {
 public:
  explicit MPMoviePlayerController(std::string contentURL);

  const std::string& contentURL() const { return contentURL_; }
  // Loads another item; the player stops.
  void setContentURL(std::string contentURL);
  bool shouldAutoplay() const { return shouldAutoplay_; }
  void setShouldAutoplay(bool autoplay) { shouldAutoplay_ = autoplay; }
  MPMovieRepeatMode repeatMode() const { return repeatMode_; }
  void setRepeatMode(MPMovieRepeatMode mode) { repeatMode_ = mode; }
  MPMovieControlStyle controlStyle() const { return controlStyle_; }
  void setControlStyle(MPMovieControlStyle style) { controlStyle_ = style; }
  const std::shared_ptr<UIView>& view() const { return view_; }

  // Prepared once; an autoplaying player then plays.
  void prepareToPlay();
  bool isPreparedToPlay() const { return prepared_; }
  void play();
  void pause();
  void stop();
  MPMoviePlaybackState playbackState() const { return state_; }
  std::int64_t playCount() const { return playCount_; }

 private:
  std::string contentURL_;
  bool shouldAutoplay_ = true;
  MPMovieRepeatMode repeatMode_ = MPMovieRepeatMode::None;
  MPMovieControlStyle controlStyle_ = MPMovieControlStyle::Embedded;
  std::shared_ptr<UIView> view_;
  bool prepared_ = false;
  MPMoviePlaybackState state_ = MPMoviePlaybackState::Stopped;
  std::int64_t playCount_ = 0;
};

}  // namespace zelvo::platform
