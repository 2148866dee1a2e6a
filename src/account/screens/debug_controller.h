#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/audio_session.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/movie_player_controller.h"
#include "platform/ui/picker_view.h"
#include "platform/ui/remote_control_events.h"
#include "platform/ui/text_field.h"
#include "src/core/model/dispatch_timer.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// The developers' screen: the package, build and server the app talks to; a picker over the
// known servers and two host fields, saved to the user defaults, with a log-out and session
// check or a wipe of every user default first; and a silent looping sound driven by the remote
// controls, whose lock-screen information rotates its artwork every 1.5 s. Nothing shown is
// secret. No screen of the app opens it.
class DebugController : public BaseThemableController,
                        public platform::UIPickerViewDataSource,
                        public platform::UIPickerViewDelegate,
                        public platform::AVAudioSessionDelegate,
                        public platform::RemoteControlReceiver {
 public:
  static constexpr const char* kCustomHostKey = "custom_host";
  static constexpr const char* kCustomHostForExerKey = "custom_host_for_exer";
  static constexpr double kArtworkInterval = 1.5;
  static constexpr std::int64_t kDevelopmentPorts = 7;
  static constexpr std::int64_t kPortStep = 1000;
  // The texts the rotating artwork shows, in turn.
  static const std::vector<std::string>& artworkTexts();

  // The global and the second host, then the developers' server without a port and on its
  // ports, when the deployment names it.
  static std::vector<std::string> serverList();

  const std::vector<std::string>& datas() const { return datas_; }
  std::shared_ptr<platform::UILabel> infoLabel() const { return infoLabel_.lock(); }
  std::shared_ptr<platform::UILabel> hostSelectorLabel() const { return hostSelectorLabel_.lock(); }
  std::shared_ptr<platform::UITextField> globalHostInput() const { return globalHostInput_.lock(); }
  std::shared_ptr<platform::UITextField> exerHostInput() const { return exerHostInput_.lock(); }
  std::shared_ptr<platform::UIButton> saveAndReloginButton() const { return saveAndReloginButton_.lock(); }
  std::shared_ptr<platform::UIButton> saveButton() const { return saveButton_.lock(); }
  std::shared_ptr<platform::UIButton> clearButton() const { return clearButton_.lock(); }
  std::shared_ptr<platform::UIButton> albumShowButton() const { return albumShowButton_.lock(); }
  std::shared_ptr<platform::UIButton> cancelAlbumButton() const { return cancelAlbumButton_.lock(); }
  std::shared_ptr<platform::UIPickerView> picker() const { return picker_.lock(); }
  const std::string& currentHost() const { return currentHost_; }
  const std::shared_ptr<platform::MPMoviePlayerController>& audioPlayer() const { return audioPlayer_; }
  const std::shared_ptr<DispatchTimer>& timer() const { return timer_; }
  std::int32_t cursor() const { return cursor_; }

  void loadView() override;
  void viewDidLoad() override;

  void beginInterruption() override {}
  void endInterruptionWithFlags(std::uint64_t flags) override;
  bool canBecomeFirstResponder() const override { return true; }
  void remoteControlReceivedWithEvent(platform::UIEventSubtype subtype) override;

  void hostSelectorClick();
  void contentClick();

  std::int64_t numberOfComponentsInPickerView(platform::UIPickerView& pickerView) override { return 1; }
  std::int64_t pickerViewNumberOfRowsInComponent(platform::UIPickerView& pickerView, std::int64_t component) override {
    return static_cast<std::int64_t>(datas_.size());
  }
  std::optional<std::string> pickerViewTitleForRow(platform::UIPickerView& pickerView, std::int64_t row,
                                                   std::int64_t component) override;
  void pickerViewDidSelectRow(platform::UIPickerView& pickerView, std::int64_t row, std::int64_t component) override;

  void saveAndReloginButtonClick();
  void saveButtonClick();
  void clearButtonClick();
  void albumShowButtonClick();
  void cancelAlbumButtonClick();

 private:
  void startAudio();
  void reloadSilence();
  // The now-playing information with an artwork showing the text.
  static void showNowPlaying(const std::string& artist, const std::string& album, const std::string& artworkText);
  void rotateArtwork();

  std::vector<std::string> datas_;
  std::weak_ptr<platform::UILabel> infoLabel_;
  std::weak_ptr<platform::UILabel> hostSelectorLabel_;
  std::weak_ptr<platform::UITextField> globalHostInput_;
  std::weak_ptr<platform::UITextField> exerHostInput_;
  std::weak_ptr<platform::UIButton> saveAndReloginButton_;
  std::weak_ptr<platform::UIButton> saveButton_;
  std::weak_ptr<platform::UIButton> clearButton_;
  std::weak_ptr<platform::UIButton> albumShowButton_;
  std::weak_ptr<platform::UIButton> cancelAlbumButton_;
  std::weak_ptr<platform::UIPickerView> picker_;
  std::string currentHost_;
  std::shared_ptr<platform::MPMoviePlayerController> audioPlayer_;
  std::shared_ptr<DispatchTimer> timer_;
  std::int32_t cursor_ = 0;
};

}  // namespace zelvo
