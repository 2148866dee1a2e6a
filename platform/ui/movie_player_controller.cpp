/*
 * Tracks playback as plain state changes, with prepared_ deciding whether prepareToPlay() still
 * has work to do.
 */
#include "platform/ui/movie_player_controller.h"

namespace zelvo::platform {

MPMoviePlayerController::MPMoviePlayerController(std::string contentURL)
    : contentURL_(std::move(contentURL)), view_(std::make_shared<UIView>()) {}

void MPMoviePlayerController::setContentURL(std::string contentURL) {
  contentURL_ = std::move(contentURL);
  // Lets prepareToPlay() autoplay the new item; playCount_ carries on.
  prepared_ = false;
  state_ = MPMoviePlaybackState::Stopped;
}

void MPMoviePlayerController::prepareToPlay() {
  if (prepared_) return;
  prepared_ = true;
  if (shouldAutoplay_) play();
}

void MPMoviePlayerController::play() {
  // A later prepareToPlay() then returns early and does not count a second play.
  prepared_ = true;
  state_ = MPMoviePlaybackState::Playing;
  ++playCount_;
}

void MPMoviePlayerController::pause() {
  if (state_ == MPMoviePlaybackState::Playing) state_ = MPMoviePlaybackState::Paused;
}

void MPMoviePlayerController::stop() { state_ = MPMoviePlaybackState::Stopped; }

}  // namespace zelvo::platform
