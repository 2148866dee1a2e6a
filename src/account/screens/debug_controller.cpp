/*
 * Lets the two custom server addresses be picked or typed, saved and put to use with a new login,
 * and tries out the system's now-playing information. The picker's rows come from datas_, which
 * viewDidLoad fills; a pick changes the label and the global field, and nothing is stored until a
 * save reads the fields. The three save buttons build on each other: clear ends in
 * save-and-relogin, which begins with save. The other half keeps a bundled clip in audioPlayer_,
 * answers remote-control events with it, and has timer_ change the artwork until the cancel button
 * ends it.
 */
#include "src/account/screens/debug_controller.h"

#include <algorithm>

#include "platform/foundation/bundle.h"
#include "platform/foundation/credential_store.h"
#include "platform/foundation/deployment_settings.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/graphics/font.h"
#include "platform/graphics/recording_context.h"
#include "platform/ui/now_playing_info_center.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_layer.h"
#include "src/account/account_proxy.h"
#include "src/controls/overlay_support.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/system_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/net/host_provider.h"
#include "src/frame/screen_classes.h"

namespace zelvo {

using platform::CGRect;
using platform::UIButton;

ZELVO_SCREEN(DebugController)

namespace {
constexpr const char* kSelectorPrefix = "选择全局服务器:";
constexpr const char* kUnreachableHost = "这个域名无法连接";
constexpr std::uint32_t kSelectorColor = 0xFF0099CC;
constexpr double kMargin = 15;
constexpr double kFieldHeight = 36;
constexpr double kGap = 10;
constexpr double kInfoHeight = 66;
constexpr double kArtworkFontSize = 30;
constexpr const char* kNowPlayingTitle = "发票抬头";
constexpr const char* kFirstArtworkText = "泽沃";
// The two test words of the rotating information.
constexpr const char* kTestArtist = "测试";
constexpr const char* kTestAlbum = "示例";
// Kept in the credential store here, where a wipe of the user defaults would not reach them.
constexpr const char* kUploadTokenName = "qiniu_up_token";
constexpr const char* kSocialTokenName = "social_network_token_info";

std::string selectorText(const std::string& host) { return kSelectorPrefix + host; }

std::shared_ptr<platform::UITextField> hostField(const CGRect& frame, const char* placeholder) {
  auto field = std::make_shared<platform::UITextField>(frame);
  field->setPlaceholder(placeholder);
  field->setBorderStyle(platform::UITextBorderStyle::RoundedRect);
  field->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  return field;
}

std::shared_ptr<UIButton> button(const CGRect& frame, const char* title) {
  auto made = std::make_shared<UIButton>(frame, platform::UIButtonType::System);
  made->setTitle(title, platform::UIControlStateNormal);
  return made;
}

std::string silenceURL() {
  auto path = platform::NSBundle::mainBundle()->pathForResource("empty", "mp3");
  return path ? "file://" + path->string() : "";
}
}  // namespace

// Built on the first call and kept, so the returned reference stays valid. The list must not be
// empty, because rotateArtwork takes a remainder by its size.
const std::vector<std::string>& DebugController::artworkTexts() {
  static const std::vector<std::string> texts{"aaaaa", "bbbbb", "ccccc", "ddddd"};
  return texts;
}

// The two remote hosts come first. A configured development address adds itself without a port and
// then kDevelopmentPorts rows with one: for address A and first port P these are A:P, A:P +
// kPortStep, A:P + 2 * kPortStep and so on. An empty address ends the list after the two hosts.
std::vector<std::string> DebugController::serverList() {
  const auto& deployment = platform::DeploymentSettings::current();
  std::vector<std::string> servers{HostProvider::globalHost(), deployment.secondRemoteHost()};
  const std::string& address = deployment.developmentServerAddress();
  if (address.empty()) return servers;
  servers.push_back(address);
  for (std::int64_t i = 0; i < kDevelopmentPorts; ++i) {
    servers.push_back(address + ":" + std::to_string(deployment.developmentServerFirstPort() + i * kPortStep));
  }
  return servers;
}

// The interface: the info at the top, the selector and the two fields under it, the save buttons
// and the now-playing buttons below, the picker along the bottom edge, hidden.
void DebugController::loadView() {
  BaseThemableController::loadView();
  auto root = view();
  const double width = root->bounds().width();
  const double inner = width - 2 * kMargin;
  // The top of the next row, moved down by each row's height and a gap: the info sits at 15, the
  // selector at 15 + 66 + 10 = 91, the fields at 137 and 183, the button rows at 229 and 275.
  double y = kMargin;

  auto info = std::make_shared<platform::UILabel>(CGRect::make(kMargin, y, inner, kInfoHeight));
  info->setNumberOfLines(0);
  info->setFont(platform::UIFont::systemFontOfSize(13));
  root->addSubview(info);
  infoLabel_ = info;
  y += kInfoHeight + kGap;

  auto selector = std::make_shared<platform::UILabel>(CGRect::make(kMargin, y, inner, kFieldHeight));
  selector->setFont(platform::UIFont::systemFontOfSize(14));
  root->addSubview(selector);
  hostSelectorLabel_ = selector;
  y += kFieldHeight + kGap;

  auto global = hostField(CGRect::make(kMargin, y, inner, kFieldHeight), "全局服务器");
  root->addSubview(global);
  globalHostInput_ = global;
  y += kFieldHeight + kGap;

  auto exer = hostField(CGRect::make(kMargin, y, inner, kFieldHeight), "题目服务器");
  root->addSubview(exer);
  exerHostInput_ = exer;
  y += kFieldHeight + kGap;

  // The three save buttons share one row with no gap between them: with a root 320 wide, inner is
  // 290 and each button takes about 96.7.
  const double third = inner / 3;
  auto save = button(CGRect::make(kMargin, y, third, kFieldHeight), "保存");
  auto relogin = button(CGRect::make(kMargin + third, y, third, kFieldHeight), "保存并重新登录");
  auto clear = button(CGRect::make(kMargin + 2 * third, y, third, kFieldHeight), "清除并重新登录");
  y += kFieldHeight + kGap;
  auto album = button(CGRect::make(kMargin, y, inner / 2, kFieldHeight), "显示播放信息");
  auto cancel = button(CGRect::make(kMargin + inner / 2, y, inner / 2, kFieldHeight), "停止播放信息");
  for (const auto& made : {save, relogin, clear, album, cancel}) root->addSubview(made);
  saveButton_ = save;
  saveAndReloginButton_ = relogin;
  clearButton_ = clear;
  albumShowButton_ = album;
  cancelAlbumButton_ = cancel;

  auto list = std::make_shared<platform::UIPickerView>(
      CGRect::make(0, root->bounds().height() - platform::UIPickerView::kDefaultHeight, width,
                   platform::UIPickerView::kDefaultHeight));
  // The flexible top margin keeps the picker at the bottom edge when the root's height changes. It
  // is added to the root last, so it lies over the buttons it overlaps.
  list->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth | platform::UIViewAutoresizingFlexibleTopMargin);
  list->setHidden(true);
  root->addSubview(list);
  picker_ = list;
}

void DebugController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  auto self = sharedAs<DebugController>();
  picker()->setDataSource(std::weak_ptr<platform::UIPickerViewDataSource>(self));
  picker()->setDelegate(std::weak_ptr<platform::UIPickerViewDelegate>(self));
  // Read once for this page; hostSelectorClick has the picker reload its rows from here before it
  // is shown.
  datas_ = serverList();

  UIDataGestureRecognizer::addGestureForView(*hostSelectorLabel(), weak_from_this(),
                                             [this](UIDataGestureRecognizer&) { hostSelectorClick(); });
  UIDataGestureRecognizer::addGestureForView(*view(), weak_from_this(), [this](UIDataGestureRecognizer&) { contentClick(); });

  auto info = infoLabel();
  // Shows the host HostProvider gives, while the selector below shows the stored custom one, so
  // the two can differ. Saving another host does not rewrite this text.
  info->setText("包名:" + SystemTool::getBundleId() + "\n版本:" + SystemTool::getAppBuildVersion() +
                "\n服务器:" + HostProvider::globalHost());
  info->setTextColor(themeColor(ThemeColor::Text));

  auto selector = hostSelectorLabel();
  // With nothing stored, or a value that has no text form, the label shows the prefix alone.
  selector->setText(selectorText(platform::stringValue(ZelvoUserDefaults::getValue(kCustomHostKey, "")).value_or("")));
  selector->layer().setCornerRadius(5);
  selector->setClipsToBounds(true);
  selector->setBackgroundColor(ColorTool::colorFromHex(kSelectorColor));
  selector->setTextColor(platform::UIColor::whiteColor());

  const std::weak_ptr<void> target = weak_from_this();
  auto onTap = [&](const std::shared_ptr<UIButton>& tapped, void (DebugController::*action)()) {
    tapped->addTarget(target, [this, action](platform::UIControl&, platform::UIEvent*) { (this->*action)(); },
                      platform::UIControlEventTouchUpInside);
  };
  onTap(saveButton(), &DebugController::saveButtonClick);
  onTap(saveAndReloginButton(), &DebugController::saveAndReloginButtonClick);
  onTap(clearButton(), &DebugController::clearButtonClick);
  onTap(albumShowButton(), &DebugController::albumShowButtonClick);
  onTap(cancelAlbumButton(), &DebugController::cancelAlbumButtonClick);

  startAudio();
}

// Makes the player that the interruption, remote-control and now-playing handlers use without a
// null check, so it has to run before them. If the playback category is refused, the page does not
// sign up for remote-control events, but the player is still made.
void DebugController::startAudio() {
  auto& session = platform::AVAudioSession::sharedInstance();
  session.setDelegate(weakAs<platform::AVAudioSessionDelegate>());
  if (session.setCategory(platform::AVAudioSessionCategoryPlayback)) {
    becomeFirstResponder();
    platform::RemoteControlEvents::shared().beginReceivingRemoteControlEvents(
        weakAs<platform::RemoteControlReceiver>());
  }
  audioPlayer_ = std::make_shared<platform::MPMoviePlayerController>(silenceURL());
  // With autoplay on, prepareToPlay is enough to start the clip, and the repeat mode loops it, so
  // playback goes on until something pauses it.
  audioPlayer_->setShouldAutoplay(true);
  audioPlayer_->setRepeatMode(platform::MPMovieRepeatMode::One);
  audioPlayer_->setControlStyle(platform::MPMovieControlStyle::Embedded);
  audioPlayer_->view()->setHidden(true);
  audioPlayer_->prepareToPlay();
}

// The flags are ignored: playback resumes after an interruption even if it was paused before.
void DebugController::endInterruptionWithFlags(std::uint64_t) { audioPlayer_->play(); }

void DebugController::remoteControlReceivedWithEvent(platform::UIEventSubtype subtype) {
  switch (subtype) {
    case platform::UIEventSubtypeRemoteControlPlay:
      audioPlayer_->play();
      break;
    case platform::UIEventSubtypeRemoteControlPause:
      audioPlayer_->pause();
      break;
    case platform::UIEventSubtypeRemoteControlTogglePlayPause:
      // Every state other than Playing, such as paused or stopped, counts as not playing and
      // starts the clip.
      if (audioPlayer_->playbackState() == platform::MPMoviePlaybackState::Playing) {
        audioPlayer_->pause();
      } else {
        audioPlayer_->play();
      }
      break;
    // There is no track list, so stop, next and previous all do the same: load the clip afresh and
    // show the first artwork again.
    case platform::UIEventSubtypeRemoteControlStop:
    case platform::UIEventSubtypeRemoteControlNextTrack:
    case platform::UIEventSubtypeRemoteControlPreviousTrack:
      reloadSilence();
      albumShowButtonClick();
      break;
    default:
      break;
  }
}

void DebugController::reloadSilence() {
  audioPlayer_->setContentURL(silenceURL());
  // A new content URL has to be prepared again before it can play.
  audioPlayer_->prepareToPlay();
}

void DebugController::hostSelectorClick() {
  picker()->reloadAllComponents();
  picker()->setHidden(false);
}

// A tap on the page's background closes whatever is open, the keyboard or the picker.
void DebugController::contentClick() {
  view()->endEditing(true);
  picker()->setHidden(true);
}

std::optional<std::string> DebugController::pickerViewTitleForRow(platform::UIPickerView&, std::int64_t row, std::int64_t) {
  // The size is cast to signed so that a negative row compares as negative; compared unsigned, it
  // would turn into a huge number.
  if (row < 0 || row >= static_cast<std::int64_t>(datas_.size())) return std::nullopt;
  return datas_[static_cast<std::size_t>(row)];
}

// Copies the picked host into the label and the global field, where it can still be edited. The
// exercise field keeps its text, and a row out of range changes nothing.
void DebugController::pickerViewDidSelectRow(platform::UIPickerView&, std::int64_t row, std::int64_t) {
  if (row < 0 || row >= static_cast<std::int64_t>(datas_.size())) return;
  currentHost_ = datas_[static_cast<std::size_t>(row)];
  hostSelectorLabel()->setText(selectorText(currentHost_));
  globalHostInput()->setText(currentHost_);
}

// Both fields are stored as they stand, an empty one as empty text.
void DebugController::saveButtonClick() {
  ZelvoUserDefaults::insertValue(globalHostInput()->text(), kCustomHostKey);
  ZelvoUserDefaults::insertValue(exerHostInput()->text(), kCustomHostForExerKey);
}

// The hosts are stored first, so whatever reads them during the logout or the session check finds
// the new values.
void DebugController::saveAndReloginButtonClick() {
  saveButtonClick();
  AccountProxy::logout();
  // One generic lambda serves all three failure callbacks, whose second arguments may differ in
  // type. It holds the page weakly because the check can end after the page has closed.
  auto unreachable = [weak = weakAs<DebugController>()](std::int64_t, const auto&) {
    if (auto self = weak.lock()) self->showNegativeToastWithMessage(kUnreachableHost);
  };
  AccountProxy::sessionCheckWithHandler(
      std::make_shared<ZelvoAsyncJsonHandler>([](const nlohmann::json&) {}, unreachable, unreachable, unreachable));
}

// The wipe comes before the save inside saveAndReloginButtonClick, so the hosts in the two fields
// are written after it and survive. In the other order they would be removed with the rest.
void DebugController::clearButtonClick() {
  platform::NSUserDefaults::standardUserDefaults().removePersistentDomainForName(SystemTool::getBundleId());
  auto& credentials = platform::CredentialStore::defaultStore();
  credentials.removeSecret(kUploadTokenName);
  credentials.removeSecret(kSocialTokenName);
  saveAndReloginButtonClick();
}

// Draws the text into a square picture as wide as the screen's shorter side and publishes it with
// the artist and album: a 320 by 568 screen gives 320 points a side. Each call replaces the whole
// information, and the title is the same each time.
void DebugController::showNowPlaying(const std::string& artist, const std::string& album, const std::string& artworkText) {
  const CGRect screen = platform::UIScreen::mainScreen().bounds();
  const double side = std::min(screen.width(), screen.height());
  const double scale = platform::UIScreen::mainScreen().scale();
  auto text = std::make_shared<platform::CATextLayer>();
  text->setString(artworkText);
  text->setFontSize(kArtworkFontSize);
  text->setForegroundColor(ColorTool::colorFromHex(0xFF000000));
  text->setWrapped(true);
  text->setAlignmentMode(platform::kCAAlignmentCenter);
  text->setBounds(CGRect::make(0, 0, side, side));
  // Matches the context's scale, so the letters are rasterised at the resolution they are drawn
  // into.
  text->setContentsScale(scale);
  auto context = platform::makeImageContext({side, side}, false, scale);
  text->renderInContext(*context);
  platform::MPNowPlayingInfoCenter::defaultCenter().setNowPlayingInfo(
      platform::MPNowPlayingInfo{kNowPlayingTitle, artist, album, context->makeImage()});
}

// Shows the first artwork at once and leaves the later ones to the timer. cursor_ is not reset, so
// after a restart the rotation goes on from the word it had reached.
void DebugController::albumShowButtonClick() {
  audioPlayer_->play();
  showNowPlaying("北京", "泽沃", kFirstArtworkText);
  // A second press would otherwise leave the earlier timer running, and the artwork would change
  // on two timers at once.
  cancelDispatchTimer(timer_);
  timer_ = createDispatchTimer(kArtworkInterval, platform::RunLoop::main(),
                               [weak = weakAs<DebugController>()] {
                                 if (auto self = weak.lock()) self->rotateArtwork();
                               });
  resumeDispatchTimer(timer_);
}

void DebugController::rotateArtwork() {
  const auto& texts = artworkTexts();
  showNowPlaying(kTestArtist, kTestAlbum, texts[static_cast<std::size_t>(cursor_) % texts.size()]);
  // Wraps at the end of the list: with its four texts, cursor_ 3 shows "ddddd" and moves to (3 +
  // 1) % 4 = 0, so the next tick shows "aaaaa".
  cursor_ = static_cast<std::int32_t>((static_cast<std::size_t>(cursor_) + 1) % texts.size());
}

// Ends the information and its rotation but not the clip, which goes on playing. The timer has to
// go too, or its next tick would publish the information again.
void DebugController::cancelAlbumButtonClick() {
  platform::MPNowPlayingInfoCenter::defaultCenter().setNowPlayingInfo(std::nullopt);
  cancelDispatchTimer(timer_);
  timer_ = nullptr;
}

}  // namespace zelvo
