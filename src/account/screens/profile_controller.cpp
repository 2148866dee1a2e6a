/*
 * Shows the user's profile as a table and saves changes to it. buildRows turns the stored user
 * record into JSON rows; a row's style picks its cell class and its title decides what a tap
 * opens. Edit pages answer through receiveData, which leads to save, while avatars go through
 * upload. Both finish asynchronously, hold the page weakly, update currentUserInfo_, write it to
 * the database and reload the table. Saves other than preset avatars raise preSettingCount_, which
 * the finish bar checks before closing the page.
 */
#include "src/account/screens/profile_controller.h"

#include "platform/foundation/json_values.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/navigation_controller.h"
#include "src/account/avatar_upload.h"
#include "src/account/screens/edit_nick_name_controller.h"
#include "src/account/screens/profile_controller_bind_cell.h"
#include "src/account/screens/profile_controller_image_cell.h"
#include "src/account/sns_server.h"
#include "src/controls/common_cells.h"
#include "src/controls/overlay_support.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/db/token_info_entity.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/ui/image_async.h"
#include "src/curriculum/profile_field_save.h"
#include "src/controls/profile_controller_common_cell.h"
#include "src/curriculum/stage.h"
#include "src/frame/list_selector_controller.h"
#include "src/frame/screen_classes.h"
#include "src/frame/theme/theme.h"
#include "src/outside/sns_proxy.h"

namespace zelvo {

ZELVO_SCREEN(ProfileController)

using nlohmann::json;
using platform::CGRect;
using platform::NSIndexPath;
using platform::UITableView;
using platform::UITableViewCell;

namespace {

constexpr const char* kAvatar = "头像";
constexpr const char* kNickName = "昵称";
constexpr const char* kGender = "性别";
// The order is a contract: the same index names a type here, a flag in bindInfos_ and a button in
// the bind cell. Reordering one means reordering the others.
constexpr std::array<std::int32_t, 4> kBindTypes = {TokenInfoEntity::kPhone, TokenInfoEntity::kQQ,
                                                    TokenInfoEntity::kWeixin, TokenInfoEntity::kSinaWeibo};
constexpr std::int32_t kNoBindType = 4;

// The icon name serves twice: it finds the bundled image and is passed on as the file name of the
// upload.
std::vector<RollItem> presetAvatars() {
  return {{"avatar_1.png", std::string("何弃疗")},  {"avatar_2.png", std::string("懒得理你")},
          {"avatar_20.png", std::string("脑洞大开")}, {"avatar_22.png", std::string("内牛满面")},
          {"avatar_46.png", std::string("咆哮帝")},  {"avatar_32.png", std::string("如花sang")}};
}

// The arrows fade into the night theme.
double nightArrowAlpha() {
  return Theme::defaultThemeManager().nightMixedAlpha();
}

}  // namespace

void ProfileController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  tableView_ = std::make_shared<UITableView>(view()->bounds());
  tableView_->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth | platform::UIViewAutoresizingFlexibleHeight);
  auto self = sharedAs<ProfileController>();
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  // An empty footer stops the table from drawing separator lines for empty rows below the last
  // one.
  tableView_->setTableFooterView(std::make_shared<platform::UIView>());
  view()->addSubview(tableView_);

  avatarItems_ = presetAvatars();
  // This copy fills the rows and is also the base of later saves, which change one property and
  // write the whole record back.
  currentUserInfo_ = ZelvoDB::defaultDatabase().getUserInfo();
  buildRows();
  for (std::size_t i = 0; i < kBindTypes.size(); ++i) {
    // Only the presence of a token record matters here; what it contains is not looked at.
    bindInfos_[i] = ZelvoDB::defaultDatabase().getTokenInfoForType(kBindTypes[i]).has_value();
  }
  // The classes must be registered before the table asks for rows, because the cells are later
  // dequeued by class.
  registerCell<ProfileControllerCommonCell>(*tableView_);
  registerCell<ProfileControllerImageCell>(*tableView_);
  registerCell<CommonEmptyCell>(*tableView_);
  registerCell<ProfileControllerBindCell>(*tableView_);

  if (inPreSettingMode_) {
    preSettingCount_ = 0;
    const CGRect list = tableView_->frame();
    // The bar covers the bottom kFinishBarHeight points of the list. The table is shortened by the
    // same amount below, so its last row is not hidden behind the bar.
    finishBar_ = std::make_shared<RoundButtonBar>(
        std::vector<std::string>{"完成"},
        CGRect::make(0, list.maxY() - kFinishBarHeight, view()->bounds().width(), kFinishBarHeight));
    // The flexible top margin keeps the bar at the bottom edge when the view changes height.
    finishBar_->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth |
                                    platform::UIViewAutoresizingFlexibleTopMargin);
    finishBar_->setDelegate(self);
    view()->addSubview(finishBar_);
    tableView_->setFrame(CGRect::make(list.minX(), list.minY(), list.width(), list.height() - kFinishBarHeight));
  }
  tableView_->setSeparatorColor(themeColor(ThemeColor::Line));
  registerView(view(), ThemeColor::Page);
  registerView(tableView_, ThemeColor::Page);
}

// Rebuilds the list from currentUserInfo_; without a record the list stays empty and the table
// shows no rows. Spacers carry no title, which is what makes a tap on them do nothing.
void ProfileController::buildRows() {
  datas_.clear();
  if (!currentUserInfo_) return;
  const UserInfoEntity& record = *currentUserInfo_;
  // The row numbers follow from this order: avatar 0, spacer 1, nickname 2, gender 3, spacer 4.
  // Edit pages are given these numbers as their position.
  datas_ = {
      json{{"style", kAvatarRow}, {"title", kAvatar}},
      json{{"style", kSpacerRow}},
      json{{"style", kValueRow}, {"title", kNickName}, {"subTitle", record.nickName().value_or("")}},
      json{{"style", kValueRow},
           {"title", kGender},
           {"subTitle", UserInfoEntity::getGenderStringByGender(record.gender()).value_or("")}},
      json{{"style", kSpacerRow}},
  };
}

void ProfileController::reloadThemableResource(ThemeRes& res) {
  // The table is created in viewDidLoad, so a theme change before that has nothing to recolour.
  if (!tableView_) return;
  tableView_->setSeparatorColor(res.getGlobalColor(ThemeColor::Line));
  // Reloading sends the visible rows through configure again, which reads the new theme colours.
  tableView_->reloadData();
}

// A row outside the list gives nullopt, so receiveData can pass on a position from another page
// without checking it first.
std::optional<std::string> ProfileController::subTitleAt(std::int64_t row) const {
  if (row < 0 || row >= static_cast<std::int64_t>(datas_.size())) return std::nullopt;
  return platform::stringValue(platform::fieldOf(datas_[static_cast<std::size_t>(row)], "subTitle"));
}

std::int64_t ProfileController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(datas_.size());
}

std::shared_ptr<UITableViewCell> ProfileController::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                                 const NSIndexPath& indexPath) {
  // This check also protects configure and setSeparator, which index datas_ without one of their
  // own.
  if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(datas_.size())) return nullptr;
  const std::int64_t style = platform::integerValue(platform::fieldOf(datas_[static_cast<std::size_t>(indexPath.row)], "style"));
  std::shared_ptr<UITableViewCell> cell;
  switch (style) {
    case kAvatarRow: cell = dequeueCell<ProfileControllerImageCell>(tableView); break;
    case kValueRow: cell = dequeueCell<ProfileControllerCommonCell>(tableView); break;
    case kSpacerRow: cell = dequeueCell<CommonEmptyCell>(tableView); break;
    case kBindRow: cell = dequeueCell<ProfileControllerBindCell>(tableView); break;
    default: return nullptr;
  }
  configure(*cell, indexPath.row, style);
  setSeparator(*cell, indexPath.row, tableView);
  return cell;
}

// Fills a cell according to its class. Cells are reused, so whatever a branch shows has to be set
// on each pass, including the empty case, or the previous row's content would stay visible.
void ProfileController::configure(UITableViewCell& cell, std::int64_t row, std::int64_t style) {
  const json& data = datas_[static_cast<std::size_t>(row)];
  const std::string title = platform::stringValue(platform::fieldOf(data, "title")).value_or("");
  if (auto* avatar = dynamic_cast<ProfileControllerImageCell*>(&cell)) {
    avatar->titleLabel()->setText(title);
    avatar->titleLabel()->setTextColor(themeColor(ThemeColor::Text));
    avatar->arrowImage()->setAlpha(nightArrowAlpha());
    // The stored record, which a save elsewhere may have changed.
    auto stored = ZelvoDB::defaultDatabase().getUserInfo();
    if (stored && stored->avatarUri()) {
      ImageAsync::defaultImageLoader().setImage(avatar->image(), *stored->avatarUri());
    } else {
      // Clears the picture a reused cell may still hold from before.
      avatar->image()->setImage(nullptr);
    }
  } else if (auto* value = dynamic_cast<ProfileControllerCommonCell*>(&cell)) {
    value->titleLabel()->setText(title);
    value->titleLabel()->setTextColor(themeColor(ThemeColor::Text));
    value->subTitleLabel()->setText(platform::stringValue(platform::fieldOf(data, "subTitle")).value_or(""));
    value->subTitleLabel()->setTextColor(themeColor(ThemeColor::SecondaryText));
    value->arrow()->setAlpha(nightArrowAlpha());
  } else if (auto* bind = dynamic_cast<ProfileControllerBindCell*>(&cell)) {
    bind->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
    // The page holds the table, which holds the cells and their gestures; a strong link back to
    // the page would close that circle and keep it alive.
    auto weak = weakAs<ProfileController>();
    for (std::size_t i = 0; i < bindInfos_.size(); ++i) {
      auto button = bind->bindButtonAt(i);
      button->setHighlighted(bindInfos_[i]);
      UIDataGestureRecognizer::addGestureForView(
          *button, weak,
          [weak](UIDataGestureRecognizer& tap) {
            // any_cast demands the exact type that was stored. The loop index goes in as
            // std::size_t, so it must come out as that and be converted afterwards.
            if (auto self = weak.lock()) self->bindButtonClick(static_cast<std::int64_t>(std::any_cast<std::size_t>(tap.data())));
          },
          i);
    }
  }
  // A spacer takes the page colour and no highlight, so it looks like a gap between the panels.
  if (style == kSpacerRow) {
    cell.setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
    cell.setBackgroundColor(themeColor(ThemeColor::Page));
  } else if (style == kAvatarRow || style == kValueRow) {
    cell.setBackgroundColor(themeColor(ThemeColor::Panel));
  }
  // The highlight view is made anew each time, so its colour follows the current theme.
  auto selected = std::make_shared<platform::UIView>(cell.bounds());
  selected->setBackgroundColor(themeColor(ThemeColor::Line));
  cell.setSelectedBackgroundView(selected);
}

// A row above a spacer and a spacer inside the list draw full-width lines, other rows an inset
// one; the last row none.
void ProfileController::setSeparator(UITableViewCell& cell, std::int64_t row, UITableView& tableView) const {
  // The cell's default margins would otherwise still push the line in, even with a separator inset
  // of zero.
  cell.setLayoutMargins({});
  const auto last = static_cast<std::int64_t>(datas_.size()) - 1;
  if (row == last) {
    // A left inset as wide as the table leaves no room for the line, which hides it for this row
    // alone.
    cell.setSeparatorInset({0, tableView.bounds().width(), 0, 0});
    return;
  }
  auto styleAt = [this](std::int64_t at) {
    return platform::integerValue(platform::fieldOf(datas_[static_cast<std::size_t>(at)], "style"));
  };
  // Reading row + 1 is possible because the last row has returned above. With the five rows of
  // buildRows, rows 0, 1 and 3 get full lines, row 2 an inset one and row 4 none.
  const bool fullWidth = styleAt(row) == kSpacerRow || styleAt(row + 1) == kSpacerRow;
  cell.setSeparatorInset(fullWidth ? platform::UIEdgeInsets{} : platform::UIEdgeInsets{0, kSeparatorInset, 0, 0});
}

// Gets the height by building and configuring a whole cell and measuring it. Work added to
// configure therefore runs for height requests too, not only when a row is displayed.
double ProfileController::tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = tableViewCellForRowAtIndexPath(tableView, indexPath);
  return cell ? rowHeightOf(*cell) : 0;
}

void ProfileController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, false);
  if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(datas_.size())) return;
  const auto title = platform::stringValue(platform::fieldOf(datas_[static_cast<std::size_t>(indexPath.row)], "title"));
  if (!title) return;
  // Taps are told apart by the title text, and the same constants are used as tags for the edit
  // pages. A changed title must stay the same constant in all these places.
  if (*title == kAvatar) {
    showAvatarGrid();
  } else if (*title == kGender) {
    auto list = std::make_shared<ListSelectorController>();
    auto choice = [](const char* text) { return json{{"style", 2}, {"title", text}}; };
    list->setDatas({choice("男"), choice("女"), choice("其他")});
    // receiveData needs a tag and a position to know which field was edited and which row to
    // update, so both are given to the page before it opens.
    list->setTag(std::string(kGender));
    list->setPosition(indexPath.row);
    list->setTitle(kGender);
    // Hands over the value the row shows now, so the list can tell which choice is current.
    list->setPreviousSelected(subTitleAt(indexPath.row));
    startViewController(list, true);
  } else if (*title == kNickName) {
    auto editor = std::make_shared<EditNickNameController>();
    editor->setTag(kNickName);
    editor->setPosition(indexPath.row);
    editor->setTitle(kNickName);
    editor->setPreviousName(subTitleAt(indexPath.row).value_or(""));
    startViewController(editor, true);
  }
}

void ProfileController::showAvatarGrid() {
  // The two button titles have positions 0 and 1, which gridLayoutViewDidClickButtonAtPosition
  // relies on to choose between album and camera.
  avatarGrid_ = std::make_shared<GridLayoutView>(
      avatarItems_, GridLayoutViewStyleIcon | GridLayoutViewStyleLabel | GridLayoutViewStyleButtons,
      [](platform::UIImageView* icon, platform::UILabel*, std::int64_t) {
        if (!icon) return;
        icon->layer().setCornerRadius(5);
        // Rounded corners on the layer do not cut the image itself; clipping has to be on as well.
        icon->setClipsToBounds(true);
      },
      std::vector<std::string>{"相册", "拍照"});
  avatarGrid_->setDelegate(sharedAs<ProfileController>());
  avatarGrid_->show();
}

void ProfileController::gridLayoutViewDidClickItemAtPosition(GridLayoutView& grid, std::int64_t position) {
  if (position < 0 || position >= static_cast<std::int64_t>(avatarItems_.size())) return;
  grid.dismiss();
  const std::string name = avatarItems_[static_cast<std::size_t>(position)].iconName().value_or("");
  showHUDProgressingBarWithTitle("正在保存");
  // The last argument marks a preset, so this upload does not raise preSettingCount_.
  upload(platform::UIImage::imageNamed(name), name, false);
}

void ProfileController::gridLayoutViewDidClickButtonAtPosition(GridLayoutView& grid, std::int64_t position) {
  grid.dismiss();
  // Position 1 is the second button, the camera; any other position opens the photo library.
  openPicker(position == 1 ? platform::UIImagePickerControllerSourceType::Camera
                           : platform::UIImagePickerControllerSourceType::PhotoLibrary);
}

void ProfileController::openPicker(platform::UIImagePickerControllerSourceType source) {
  // A device without a camera offers no picker for it.
  if (!platform::UIImagePickerController::isSourceTypeAvailable(source)) return;
  auto* navigation = navigationController();
  if (!navigation) return;
  auto picker = std::make_shared<platform::UIImagePickerController>();
  picker->setSourceType(source);
  picker->setMediaTypes(platform::UIImagePickerController::availableMediaTypesForSourceType(source));
  if (source == platform::UIImagePickerControllerSourceType::Camera) {
    // The capture mode belongs to the camera, so it is set for that source only.
    picker->setCameraCaptureMode(platform::UIImagePickerControllerCameraCaptureMode::Photo);
  }
  // Editing must be on, because the finish callback takes nothing but the edited image.
  picker->setAllowsEditing(true);
  picker->setDelegate(sharedAs<ProfileController>());
  navigation->presentViewController(picker, true);
}

void ProfileController::imagePickerControllerDidFinishPickingMediaWithInfo(
    platform::UIImagePickerController& picker, const platform::UIImagePickerMediaInfo& info) {
  picker.dismissViewControllerAnimated(true);
  // Without an edited image the picker just closes: no progress bar is shown and nothing is
  // uploaded.
  if (!info.editedImage) return;
  showHUDProgressingBarWithTitle("正在保存");
  upload(info.editedImage, kPhotoFileName, true);
}

void ProfileController::imagePickerControllerDidCancel(platform::UIImagePickerController& picker) {
  picker.dismissViewControllerAnimated(true);
}

// Sends the image and finishes in a callback that may find the page gone, in which case it does
// nothing. `photo` tells a picked or taken picture from a preset.
void ProfileController::upload(const std::shared_ptr<const platform::UIImage>& image, const std::string& fileName,
                               bool photo) {
  auto weak = weakAs<ProfileController>();
  uploadAvatar(image, fileName, [weak, photo](const AvatarUpload& upload) {
    auto self = weak.lock();
    if (!self) return;
    if (upload.result != AvatarUpload::Saved) {
      // A refusal reads as a failed save; any other result that is not Saved is reported as a
      // network problem.
      self->dismissHUDProgressingBarWithFailure(upload.result == AvatarUpload::Refused ? "保存失败" : "网络不给力");
      return;
    }
    self->dismissHUDProgressingBarWithSuccess("保存成功");
    // The record has to be written before the reload below, because configure reads the avatar
    // from the database and not from currentUserInfo_.
    if (self->currentUserInfo_) {
      self->currentUserInfo_->setAvatarUri(upload.head);
      ZelvoDB::defaultDatabase().insertUserInfo(*self->currentUserInfo_);
    }
    self->tableView_->reloadData();
    if (photo) ++self->preSettingCount_;
    self->sendData({{"state_change", true}});
  });
}

bool ProfileController::handleData(const json& data, const std::string& fromController) {
  receiveData(data, fromController);
  return true;
}

void ProfileController::receiveData(const json& data, const std::string&) {
  if (!data.is_object()) return;
  const auto tag = platform::stringValue(platform::fieldOf(data, "tag"));
  const auto chosen = platform::stringValue(platform::fieldOf(data, "selected"));
  // An answer without a tag or a choice, or with a tag other than gender or nickname, is dropped
  // here, so save only has to tell those two apart.
  if (!tag || !chosen || (*tag != kGender && *tag != kNickName)) return;
  const std::int64_t row = platform::integerValue(platform::fieldOf(data, "position"));
  // An unchanged value ends here, without a request and without raising the count: choosing "女"
  // for row 3 when it already shows "女" does nothing.
  if (chosen == subTitleAt(row)) return;
  save(*tag, row, *chosen);
}

void ProfileController::save(const std::string& tag, std::int64_t row, const std::string& chosen) {
  showHUDProgressingBarWithTitle("正在保存");
  const bool gender = tag == kGender;
  // The two fields differ in their parameters: gender goes out as "sex" together with "_method", a
  // nickname as "nick" alone.
  json params = gender ? json{{"sex", chosen}, {"_method", "POST"}} : json{{"nick", chosen}};
  auto weak = weakAs<ProfileController>();
  // The tag is reduced to a flag, and row and text are copied, because the callback may run after
  // the arguments of save are gone.
  saveProfileFields(kInfoPath, std::move(params), [weak, gender, row, chosen](bool saved) {
    auto self = weak.lock();
    if (!self) return;
    if (!saved) {
      self->dismissHUDProgressingBarWithFailure("保存失败");
      return;
    }
    self->dismissHUDProgressingBarWithSuccess("保存成功");
    if (self->currentUserInfo_) {
      if (gender) {
        // The record keeps gender as a code, so the chosen text is translated first; the row below
        // keeps the text itself.
        self->currentUserInfo_->setGender(SnsServer::defaultSns().getGender(chosen));
      } else {
        self->currentUserInfo_->setNickName(chosen);
      }
      ZelvoDB::defaultDatabase().insertUserInfo(*self->currentUserInfo_);
    }
    // The position came from another page, so it is checked before it is used as an index. The
    // record is saved even when no row matches.
    if (row >= 0 && row < static_cast<std::int64_t>(self->datas_.size())) {
      // buildRows does not run again after a save, so the row's own data must be changed for the
      // reload to show the new value.
      self->datas_[static_cast<std::size_t>(row)]["subTitle"] = chosen;
    }
    self->tableView_->reloadData();
    // This counts successful saves, not different fields: saving the nickname twice with different
    // names adds two.
    ++self->preSettingCount_;
    // A new nickname is announced in the same way as a new avatar; a gender change is not.
    if (!gender) self->sendData({{"state_change", true}});
  });
}

// Starts a login for the tapped icon unless that account is already bound. Index 2, for example,
// stands for kWeixin in kBindTypes.
void ProfileController::bindButtonClick(std::int64_t index) {
  if (index >= 0 && index < static_cast<std::int64_t>(bindInfos_.size()) && bindInfos_[static_cast<std::size_t>(index)]) {
    return;
  }
  // Past the four icons the type has no channel, so nothing starts.
  const bool known = index >= 0 && index < static_cast<std::int64_t>(kBindTypes.size());
  const auto type = known ? kBindTypes[static_cast<std::size_t>(index)] : kNoBindType;
  auto weak = weakAs<ProfileController>();
  // A failure shows the gateway's own alert.
  SnsProxy::defaultSnsProxy().SSOLoginWithType(
      type, SnsHandler::initWithSuccess(
                [weak, index, known](const nlohmann::json&) {
                  auto self = weak.lock();
                  // The index is only used for writing when it was found within kBindTypes; the
                  // reload then shows the button highlighted.
                  if (!self || !known) return;
                  self->bindInfos_[static_cast<std::size_t>(index)] = true;
                  self->tableView_->reloadData();
                },
                nullptr));
}

void ProfileController::roundButtonBar(RoundButtonBar&, std::int64_t) {
  const std::int32_t stage = Stage::defaultStage().currentZelvoStage();
  // Stage 0 needs at least six counted saves and stage 1 at least seven, so a count of 6 closes
  // the page at stage 0 but brings the alert at stage 1.
  if ((stage == 0 && preSettingCount_ > 5) || (stage == 1 && preSettingCount_ > 6)) {
    dismiss(true);
    return;
  }
  // The alert has no delegate: its button only closes it, and the user stays on the page to go on
  // editing.
  auto alert = std::make_shared<platform::UIAlertView>(std::nullopt, std::string(kIncompleteMessage),
                                                       std::weak_ptr<platform::UIAlertViewDelegate>(),
                                                       std::string("确定"));
  alert->show();
}

}  // namespace zelvo
